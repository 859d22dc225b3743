/*
 * Supplies the defaults: loading fails, and a message's code goes to the virtual SetState, so
 * overrides see it too.
 */
#include "engine/messages/MessageRecipient.h"
#include "engine/messages/Message.h"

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
