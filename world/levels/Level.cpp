#include "world/levels/Level.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Room.h"
#include "world/objects/VisibleGameObject.h"
#include "engine/objects/GameObject.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Matrix.h"
#include "scene/solids/SolidComponent.h"

#include <algorithm>

namespace Tovu {

Level::Level() = default;

Level::~Level()
{
    // A room or object that someone else still holds (the engine's registry
    // keeps objects) must not point at the level once it is gone.
    for (const SharedPtr<Room>& room : m_rooms) {
        if (room->GetLevel() == this)
            room->SetLevel(nullptr);
    }
    for (const SharedPtr<GameObject>& object : m_gameObjects) {
        if (object->GetLevel() != this)
            continue;
        object->SetLevel(nullptr);
        object->OnLevelGone();
    }
    // Rooms go before the objects: a room's parts may still point at them.
    m_currentRoom = nullptr;
    m_rooms.clear();
    m_gameObjects.clear();
}

void Level::AddRoom(SharedPtr<Room> room)
{
    if (!room)
        return;
    room->SetLevel(this);
    m_rooms.push_back(room);
    m_currentRoom = room;
}

void Level::SetRoom(int index)
{
    if (static_cast<unsigned>(index) >= m_rooms.size())
        return;
    if (m_rooms[index].GetPtr() == m_currentRoom.GetPtr())
        return;
    m_currentRoom = m_rooms[index];
    m_currentRoom->OnEnter();
}

Room* Level::GetRoom(int index) const
{
    return m_rooms[index].GetPtr();
}

Room* Level::GetCurrentRoom() const
{
    return m_currentRoom.GetPtr();
}

int Level::GetRoomId() const
{
    return m_currentRoom ? m_currentRoom->GetId() : -1;
}

bool Level::IsIndoors() const
{
    return m_currentRoom && m_currentRoom->IsIndoors();
}

int Level::DrawRoom()
{
    return m_currentRoom ? m_currentRoom->Draw() : 0;
}

void Level::AddRoomHeights(HeightWallSet* set, const BoundingSphere* sphere)
{
    if (m_currentRoom)
        m_currentRoom->GetCollisionPolys(set, sphere);
}

bool Level::GetRoomHeightParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const
{
    return !m_currentRoom || m_currentRoom->GetCollisionParts(parts, sphere);
}

void Level::ApplyRoomLighting()
{
    if (m_currentRoom)
        m_currentRoom->ApplyLighting();
}

SharedPtr<SolidComponent> Level::GetScene() const
{
    return m_currentRoom ? m_currentRoom->GetScenery() : SharedPtr<SolidComponent>();
}

void Level::AddGameObject(SharedPtr<GameObject> object)
{
    if (!object)
        return;
    Matrix identity;
    identity.SetIdentity();
    object->RecalcTransform(identity);
    object->SetLevel(this);
    // An object made while the level runs (a grave, a fruit) makes room for
    // what it will gather now, not in its first steady frame.
    if (VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(object.GetPtr()))
        visible->ReserveHeights(*this);
    Singleton<SingleEngine>::Instance()->AddGameObject(m_id, object->GetRoomId(), object);
    m_gameObjects.push_back(object);
}

void Level::RemoveGameObject(GameObject* object)
{
    if (!object)
        return;
    // Held until the end: the list may hold the object's last reference.
    SharedPtr<GameObject> kept(object);
    m_gameObjects.erase(
        std::remove_if(m_gameObjects.begin(), m_gameObjects.end(),
                       [object](const SharedPtr<GameObject>& held) { return held.GetPtr() == object; }),
        m_gameObjects.end());
    if (object->GetLevel() == this)
        object->SetLevel(nullptr);
}

void Level::RegisterGameObjects()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->ClearGameObjects();
    for (const SharedPtr<GameObject>& object : m_gameObjects)
        engine->AddGameObject(m_id, object->GetRoomId(), object);
}

}
