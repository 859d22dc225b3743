/*
 * Keeps the boxes taken up in a room and answers whether a new box would overlap them. The map
 * lives in the room's collision map slot, so the lookups find the room by id and cast what it
 * holds. Entries are grouped by key, which lets a block be replaced, removed or left out of a test
 * by its own id.
 */
#include "zoo/blocks/BoxMap.h"

#include "engine/objects/GameObject.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"

#include <iterator>

namespace Tovu {

namespace {

// Rooms are numbered by their id, which need not be their place in the
// level's list.
Room* FindRoom(Level* level, int roomId)
{
    if (!level)
        return nullptr;
    for (int i = 0; i < level->GetNumRooms(); ++i) {
        Room* room = level->GetRoom(i);
        if (room && room->GetId() == roomId)
            return room;
    }
    return nullptr;
}

}

BoxMap::BoxMap() = default;

BoxMap::~BoxMap() = default;

void BoxMap::AddBox(const BoundingBox& box, int key)
{
    m_boxes.insert({key, Box{box, key}});
}

void BoxMap::RemoveBox(int key)
{
    m_boxes.erase(key);
}

void BoxMap::SetBox(const BoundingBox& box, int key)
{
    const auto range = m_boxes.equal_range(key);
    // True for exactly one entry. With none, or with several such as three tree boxes, the key is
    // emptied and one box is added.
    if (range.first != range.second && std::next(range.first) == range.second) {
        range.first->second.box = box;
        return;
    }
    m_boxes.erase(range.first, range.second);
    AddBox(box, key);
}

bool BoxMap::Intersects(const BoundingBox& box) const
{
    for (const auto& entry : m_boxes) {
        if (entry.second.box.Intersects(box))
            return true;
    }
    return false;
}

bool BoxMap::IntersectsOtherThan(const BoundingBox& box, int key) const
{
    for (const auto& entry : m_boxes) {
        if (entry.first != key && entry.second.box.Intersects(box))
            return true;
    }
    return false;
}

BoxMap* GetRoomBoxMap(Level* level, int roomId)
{
    Room* room = FindRoom(level, roomId);
    // Also null when the room's collision map is of another type.
    return room ? dynamic_cast<BoxMap*>(room->GetCollisionMap().GetPtr()) : nullptr;
}

BoxMap* GetOrCreateRoomBoxMap(Level* level, int roomId)
{
    Room* room = FindRoom(level, roomId);
    if (!room)
        return nullptr;
    if (BoxMap* map = dynamic_cast<BoxMap*>(room->GetCollisionMap().GetPtr()))
        return map;
    BoxMap* map = new BoxMap;
    // The room's shared pointer owns the new map; callers get a plain pointer that they must not
    // delete.
    room->SetCollisionMap(SharedPtr<CollisionMap>(map));
    return map;
}

BoxMap* GetBoxMapOf(GameObject* object)
{
    return object ? GetRoomBoxMap(object->GetLevel(), object->GetRoomId()) : nullptr;
}

}
