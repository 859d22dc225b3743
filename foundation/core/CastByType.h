#pragma once
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Tovu {

// dynamic_cast<T*>(object), remembered: dynamic_cast walks the object's
// type's bases comparing their names, which costs more than a crowd of
// objects can be asked each frame. Its answer depends only on the object's
// dynamic type and on which Base of that type the pointer is to (a type may
// hold more than one), so both are what is remembered, with where the T
// lies from the pointer. Each thread remembers the first kTypesHeld of them
// per T on its own; further ones are cast every time.
template <class T, class Base>
T* CastByType(Base* object)
{
    static_assert(std::is_polymorphic_v<Base> && std::is_base_of_v<Base, T>);
    if (!object)
        return nullptr;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t baseOffset;
        bool isT;
        std::ptrdiff_t toT;
    };
    constexpr int kTypesHeld = 32;
    thread_local Known s_known[kTypesHeld];
    thread_local int s_count = 0;
    const std::type_info* type = &typeid(*object);
    char* const at = reinterpret_cast<char*>(object);
    // Where this Base lies in the whole object: a load from its vtable.
    const std::ptrdiff_t baseOffset = at - static_cast<char*>(dynamic_cast<void*>(object));
    for (int i = 0; i < s_count; ++i) {
        const Known& known = s_known[i];
        if (known.type == type && known.baseOffset == baseOffset)
            return known.isT ? reinterpret_cast<T*>(at + known.toT) : nullptr;
    }
    T* cast = dynamic_cast<T*>(object);
    if (s_count < kTypesHeld)
        s_known[s_count++] = {type, baseOffset, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - at : 0};
    return cast;
}

}
