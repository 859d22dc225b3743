#pragma once
#include <atomic>

namespace Tovu {

// Base of every object held through SharedPtr. The reference count lives in
// the object, so SharedPtrs made separately from one raw pointer share it.
// The count is atomic because worker threads hold some shared objects (their
// own request and thread) while the main thread holds them too.
// An object that no SharedPtr ever held is deleted by whoever made it.
class Shareable {
public:
    Shareable() = default;
    Shareable(const Shareable&) : m_refCount(0) {}
    Shareable& operator=(const Shareable&) { return *this; }
    virtual ~Shareable() = default;

    int RefCount() const { return m_refCount.load(std::memory_order_relaxed); }
    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // True when this call dropped the last reference.
    bool ReleaseRef() { return m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

private:
    std::atomic<int> m_refCount{0};
};

}
