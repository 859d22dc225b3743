#pragma once
#include <cstdlib>

namespace Tovu {

// The one object of T, made on first use and deleted at program exit.
// Exit handlers run in reverse order of registration, so a singleton whose
// constructor uses another singleton is deleted before that other one.
// Asked for again after its exit-time deletion (by the destructor of a
// singleton deleted later), it hands out a fresh object that is left to the
// process's end rather than the deleted one.
template <class T>
class Singleton {
public:
    static T* Instance()
    {
        if (!s_instance) {
            s_instance = new T;
            if (!s_destroyed)
                std::atexit(&Singleton::Destroy);
        }
        return s_instance;
    }

    static bool Exists() { return s_instance != nullptr; }

    static void Destroy()
    {
        T* instance = s_instance;
        s_instance = nullptr;
        s_destroyed = true;
        delete instance;
    }

private:
    static inline T* s_instance = nullptr;
    static inline bool s_destroyed = false;
};

}
