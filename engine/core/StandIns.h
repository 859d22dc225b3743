#pragma once
#include "foundation/core/Shareable.h"
#include "engine/messages/MessageRecipient.h"

// STAND-INS for engine types that are not built yet. Each is the smallest
// complete type the engine's interfaces need; whoever builds the real class
// deletes its stand-in here and includes the real header instead.

namespace Tovu {

// Stand-in for the camera of a player screen.
class Camera : public Shareable {
public:
    ~Camera() override = default;
};

// Stand-in for the root game-object class: a message recipient with a room
// id and a type name, which is what the engine's registry, StartGame and
// message delivery use.
class GameObject : public MessageRecipient {
public:
    ~GameObject() override = default;
    virtual const char* GetTypeName() = 0;

    void SetId(int id) { MessageRecipient::SetId(id); }
    int GetRoomId() const { return m_roomId; }
    void SetRoomId(int roomId) { m_roomId = roomId; }

private:
    int m_roomId = 0;
};

}
