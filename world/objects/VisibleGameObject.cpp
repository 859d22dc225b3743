/*
 * Gives visible objects their shadow, their gathered room polygons, culling and platform riding.
 * RefreshHeights leads to GatherRoomHeights, which fills m_heights around the collision sphere,
 * and DrawShadow later lays the shadow on that set. The last gathered centre decides whether
 * gathering runs at all, so whatever makes the polygons stale must also reset it. SetPlatform
 * picks the platform, and Update then moves the object by that platform's change.
 */
#include "world/objects/VisibleGameObject.h"
#include "foundation/math/Angle.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Orientation.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "world/objects/Platform.h"
#include "scene/shadows/BasicShadow.h"

#include <algorithm>

namespace Tovu {

namespace {

// The most room made beforehand for what an object gathers of a room.
constexpr int kMostPartsReserved = 256;
constexpr int kMostPolysReserved = 1024;
constexpr int kMoreLinksReserved = 4;

}

VisibleGameObject::VisibleGameObject()
{
    VisibleGameObject::CreateShadow();
}

VisibleGameObject::~VisibleGameObject()
{
    // SetPlatform told Platform about this rider by pointer, so the pointer must be withdrawn
    // before the object goes.
    Platform::ForgetRider(this);
}

void VisibleGameObject::Update()
{
    if (!m_platform)
        return;
    Platform* platform = dynamic_cast<Platform*>(m_platform);
    Orientation* orientation = GetOrientation();
    if (!platform || !orientation)
        return;
    Orientation delta;
    platform->GetOrientationDelta(delta);
    if (delta.GetYRot() != 0) {
        // The turn about the platform's centre moves the object as well as
        // turning it.
        const VertexBase centre = platform->GetPosition();
        float dx = 0;
        float dz = 0;
        GetRotationOffsetXZ(centre.x, centre.z, orientation->GetX(), orientation->GetZ(), delta.GetYRot(), dx, dz);
        // The swing is added to the platform's own shift: a platform that moves 1 along x while
        // its turn swings the object by 0.5 along x shifts the object by 1.5.
        delta.SetVertex(VertexBase(delta.GetX() + dx, delta.GetY(), delta.GetZ() + dz));
    }
    *orientation += delta;
}

void VisibleGameObject::DrawShadow()
{
    // Written as a negated test so that a NaN size is turned away as well.
    if (!(m_shadowSize > 0) || !m_shadow)
        return;
    const BoundingSphere* sphere = GetBoundingSphere();
    if (!sphere)
        return;
    const VertexBase& centre = sphere->GetCentre();
    m_shadow->Draw(centre.x, centre.y, centre.z, m_shadowSize, m_heights);
}

void VisibleGameObject::CullAndDraw(Frustum* frustum)
{
    const BoundingSphere* sphere = GetBoundingSphere();
    if (frustum && sphere && !frustum->Contains(*sphere)) {
        m_isSeen = false;
        return;
    }
    Draw();
    m_isSeen = true;
}

void VisibleGameObject::RefreshHeights()
{
    Level* level = GetLevel();
    if (!level)
        return;
    const BoundingSphere* sphere = GetCollisionSphere();
    if (sphere)
        GatherRoomHeights(*level, *sphere);
}

void VisibleGameObject::ReserveHeights(const Level& level)
{
    ReserveForRoom(level, m_heights, 0, 0);
}

void VisibleGameObject::ReserveForRoom(const Level& level, HeightWallSet& set, int moreFloors, int moreWalls)
{
    const Room* room = level.GetCurrentRoom();
    if (!room)
        return;
    const Room::CollisionSize& size = room->GetCollisionSize();
    // The counts are capped: a room of 300 parts and 3000 floors reserves 256 parts, 260 links and
    // 1024 floors plus moreFloors.
    const int parts = std::min(size.parts, kMostPartsReserved);
    if (&set == &m_heights)
        m_roomParts.reserve(static_cast<size_t>(parts));
    // The room's pieces and a few sets more (an object's own, the volumes
    // it meets).
    set.ReserveLinks(parts + kMoreLinksReserved);
    set.Reserve(std::min(size.floors, kMostPolysReserved) + moreFloors,
                std::min(size.walls, kMostPolysReserved) + moreWalls);
}

void VisibleGameObject::GatherRoomHeights(Level& level, const BoundingSphere& sphere)
{
    // Exact comparison on purpose: any move at all gathers again.
    const VertexBase& centre = sphere.GetCentre();
    if (centre.x == m_lastGatherX && centre.y == m_lastGatherY && centre.z == m_lastGatherZ)
        return;
    m_lastGatherX = centre.x;
    m_lastGatherY = centre.y;
    m_lastGatherZ = centre.z;
    // Once for each room: the room's size does not change.
    if (level.GetCurrentRoom() != m_heightsRoom) {
        m_heightsRoom = level.GetCurrentRoom();
        ReserveForRoom(level, m_heights, 0, 0);
    }
    m_roomParts.clear();
    // The room either hands over its pieces, which are linked without copying and so must outlive
    // the links, or its polygons are added to the set below.
    if (level.GetRoomHeightParts(m_roomParts, sphere)) {
        m_heights.Clear();
        for (const HeightWallSet* part : m_roomParts)
            m_heights.Link(*part);
        return;
    }
    m_heights.Clear();
    level.AddRoomHeights(&m_heights, &sphere);
}

HeightWallSet* VisibleGameObject::GetCollisionVolume()
{
    const bool hasVolume = HasCollisionSolid() || m_collisionVolume.GetNumHeightPolys() > 0 ||
                           m_collisionVolume.GetNumWallPolys() > 0;
    return hasVolume ? &m_collisionVolume : nullptr;
}

bool VisibleGameObject::AddHeights(const HeightWallSet& heights)
{
    // What is added lasts until the next gathering, which clears m_heights first.
    m_heights.Add(heights);
    return true;
}

void VisibleGameObject::CreateShadow()
{
    m_shadow = SharedPtr<Shadow>(new BasicShadow);
    m_shadow->SetCaster(this);
}

void VisibleGameObject::SetPlatform(GameObject* candidate)
{
    // Kept because ChoosePlatform overwrites m_platform, and NoteStanding needs both sides of the
    // change.
    GameObject* const old = m_platform;
    ChoosePlatform(candidate);
    Platform::NoteStanding(this, old, m_platform);
}

void VisibleGameObject::ChoosePlatform(GameObject* candidate)
{
    // Cleared first, so that the early return leaves the object without a platform.
    m_platform = nullptr;
    VisibleGameObject* visible = dynamic_cast<VisibleGameObject*>(candidate);
    const HeightWallSet* volume = visible ? visible->GetCollisionVolume() : nullptr;
    // The orientation gives the point to probe: at y = 2 the search starts from 3, so a floor at
    // 2.6 still carries the object and one at 3.2 does not.
    const Orientation* orientation = GetOrientation();
    if (!volume || !orientation)
        return;
    // A floor at most 1 above the object's position still carries it, so an
    // object that sank a little into a rising platform stays on it.
    if (volume->GetHeightPolyBelow(orientation->GetX(), orientation->GetY() + 1.0f, orientation->GetZ()))
        m_platform = candidate;
}

void VisibleGameObject::OnLevelGone()
{
    GameObject::OnLevelGone();
    // Linked pieces belong to the level's rooms, so the links and the list of pieces must not
    // outlast them. The room pointer is cleared too, or a new room at the same address would be
    // taken for the old one.
    m_heights.Clear();
    m_roomParts.clear();
    m_heightsRoom = nullptr;
    m_lastGatherX = -1000;
    m_lastGatherY = -1000;
    m_lastGatherZ = -1000;
}

void VisibleGameObject::RefreshHeightsNow()
{
    if (m_shadow)
        m_shadow->Reset();
    // GatherRoomHeights returns early only when all three coordinates match, so changing one is
    // enough.
    m_lastGatherX = 1000;
    RefreshHeights();
}

SharedPtr<Shadow> VisibleGameObject::GetShadow() const
{
    return m_shadow;
}

}
