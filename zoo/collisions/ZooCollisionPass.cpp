#include "zoo/collisions/ZooCollisionPass.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"

#include <limits>

namespace Tovu {

namespace {

GameObjectMap& RoomObjects(Level& level)
{
    return Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(level.GetId(), level.GetRoomId());
}

bool IsGoneOrDead(const GameObject& object)
{
    return object.GetState() == GameObject::kStateHidden || object.GetState() == GameObject::kStateDying;
}

}

void ZooCollisionPass::Run(Level& level)
{
    CheckObject(level, GetPlayerObject(0));
    GameObjectMap& objects = RoomObjects(level);
    // One past the largest id there is lies past every id.
    GameObjectMap::iterator next = m_cursor > std::numeric_limits<int>::max()
                                       ? objects.end()
                                       : objects.lower_bound(static_cast<int>(m_cursor));
    if (next == objects.end()) {
        m_cursor = 0;
        next = objects.begin();
    }
    if (next == objects.end())
        return;
    // Held: the checks may take it out of the room.
    const SharedPtr<GameObject> object = next->second;
    m_cursor = int64_t{next->first} + 1;
    CheckObject(level, object.GetPtr());
}

void ZooCollisionPass::CheckObject(Level& level, GameObject* object)
{
    if (!object || IsGoneOrDead(*object))
        return;
    Pet* pet = CastByType<Pet>(object);
    if (!pet && !CastByType<PetPlayer>(object))
        return;
    const SharedPtr<GameObject> held(object);
    const int room = level.GetRoomId();
    if (m_depth == m_snapshots.size())
        m_snapshots.emplace_back();
    std::vector<SharedPtr<GameObject>>& others = m_snapshots[m_depth++];
    for (const auto& entry : RoomObjects(level))
        others.push_back(entry.second);
    for (const SharedPtr<GameObject>& other : others) {
        if (other.GetPtr() == object)
            continue;
        if (pet)
            pet->UpdateNearby(other.GetPtr());
        if (!IsGoneOrDead(*other) && object->SpheresIntersect(other.GetPtr()))
            object->OnObjectCollision(other.GetPtr());
        // A portal took the player into another room: what is left of this
        // room's list is no longer where it is.
        if (level.GetRoomId() != room)
            break;
    }
    // Empty, but keeping its capacity for the next frame.
    others.clear();
    --m_depth;
}

}
