#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"

#include <vector>

namespace Tovu {

class BoundingSphere;
class GameObject;
class HeightWallSet;
class Room;
class SolidComponent;

// One playable place: its rooms in the order they were added (a room's
// index is its number for SetRoom), the current room, and the game objects
// that live in it. A level is built by the workers of a level factory and
// served by the level server. It owns its rooms and holds a reference to
// each object; rooms and objects point back without owning it.
//
// A level without rooms (a level-factory file with no "add_room") counts as
// outdoors, draws nothing and gathers no polygons; the level server refuses
// to serve one.
class Level : public Shareable {
public:
    Level();
    ~Level() override;

    // The added room becomes current (without OnEnter).
    void AddRoom(SharedPtr<Room> room);
    // Makes the room at index current and calls its OnEnter; an index out
    // of range or the current room changes nothing.
    void SetRoom(int index);
    Room* GetRoom(int index) const;
    int GetNumRooms() const { return static_cast<int>(m_rooms.size()); }
    Room* GetCurrentRoom() const;
    // -1 without a current room.
    int GetRoomId() const;
    bool IsIndoors() const;
    // The number of polygons drawn.
    int DrawRoom();
    void AddRoomHeights(HeightWallSet* set, const BoundingSphere* sphere);
    // The sets AddRoomHeights would add, in order; false when the room
    // cannot tell.
    bool GetRoomHeightParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const;
    void ApplyRoomLighting();
    SharedPtr<SolidComponent> GetScene() const;

    // Places the object, registers it with the engine under (level id, its
    // room id) and keeps it. Its id and room id must be set before.
    void AddGameObject(SharedPtr<GameObject> object);
    // Takes the object off the level's list (every entry of it), so that
    // RegisterGameObjects no longer brings it back; it no longer points at
    // the level. The engine's registry is left as it is.
    void RemoveGameObject(GameObject* object);
    // Empties the engine's registry and registers the level's objects again.
    void RegisterGameObjects();
    const std::vector<SharedPtr<GameObject>>& GetGameObjects() const { return m_gameObjects; }

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    const Orientation& GetStartOrientation() const { return m_startOrientation; }
    void SetStartOrientation(const Orientation& orientation) { m_startOrientation = orientation; }
    int GetPlayAreaSize() const { return m_playAreaSize; }
    void SetPlayAreaSize(int size) { m_playAreaSize = size; }

private:
    int m_id = 0;
    Orientation m_startOrientation;
    std::vector<SharedPtr<Room>> m_rooms;
    SharedPtr<Room> m_currentRoom;
    int m_playAreaSize = 100;
    std::vector<SharedPtr<GameObject>> m_gameObjects;
};

}
