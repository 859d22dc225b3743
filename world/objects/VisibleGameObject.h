#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/HeightWallSet.h"

#include <vector>

namespace Tovu {

class Frustum;
class Level;
class Room;
class Shadow;

// A game object that is seen: it has a shadow, gathers the floors and walls
// of its room around it, may offer a collision volume to other objects, is
// culled against the view, and is carried by a moving platform it stands
// on. The object owns its shadow and both polygon sets; its level and
// platform are only pointed to.
class VisibleGameObject : public GameObject {
public:
    VisibleGameObject();
    ~VisibleGameObject() override;

    // Carries the object with its platform: the object moves and turns by
    // the platform's placement change of its last update, turning about the
    // platform's centre.
    void Update() override;
    bool IsVisible() override { return true; }

    // Lays the shadow on the gathered floors under the bounding sphere's
    // centre; nothing when the shadow size is 0 or less, or without a
    // bounding sphere or a shadow.
    virtual void DrawShadow();
    // Draws the object when its bounding sphere is in the view; records
    // whether it was seen. Without a frustum or a bounding sphere nothing
    // is culled.
    virtual void CullAndDraw(Frustum* frustum);
    // Gathers the current room's floors and walls near the collision sphere;
    // nothing while the sphere has not moved.
    virtual void RefreshHeights();
    virtual HeightWallSet* GetHeights() { return &m_heights; }
    virtual bool AddHeights(const HeightWallSet& heights);
    // The object's own collision volume in the world, for other objects to
    // collide with; null when it has none. It has one when polygons were
    // put in it, or when it has a solid to build them from, even while that
    // gives none (a carried object, a solid that nothing meets).
    virtual HeightWallSet* GetCollisionVolume();
    // The collision volume's polygons whether or not the object has one,
    // for filling them.
    HeightWallSet& CollisionVolume() { return m_collisionVolume; }
    // Makes a new BasicShadow cast by this object, releasing the old shadow.
    // The constructor makes the basic shadow itself: a base constructor
    // never reaches an override, so a derived class that wants another kind
    // overrides this and calls it in its own constructor.
    virtual void CreateShadow();
    // Moves the collision solid to the current placement and refills the
    // collision volume; derived classes that have one.
    virtual void RecalcCollisionVolume() {}
    // The sphere used to gather polygons and to meet other objects.
    virtual const BoundingSphere* GetCollisionSphere() { return GetBoundingSphere(); }

    // The object stands on the candidate when a floor of the candidate's
    // collision volume lies under it, at most 1 above its position.
    void SetPlatform(GameObject* candidate);
    GameObject* GetPlatform() const { return m_platform; }
    // Gathers again even when the sphere has not moved, and recalculates
    // the shadow at its next draw.
    void RefreshHeightsNow();
    // Makes room in the gathered lists for what the object can gather of
    // the level's current room (ReserveForRoom), so that its gathering
    // does not allocate later.
    virtual void ReserveHeights(const Level& level);
    // Drops what was gathered of the level's rooms, which go with it, and
    // gathers anew in the next level.
    void OnLevelGone() override;

    SharedPtr<Shadow> GetShadow() const;
    float GetShadowSize() const { return m_shadowSize; }
    void SetShadowSize(float size) { m_shadowSize = size; }
    // Whether the object was in the view the last time it was offered for
    // drawing.
    bool IsSeen() const { return m_isSeen; }

protected:
    // Whether the object has a solid its collision volume is built from.
    virtual bool HasCollisionSolid() const { return false; }
    // The room's floors and walls near the sphere into m_heights; nothing
    // while the sphere's centre has not moved since the last gathering.
    void GatherRoomHeights(Level& level, const BoundingSphere& sphere);
    // Room in the set for all of the room's floors and walls (for a large
    // room, for a good share of them) and as many more, and for links to
    // all of the room's pieces, so that an object walking about the room
    // does not allocate as it comes where more of them lie. For m_heights,
    // room for the list of pieces too.
    void ReserveForRoom(const Level& level, HeightWallSet& set, int moreFloors, int moreWalls);

    SharedPtr<Shadow> m_shadow;
    // The room's floors and walls near the object: the room's pieces that
    // hold them, linked where the room gives its pieces (they live as long
    // as the room), otherwise copied.
    HeightWallSet m_heights;
    // The room's pieces met at the last gathering; kept for its room.
    std::vector<const HeightWallSet*> m_roomParts;
    float m_lastGatherX = -1000;
    float m_lastGatherY = -1000;
    float m_lastGatherZ = -1000;
    // The room m_heights last made room for; only compared.
    const Room* m_heightsRoom = nullptr;
    float m_shadowSize = 0.5f;
    HeightWallSet m_collisionVolume;
    GameObject* m_platform = nullptr;
    bool m_isSeen = true;

private:
    void ChoosePlatform(GameObject* candidate);
};

}
