#pragma once
#include "foundation/Shareable.h"

// STAND-INS for engine types that are not built yet. Each is the smallest
// complete type the engine's interfaces need; whoever builds the real class
// deletes its stand-in here and includes the real header instead.

namespace Tovu {

// Stand-in for the camera of a player screen.
class Camera : public Shareable {
public:
    ~Camera() override = default;
};

// Stand-in for the root game-object class: an id, a state, a room id and a
// type name, which is what the engine's registry and StartGame use.
class GameObject : public Shareable {
public:
    ~GameObject() override = default;
    virtual void SetState(int state) { m_state = state; }
    virtual const char* GetTypeName() = 0;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetState() const { return m_state; }
    int GetRoomId() const { return m_roomId; }
    void SetRoomId(int roomId) { m_roomId = roomId; }

private:
    int m_id = 0;
    int m_state = 0;
    int m_roomId = 0;
};

}
