#pragma once
#include "engine/messages/Message.h"
#include "foundation/core/RecursiveLock.h"
#include "foundation/core/SharedPtr.h"

#include <vector>

namespace Tovu {

// Ranks the message with the earlier delivery time first; messages due at
// the same time come out in no particular order.
struct MessageComp {
    bool operator()(const SharedPtr<Message>& a, const SharedPtr<Message>& b) const;
};

// The messages waiting for their delivery time, earliest first, in a heap.
// Used on the main thread only: its lock exists but none of its operations
// takes it.
class MessageQueue {
public:
    void Push(const SharedPtr<Message>& message);
    // The earliest message; the queue must not be empty.
    const SharedPtr<Message>& Top() const { return m_heap.front(); }
    void Pop();
    bool IsEmpty() const { return m_heap.empty(); }
    int Size() const { return static_cast<int>(m_heap.size()); }
    void Clear();
    // Drops every message for the id; the rest keep their order.
    void RemoveMessagesFor(int recipientId);

    // Takes the earliest message off the queue when the time is strictly
    // later than its delivery time; null otherwise.
    SharedPtr<Message> PopDue(double now);

    RecursiveLock& GetLock() { return m_lock; }

private:
    std::vector<SharedPtr<Message>> m_heap;
    RecursiveLock m_lock;
};

}
