#pragma once
#include "foundation/core/Shareable.h"

#include <cstddef>

namespace Tovu {

// Intrusive counted pointer over a Shareable. Assignment attaches the new
// object before detaching the old one, which makes self-assignment safe and
// keeps an object alive that the old one (indirectly) owned.
//
// Taking a raw pointer is explicit: the pointer adopts the object and
// deletes it with the last reference, which must never happen by accident
// to an object on the stack or inside another.
template <class T>
class SharedPtr {
public:
    SharedPtr() : m_ptr(nullptr) {}
    SharedPtr(std::nullptr_t) : m_ptr(nullptr) {}
    explicit SharedPtr(T* ptr) : m_ptr(ptr) { Attach(); }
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
