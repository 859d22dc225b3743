#pragma once

namespace Tovu {

class GameObject;

// The object when the engine's registry holds that very object under the
// id and the object has not been eaten (states 2, gone, and 9, dying or
// waiting to grow again); null otherwise. The pointer is
// only compared until the registry vouches for it: the registry keeps what
// it holds alive.
GameObject* FindInGame(const GameObject* object, int id);

// A reference to a game object that does not keep it: it answers the object
// only while the object is in the game (FindInGame under the id it had when
// it was set). Once the object has been erased, replaced under its id,
// released or eaten the reference answers null, so a dangling pointer is
// never followed and nothing is kept alive that the zoo has let go. Main
// thread only.
template <class T>
class InGameRef {
public:
    InGameRef() = default;

    void Set(T* object)
    {
        m_base = object;
        m_id = object ? object->GetId() : 0;
    }
    void Clear() { Set(nullptr); }

    // Null once the object has left the game. The answer is the object the
    // registry holds, so it is always a live object of the type.
    T* Get() const { return dynamic_cast<T*>(FindInGame(m_base, m_id)); }
    // Whether the reference was set to the object, in the game or not.
    bool Is(const GameObject* object) const { return object && object == m_base; }
    bool IsSet() const { return m_base != nullptr; }

private:
    const GameObject* m_base = nullptr;
    int m_id = 0;
};

}
