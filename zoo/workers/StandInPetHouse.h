#pragma once
#include "foundation/math/BoundingBox.h"
#include "world/objects/SolidGameObject.h"

namespace Tovu {

// STAND-IN for the house storey (PetHouse, an occluder that fades while the
// keeper is inside and turns the camera to its top view) until the houses
// are built: a solid scenery object of type "pet-house" that keeps its
// occlusion box and the id of the storey above it (-1 for none) and does
// nothing with them. Storeys come from the "pet-house" level worker only,
// which writes their record; the object writes none of its own.
class StandInPetHouse : public SolidGameObject {
public:
    static constexpr const char* kTypeName = "pet-house";

    const char* GetTypeName() override { return kTypeName; }

    void SetBox(const BoundingBox& box) { m_box = box; }
    const BoundingBox& GetBox() const { return m_box; }
    void SetNextStoreyId(int id) { m_nextStoreyId = id; }
    int GetNextStoreyId() const { return m_nextStoreyId; }

private:
    BoundingBox m_box;
    int m_nextStoreyId = -1;
};

}
