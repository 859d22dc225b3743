#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace Tovu {

// A mutex that the thread holding it may take again. Each Lock is matched
// by one Unlock on the same thread; the mutex is released by the Unlock
// that brings the depth back to 0. It must not be held when destroyed.
class RecursiveLock {
public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Lock();
    void Unlock();

private:
    std::mutex m_mutex;
    // Other threads read these without holding the mutex, so they are
    // atomic, and the owner is stored before the count.
    std::atomic<int> m_count{0};
    std::atomic<std::thread::id> m_owner{};
};

}
