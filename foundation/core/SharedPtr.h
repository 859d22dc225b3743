#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

// Intrusive counted pointer over a Shareable. Assignment attaches the new
// object before detaching the old one, which makes self-assignment safe and
// keeps an object alive that the old one (indirectly) owned.
template <class T>
class SharedPtr {
public:
    SharedPtr(T* ptr = nullptr) : m_ptr(ptr) { Attach(); }
    SharedPtr(const SharedPtr& other) : m_ptr(other.m_ptr) { Attach(); }
    template <class U>
    SharedPtr(const SharedPtr<U>& other) : m_ptr(other.GetPtr()) { Attach(); }
    ~SharedPtr() { Detach(m_ptr); }

    SharedPtr& operator=(const SharedPtr& other) { return Assign(other.m_ptr); }
    SharedPtr& operator=(T* ptr) { return Assign(ptr); }
    template <class U>
    SharedPtr& operator=(const SharedPtr<U>& other) { return Assign(other.GetPtr()); }

    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* GetPtr() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    void Attach()
    {
        if (m_ptr)
            m_ptr->AddRef();
    }

    static void Detach(T* ptr)
    {
        if (ptr && ptr->ReleaseRef())
            delete ptr;
    }

private:
    SharedPtr& Assign(T* ptr)
    {
        T* old = m_ptr;
        m_ptr = ptr;
        Attach();
        Detach(old);
        return *this;
    }

    T* m_ptr;
};

}
