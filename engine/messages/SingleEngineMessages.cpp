#include "engine/core/SingleEngine.h"
#include "engine/messages/Message.h"

namespace Tovu {

void SingleEngine::SendGameMessage(SharedPtr<Message> message)
{
    if (!message)
        return;
    if (message->GetDelay() == 0.0f) {
        DeliverMessage(message.GetPtr());
        return;
    }
    message->SetDeliveryTime(m_time);
    m_messageQueue.Push(message);
}

void SingleEngine::ClearMessageQueue()
{
    m_messageQueue.Clear();
}

void SingleEngine::EraseMessagesFor(int id)
{
    m_messageQueue.RemoveMessagesFor(id);
}

void SingleEngine::DeliverDueMessages()
{
    // Messages sent during a delivery are due after the current time, so
    // this ends even when every delivery sends another.
    while (SharedPtr<Message> message = m_messageQueue.PopDue(m_time))
        DeliverMessage(message.GetPtr());
}

void SingleEngine::DeliverMessage(Message* message)
{
    if (message->GetRecipientId() == 0)
        return;
    // The state is kept alive through the delivery even if it drops itself.
    SharedPtr<EngineState> state = m_currentState;
    if (state)
        state->DeliverMessage(message);
}

}
