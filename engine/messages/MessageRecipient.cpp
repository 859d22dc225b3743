#include "engine/MessageRecipient.h"
#include "engine/Message.h"

namespace Tovu {

bool MessageRecipient::Load(File*)
{
    return false;
}

void MessageRecipient::ReceiveMessage(Message* message)
{
    SetState(message->GetCode());
}

}
