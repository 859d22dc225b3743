// The pet among floors, walls and other objects: its collision volume and
// box, and what it gathers to move on.
#include "zoo/pets/Pet.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "world/levels/Level.h"
#include "zoo/pets/PetContact.h"
#include "zoo/pets/PetInternals.h"
#include "zoo/pets/PetRoomIndex.h"

namespace Tovu {

namespace {

using PetInternals::kVolumesRoom;

// Contact shapes of the pets met at once in a crowd: a wall and a top each.
constexpr int kContactsHeld = 64;
// Links of a pet's heights: the room's pieces near it and the volumes.
constexpr int kLinksRoom = 256 + static_cast<int>(kVolumesRoom);

// Exactly the same placement.
bool IsSamePlace(const Orientation& a, const Orientation& b)
{
    return a.GetX() == b.GetX() && a.GetY() == b.GetY() && a.GetZ() == b.GetZ() && a.GetXRot() == b.GetXRot() &&
           a.GetYRot() == b.GetYRot() && a.GetZRot() == b.GetZRot();
}

}

void Pet::RecalcTransform(const Matrix& parent)
{
    PetTakeableMesh::RecalcTransform(parent);
    PetRoomIndex::OnPetMoved(this);
}

void Pet::RecalcCollisionVolume()
{
    m_isVolumeStale = true;
}

HeightWallSet* Pet::GetCollisionVolume()
{
    HeightWallSet* volume = PetTakeableMesh::GetCollisionVolume();
    if (volume && m_isVolumeStale)
        PlaceCollisionVolume();
    return volume;
}

bool Pet::GetCollisionBox(BoundingBox& box)
{
    if (!PetTakeableMesh::GetCollisionVolume())
        return false;
    if (m_isVolumeStale && m_volumeSolid == m_collisionSolid.GetPtr() && GetState() != kStateCarried &&
        m_volumeShape.GetXMin() <= m_volumeShape.GetXMax()) {
        const float x = m_orientation.GetX();
        const float y = m_orientation.GetY();
        const float z = m_orientation.GetZ();
        box = BoundingBox(x + m_volumeShape.GetXMin(), x + m_volumeShape.GetXMax(), y + m_volumeShape.GetYMin(),
                          y + m_volumeShape.GetYMax(), z + m_volumeShape.GetZMin(), z + m_volumeShape.GetZMax());
        return true;
    }
    box = GetCollisionVolume()->GetBox();
    return true;
}

void Pet::PlaceCollisionVolume()
{
    m_isVolumeStale = false;
    // Where the pet has not moved, its volume is the one worked out last
    // (unless carrying emptied it, or the solid changed).
    const bool isUnmoved = m_volumeSolid == m_collisionSolid.GetPtr() && IsSamePlace(m_volumeOrientation, m_orientation);
    if (isUnmoved && (m_collisionVolume.GetNumWallPolys() > 0 || m_collisionVolume.GetNumHeightPolys() > 0))
        return;
    PetTakeableMesh::RecalcCollisionVolume();
    m_volumeSolid = m_collisionSolid.GetPtr();
    m_volumeOrientation = m_orientation;
    const BoundingBox& box = m_collisionVolume.GetBox();
    const float x = m_orientation.GetX();
    const float y = m_orientation.GetY();
    const float z = m_orientation.GetZ();
    m_volumeShape = BoundingBox(box.GetXMin() - x, box.GetXMax() - x, box.GetYMin() - y, box.GetYMax() - y,
                                box.GetZMin() - z, box.GetZMax() - z);
}

void Pet::ReserveHeights(const Level& level)
{
    VisibleGameObject::ReserveHeights(level);
    // The room's floors and walls and the volumes met are linked, not held.
    m_allHeights.ReserveLinks(kLinksRoom);
    m_allHeights.Reserve(kContactsHeld, kContactsHeld);
}

void Pet::RefreshHeights()
{
    Level* level = GetLevel();
    if (!level || GetState() == kStateCarried)
        return;
    RecalcCollisionVolume();
    // A solid the volume was never worked out for (a pet new to the room, or
    // one that has grown) gets it now, in the frame it came, rather than
    // when another pet first comes near: making it makes its lists.
    if (m_collisionSolid && m_volumeSolid != m_collisionSolid.GetPtr())
        GetCollisionVolume();
    // The room's floors and walls near the pet (gathered again once it has
    // moved), then the volumes of what it touches. A pet is not set falling
    // by a change in the room: its controller steps it down.
    const BoundingSphere* mine = GetCollisionSphere();
    if (mine)
        GatherRoomHeights(*level, *mine);
    // Once for each room: the room's size does not change.
    if (level->GetCurrentRoom() != m_reservedRoom) {
        m_reservedRoom = level->GetCurrentRoom();
        ReserveHeights(*level);
    }
    // What the pet moves on: the room's pieces near it and the volumes of
    // what it touches that is not a pet, read where they lie, then what it
    // meets of other pets, made here.
    m_allHeights.Clear();
    m_allHeights.Link(m_heights);
    m_volumeOwners.clear();
    if (!mine)
        return;
    // Only the objects whose spheres meet the pet's, from the room index, in
    // the id order of the room: in a crowded room a walk over all of them
    // for every pet would cost more than the rest of the frame.
    const PetRoomIndex::Meeting& meeting = PetRoomIndex::FindMeeting(level->GetId(), GetRoomId(), *mine);
    for (GameObject* object : meeting.others) {
        if (!object->IsVisible() || object->GetState() == kStateHidden)
            continue;
        if (const HeightWallSet* volume = static_cast<VisibleGameObject*>(object)->GetCollisionVolume()) {
            m_volumeOwners.push_back(SharedPtr<GameObject>(object));
            m_allHeights.Link(*volume);
        }
    }
    // Other pets move nearly every frame: their polygons, copied, would be
    // copied again every frame by every pet near them. A contact shape of a
    // wall and a top takes their place.
    const BoundingSphere* body = GetBoundingSphere();
    const float radius = body ? body->GetRadius() : 0;
    for (Pet* pet : meeting.pets) {
        if (pet == this || !pet->IsVisible() || pet->GetState() == kStateHidden)
            continue;
        // A carnivore walks into its prey.
        if (m_isCarnivore && !pet->IsCarnivore())
            continue;
        BoundingBox box;
        if (pet->GetCollisionBox(box))
            AddPetContact(m_orientation.GetX(), m_orientation.GetZ(), radius, box, m_allHeights);
    }
}

}
