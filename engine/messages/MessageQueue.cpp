/*
 * Keeps waiting messages in a vector ordered as a heap by delivery time. Push and Pop maintain
 * that order, and the removal and due-time calls are built on them.
 */
#include "engine/messages/MessageQueue.h"

#include <algorithm>

namespace Tovu {

// The standard heap keeps its greatest element at the front, so "greater"
// here means "due later".
bool MessageComp::operator()(const SharedPtr<Message>& a, const SharedPtr<Message>& b) const
{
    return a->GetDeliveryTime() > b->GetDeliveryTime();
}

void MessageQueue::Push(const SharedPtr<Message>& message)
{
    m_heap.push_back(message);
    std::push_heap(m_heap.begin(), m_heap.end(), MessageComp());
}

void MessageQueue::Pop()
{
    // pop_heap moves the earliest message to the back, where pop_back can drop it; the queue must
    // not be empty.
    std::pop_heap(m_heap.begin(), m_heap.end(), MessageComp());
    m_heap.pop_back();
}

void MessageQueue::Clear()
{
    m_heap.clear();
}

void MessageQueue::RemoveMessagesFor(int recipientId)
{
    // Erasing in place would break the heap order, so the kept messages are pushed again into an
    // emptied heap.
    std::vector<SharedPtr<Message>> all;
    all.swap(m_heap);
    for (const SharedPtr<Message>& message : all) {
        if (message->GetRecipientId() != recipientId)
            Push(message);
    }
}

SharedPtr<Message> MessageQueue::PopDue(double now)
{
    // A message due at 5.0 stays queued while now is 5.0.
    if (m_heap.empty() || !(now > static_cast<double>(m_heap.front()->GetDeliveryTime())))
        return SharedPtr<Message>();
    SharedPtr<Message> due = m_heap.front();
    Pop();
    return due;
}

}
