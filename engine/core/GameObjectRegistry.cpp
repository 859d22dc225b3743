// The engine's registry of game objects, by id and by room.
#include "engine/core/SingleEngine.h"

#include <cstdio>

namespace Tovu {

void SingleEngine::AddGameObject(int levelId, int roomId, SharedPtr<GameObject> object)
{
    if (!object)
        return;
    ++s_registryVersion;
    const int id = object->GetId();
    auto old = m_gameObjects.find(id);
    if (old != m_gameObjects.end()) {
        std::printf("GAME OBJECT ID CLASH!! object ID %d  OLD OBJ: %s  NEW OBJ: %s\n", id,
                    old->second->GetTypeName(), object->GetTypeName());
        // The old object leaves its room too, or it would still be updated
        // and drawn there while no id reaches it.
        EraseFromRoom(id);
    }
    m_gameObjects[id] = object;
    m_roomObjects[{levelId, roomId}][id] = object;
    m_objectRooms[id] = {levelId, roomId};
    if (m_currentState)
        m_currentState->Hook40(object);
}

SharedPtr<GameObject> SingleEngine::GetGameObject(int id) const
{
    auto it = m_gameObjects.find(id);
    return it == m_gameObjects.end() ? SharedPtr<GameObject>() : it->second;
}

GameObjectMap& SingleEngine::GetGameObjectsInRoom(int levelId, int roomId)
{
    return m_roomObjects[{levelId, roomId}];
}

void SingleEngine::EraseFromRoom(int id)
{
    auto room = m_objectRooms.find(id);
    if (room == m_objectRooms.end())
        return;
    auto objects = m_roomObjects.find(room->second);
    if (objects != m_roomObjects.end())
        objects->second.erase(id);
    m_objectRooms.erase(room);
}

void SingleEngine::EraseGameObject(int id)
{
    ++s_registryVersion;
    // Keep the object alive until both maps have let go of it.
    SharedPtr<GameObject> object = GetGameObject(id);
    if (!object)
        return;
    EraseFromRoom(id);
    m_gameObjects.erase(id);
}

void SingleEngine::SetGameObjectRoom(int id, int roomId)
{
    ++s_registryVersion;
    SharedPtr<GameObject> object = GetGameObject(id);
    if (!object)
        return;
    auto room = m_objectRooms.find(id);
    const int levelId = room == m_objectRooms.end() ? 0 : room->second.first;
    // The object's entry moves to its new room whole, and its room is
    // changed in place, so that a walk through a portal does not allocate.
    GameObjectMap::node_type entry;
    if (room != m_objectRooms.end()) {
        auto objects = m_roomObjects.find(room->second);
        if (objects != m_roomObjects.end())
            entry = objects->second.extract(id);
    }
    object->SetRoomId(roomId);
    GameObjectMap& objects = m_roomObjects[{levelId, roomId}];
    if (entry) {
        entry.mapped() = object;
        const auto placed = objects.insert(std::move(entry));
        if (!placed.inserted)
            placed.position->second = object;
    } else {
        objects[id] = object;
    }
    if (room != m_objectRooms.end())
        room->second = {levelId, roomId};
    else
        m_objectRooms[id] = {levelId, roomId};
}

void SingleEngine::ClearGameObjects()
{
    ++s_registryVersion;
    m_gameObjects.clear();
    // The room maps are emptied in place: references handed out by
    // GetGameObjectsInRoom stay valid.
    for (auto& room : m_roomObjects)
        room.second.clear();
    m_objectRooms.clear();
}

}
