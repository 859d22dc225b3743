#pragma once
#include "zoo/houses/Occluder.h"

namespace Tovu {

// One storey of a pet house ("pet-house"), made by the "pet-house" level
// worker, which gives it its id, its room, its solid, its orientation, its
// occlusion box (the box around the storey's inside) and the id of the
// storey above it. While the keeper is inside a storey the storeys above
// it fade ("pet-house-min-transluc", default 0.1, is their least opacity)
// and the zoo camera looks from above. A storey does not fade for the
// keeper inside it.
//
// The chain of storeys comes from a level file: it stops at a storey id
// that is not an occluder, and a chain that loops back on itself ends once
// every storey of the loop is passed.
class PetHouse : public Occluder {
public:
    static constexpr const char* kTypeName = "pet-house";
    static constexpr int kNoStorey = -1;

    PetHouse();
    ~PetHouse() override;

    void SetNextStoreyId(int id) { m_nextStoreyId = id; }
    int GetNextStoreyId() const { return m_nextStoreyId; }
    // The storey above as an occluder; null when there is none or its id
    // names something else.
    Occluder* GetNextStorey() const;

    const char* GetTypeName() override { return kTypeName; }
    // This storey and every storey above it.
    void SetOpaque(bool opaque) override;
    // The keeper inside: the storeys above fade and the camera of player
    // screen 0 goes to its top view.
    void OnPlayerCollision(CharacterGameObject* player) override;

private:
    int m_nextStoreyId = kNoStorey;
};

// A doorway ("pet-doorway"): a solid drawn in the last object pass, after
// what stands behind it. Its record is the solid object's: "// Solid name"
// and the solid's file name, then "// Orientation" and the placement.
class PetDoorway : public SolidGameObject {
public:
    static constexpr const char* kTypeName = "pet-doorway";

    PetDoorway();
    ~PetDoorway() override;

    const char* GetTypeName() override { return kTypeName; }
};

}
