#pragma once
#include "foundation/math/BoundingBox.h"
#include "world/objects/CollisionMap.h"

#include <map>

namespace Tovu {

class GameObject;
class Level;

// The boxes that blocks and tree trunks take up in one room, so that a
// block is only put down where it overlaps none of them. Blocks are entered
// under their game-object id, tree trunks under kTreeKey; a key may hold
// several boxes. The room holds its map as its collision map.
class BoxMap : public CollisionMap {
public:
    static constexpr int kTreeKey = -1;

    struct Box {
        BoundingBox box;
        int key;
    };

    BoxMap();
    ~BoxMap() override;

    // Another entry; an existing key gets one more.
    void AddBox(const BoundingBox& box, int key);
    // Every entry of the key; nothing when it has none.
    void RemoveBox(int key);
    // The key's entries become the one box, as RemoveBox and then AddBox
    // leave them; a key of one entry keeps its entry, changed in place.
    void SetBox(const BoundingBox& box, int key);
    // The box overlaps the box of some entry by more than 5e-5 on every
    // axis; an empty box meets nothing.
    bool Intersects(const BoundingBox& box) const;
    // The same, leaving out the entries of the key (a block's own, while it
    // is being moved).
    bool IntersectsOtherThan(const BoundingBox& box, int key) const;

    int GetNumBoxes() const { return static_cast<int>(m_boxes.size()); }
    int GetNumBoxes(int key) const { return static_cast<int>(m_boxes.count(key)); }
    const std::multimap<int, Box>& GetBoxes() const { return m_boxes; }

private:
    std::multimap<int, Box> m_boxes;
};

// The box map of the level's room with that id; null when the level has no
// such room or the room has no box map (yet).
BoxMap* GetRoomBoxMap(Level* level, int roomId);
// The same, but a room without a box map is given an empty one; null only
// without such a room.
BoxMap* GetOrCreateRoomBoxMap(Level* level, int roomId);
// The box map of the room the object is in.
BoxMap* GetBoxMapOf(GameObject* object);

}
