#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

class SolidComponent;

// A takeable drawn as one solid component (blocks, food, the pencil, the
// camera artefact). The solid is placed at the object's orientation, and
// its bounding sphere is the object's. It never walks: it only falls, by
// default under a controller that drops it onto the floor.
//
// Its level record is the takeable's orientation, then "// Solid name" and
// the solid's file name.
class PetTakeableComp : public PetTakeable {
public:
    PetTakeableComp();
    ~PetTakeableComp() override;

    // Replaces the drawn solid, placed at the object's orientation; null
    // leaves the object without one.
    virtual void SetSolid(SharedPtr<SolidComponent> solid);
    SharedPtr<SolidComponent> GetSolid() const { return m_solid; }

    // False after "Failed to load PetTakeable OR", "Expected solid name", or
    // the solid loader's own message.
    bool Load(File* file) override;
    bool Save(File* file) override;
    // The solid at the object's orientation; nothing while gone or without
    // a solid.
    void Draw() override;
    // The platform's carry, the controller, the carried handling, then the
    // solid's own animation.
    void Update() override;
    // Null without a solid.
    const BoundingSphere* GetBoundingSphere() override;
    void RecalcTransform(const Matrix& parent) override;
    void SetOrientation(const Orientation& orientation) override;
    // The solid's polygons at the object's orientation, or those of the
    // collision solid when there is one; nothing while carried.
    void RecalcCollisionVolume() override;
    void DrawShadow() override;
    // Falls, never walks.
    void Move() override;
    // Raises the carrier by the object's height first, so that the keeper
    // ends up standing on what it puts down.
    void Drop() override;

    // The height of the collision volume the object has where it stands,
    // worked out afresh (a carried object's volume is emptied); 0 without
    // one.
    float GetVolumeHeight();

    PetRoomIndex::Entry& GetIndexEntry() { return m_indexEntry; }

protected:
    // The drawn solid serves as the collision solid when there is none.
    bool HasCollisionSolid() const override { return m_collisionSolid || m_solid; }

    SharedPtr<SolidComponent> m_solid;

private:
    PetRoomIndex::Entry m_indexEntry;
    BoundingSphere m_sphere;
};

// A takeable drawn as character meshes (pets, the organ artefact); its
// level record is the takeable's orientation alone.
class PetTakeableMesh : public PetTakeable {
public:
    PetTakeableMesh();
    ~PetTakeableMesh() override;

    // False after "Failed to load PetTakeable OR".
    bool Load(File* file) override;
    bool Save(File* file) override;
};

}
