#pragma once
#include "foundation/math/Orientation.h"
#include "world/levels/LevelWorkers.h"

#include <string>

namespace Tovu {

// "pet-house": one storey of a pet house. Its record is the room id, the
// storey's orientation, its game-object id, the id of the storey above it
// (-1 for none), the name of the inside solid (whose box is the region in
// which the keeper counts as inside) and the solid list of
// LevelWorkerAddSolidsBase, whose first solid is the storey's look.
//
// Records may come from a downloaded zoo: a storey without solids, or
// whose first solid does not load, is refused with a message, as is an
// inside solid that does not load; nothing is added then.
class LevelWorkerAddPetHouse : public LevelWorkerAddSolidsBase {
public:
    static constexpr const char* kTypeName = "pet-house";

    LevelWorkerAddPetHouse();

    // Stops at the first missing value after its message.
    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // Adds the storey: the first solid placed at the storey orientation,
    // the id and next storey id, the worker's room, and the occlusion box
    // around the inside solid moved by the storey's position. False when
    // it was refused.
    bool AddToLevel(Level* level, PlacementList* placement) override;

    const Orientation& GetStoreyOrientation() const { return m_storeyOrientation; }
    void SetStoreyOrientation(const Orientation& orientation) { m_storeyOrientation = orientation; }
    int GetStoreyId() const { return m_storeyId; }
    void SetStoreyId(int id) { m_storeyId = id; }
    int GetNextStoreyId() const { return m_nextStoreyId; }
    void SetNextStoreyId(int id) { m_nextStoreyId = id; }
    const std::string& GetInsideSolidName() const { return m_insideSolidName; }
    void SetInsideSolidName(const std::string& name) { m_insideSolidName = name; }

private:
    Orientation m_storeyOrientation;
    int m_storeyId = 0;
    int m_nextStoreyId = 0;
    std::string m_insideSolidName;
};

}
