#include "foundation/core/RecursiveLock.h"

#include <cassert>

namespace Tovu {

void RecursiveLock::Lock()
{
    // The count is read before the owner: a positive count seen here comes
    // with the owner stored before it, so only the holder itself can see
    // both a positive count and its own id.
    if (m_count.load(std::memory_order_acquire) > 0 &&
        m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        m_count.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_count.store(1, std::memory_order_release);
}

void RecursiveLock::Unlock()
{
    int depth = m_count.load(std::memory_order_relaxed);
    assert(depth > 0 && m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id());
    if (depth <= 0)
        return;
    m_count.store(depth - 1, std::memory_order_release);
    if (depth == 1)
        m_mutex.unlock();
}

}
