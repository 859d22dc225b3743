#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"

#include <vector>

namespace Tovu {

// STAND-IN for the zoo-play state's collision pass until that state is
// built: once a frame, player 0's object and then the next object of the
// level's current room in id order (going round) look at every other object
// of the room: a pet notices it (Pet::UpdateNearby), and when the spheres
// meet the examined object is told of the collision. Nothing for an object
// that is dying or gone, or that is neither a pet nor the keeper. The room
// is walked from a snapshot, kept from frame to frame so that a steady
// frame allocates nothing.
class ZooCollisionPass {
public:
    void Run(Level& level)
    {
        CheckObject(level, GetPlayerObject(0));
        const GameObjectMap& room =
            Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(level.GetId(), level.GetRoomId());
        auto next = room.lower_bound(m_cursor);
        if (next == room.end())
            next = room.begin();
        if (next == room.end())
            return;
        m_cursor = next->first + 1;
        // Held: the check may take the object out of the room.
        const SharedPtr<GameObject> object = next->second;
        CheckObject(level, object.GetPtr());
    }

private:
    void CheckObject(Level& level, GameObject* object)
    {
        if (!object)
            return;
        const int state = object->GetState();
        if (state == Pet::kStateBeingEaten || state == GameObject::kStateHidden)
            return;
        Pet* pet = dynamic_cast<Pet*>(object);
        if (!pet && !dynamic_cast<PetPlayer*>(object))
            return;
        m_snapshot.clear();
        for (const auto& entry :
             Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(level.GetId(), level.GetRoomId()))
            m_snapshot.push_back(entry.second);
        for (const SharedPtr<GameObject>& other : m_snapshot) {
            GameObject* g = other.GetPtr();
            if (g == object)
                continue;
            if (pet)
                pet->UpdateNearby(g);
            const int otherState = g->GetState();
            if (otherState != GameObject::kStateHidden && otherState != Pet::kStateBeingEaten &&
                object->SpheresIntersect(g))
                object->OnObjectCollision(g);
        }
        m_snapshot.clear();
    }

    int m_cursor = 0;
    std::vector<SharedPtr<GameObject>> m_snapshot;
};

}
