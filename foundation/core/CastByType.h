#pragma once
#include <type_traits>
#include <typeinfo>

namespace Tovu {

// dynamic_cast<T*>(object), remembered for each dynamic type met: whether
// an object is a T depends on its type alone, and dynamic_cast walks the
// type's bases comparing their names, which costs more than what a crowd
// of objects is asked for each frame. Each thread remembers the first
// kTypesHeld types per T on its own; further types are cast every time.
//
// T must derive from Base once and not virtually (static_cast checks it),
// as every class of the game's object hierarchy does.
template <class T, class Base>
T* CastByType(Base* object)
{
    static_assert(std::is_polymorphic_v<Base> && std::is_base_of_v<Base, T>);
    if (!object)
        return nullptr;
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    constexpr int kTypesHeld = 32;
    thread_local Known s_known[kTypesHeld];
    thread_local int s_count = 0;
    const std::type_info* type = &typeid(*object);
    for (int i = 0; i < s_count; ++i) {
        if (s_known[i].type == type)
            return s_known[i].isT ? static_cast<T*>(object) : nullptr;
    }
    T* cast = dynamic_cast<T*>(object);
    if (s_count < kTypesHeld)
        s_known[s_count++] = {type, cast != nullptr};
    return cast;
}

}
