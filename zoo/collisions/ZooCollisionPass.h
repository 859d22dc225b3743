#pragma once
#include "foundation/core/SharedPtr.h"
#include "engine/objects/GameObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Tovu {

class Level;

// The zoo's collision pass, run once a frame over the level's current
// room: player 0's object, then the next object of the room in id order
// (going round past the largest id), each looked at against every other
// object of the room. Only pets and the keeper look: a pet notices each
// object (Pet::UpdateNearby), and the looking object is told of each one
// whose sphere meets its own and that is neither gone (2) nor dead (9).
class ZooCollisionPass {
public:
    void Run(Level& level);
    // The object against every other object of the level's current room;
    // nothing for a null, gone or dead object or one that is neither a pet
    // nor the keeper.
    void CheckObject(Level& level, GameObject* object);
    // One past the id of the object checked last (an id may be the largest
    // int).
    int64_t GetCursor() const { return m_cursor; }

private:
    int64_t m_cursor = 0;
    // What a collision does (a pet eaten, a portal taken) changes the room
    // while it is walked, and could start another check: each check walks a
    // list of its own, kept from frame to frame so that a steady frame
    // allocates nothing. A deque, so that a deeper list never moves the
    // lists in use.
    std::deque<std::vector<SharedPtr<GameObject>>> m_snapshots;
    size_t m_depth = 0;
};

}
