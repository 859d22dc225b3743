/*
 * Reads, writes and places one storey of a house. Load and Save go through the fields in the same
 * order, with the base class's solid list last, so a change to one needs the matching change in
 * the other. AddToLevel loads both the visible and the inside solid before it touches the level,
 * so a record refused for either leaves the level as it was.
 */
#include "zoo/workers/LevelWorkerAddPetHouse.h"

#include "foundation/files/File.h"
#include "foundation/math/BoundingBox.h"
#include "scene/solids/SolidComponent.h"
#include "scene/solids/SolidExtents.h"
#include "world/levels/Level.h"
#include "zoo/houses/PetHouse.h"

#include <cstdio>

namespace Tovu {

LevelWorkerAddPetHouse::LevelWorkerAddPetHouse()
{
    SetName("house");
}

bool LevelWorkerAddPetHouse::Load(File* file)
{
    if (!LoadRoomId(file))
        return false;
    if (!m_storeyOrientation.Load(*file)) {
        file->ReportError("Expected house or.");
        return false;
    }
    if (!file->GetInteger(m_storeyId)) {
        file->ReportError("Expected house ID");
        return false;
    }
    if (!file->GetInteger(m_nextStoreyId)) {
        file->ReportError("Expected house upper storey ID");
        return false;
    }
    if (!ReadBareFileName(file, "Expected house inside solid name", m_insideSolidName))
        return false;
    return LevelWorkerAddSolidsBase::Load(file);
}

bool LevelWorkerAddPetHouse::Save(File* file)
{
    if (!SaveRoomId(file))
        return false;
    if (!file->WriteComment("// Storey Orientation") || !m_storeyOrientation.Save(*file)) {
        file->ReportError("Failed to save or. for house");
        return false;
    }
    if (!file->WriteComment("// Storey ID") || !file->WriteInteger(m_storeyId)) {
        file->ReportError("Failed to save ID for house");
        return false;
    }
    if (!file->WriteComment("// NEXT Storey ID") || !file->WriteInteger(m_nextStoreyId)) {
        file->ReportError("Failed to save upper storey ID for house");
        return false;
    }
    // The && chain stops at the first failed write, so the solid list is not written after a
    // missing name.
    return file->WriteComment("// Inside solid name") && file->Write(m_insideSolidName) &&
           LevelWorkerAddSolidsBase::Save(file);
}

bool LevelWorkerAddPetHouse::AddToLevel(Level* level, PlacementList*)
{
    if (!level)
        return false;
    // A storey is drawn as its first solid: without one there is nothing to
    // place, and a record from elsewhere may hold none.
    if (GetSolidNames().empty()) {
        std::printf("No solid for house\n");
        return false;
    }
    // Only the first name is used here; further names stay in the record and are not drawn.
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(GetSolidNames().front());
    if (!solid) {
        std::printf("Bad solid for house\n");
        return false;
    }
    solid->SetOrientation(m_storeyOrientation);

    SharedPtr<PetHouse> house(new PetHouse);
    house->SetLevel(level);
    house->SetId(m_storeyId);
    house->SetNextStoreyId(m_nextStoreyId);
    house->SetRoomId(GetRoomId());

    // This solid is only measured for its box and is not handed to the house.
    const SharedPtr<SolidComponent> inside = SolidComponent::LoadSolid(m_insideSolidName);
    if (!inside) {
        std::printf("Bad inside solid for house\n");
        return false;
    }
    BoundingBox box;
    ExtendBySolid(box, inside.GetPtr());
    const VertexBase at = m_storeyOrientation.GetVertex();
    // Only the position is applied, not the rotation: a box from -2 to 2 in x, with the storey at
    // x = 10, becomes 8 to 12.
    box.Translate(at.x, at.y, at.z);
    house->SetBox(box);

    house->SetSolid(solid);
    house->SetOrientation(m_storeyOrientation);
    // A refusal by the level becomes this worker's own result.
    return AddGameObjectToLevel(level, house);
}

}
