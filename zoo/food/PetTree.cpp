/*
 * Builds a fruit tree from a placement and a food type, which come from Load or the setters. The
 * parts are made only in OnAddToLevel: the trunk becomes the tree's own solid, the leaves go to
 * the room's sort scene and a worker adds the two fruits. Placement and food type must therefore
 * be set before the tree joins a level, as later changes do not reach the leaves or the fruits.
 */
#include "zoo/food/PetTree.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "scene/shadows/Shadow.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/objects/SortScene.h"
#include "zoo/workers/LevelWorkerAddPetFood.h"

#include <cstdlib>
#include <string>

namespace Tovu {

namespace {

constexpr const char* kTrunkName = "kn-tree.comp";
const char* const kLeavesNames[] = {"kn-tree-leaves-red.attr", "kn-tree-leaves-yellow.attr",
                                    "kn-tree-leaves-blue.attr"};
const char* const kFruitNames[PetTree::kNumFoodTypes] = {"fruit1.comp", "fruit2.comp", "fruit3.comp",
                                                         "fruit4.comp"};
// The fruits hang this far to either side of the trunk.
constexpr float kFruitSpacing = 1.5f;

// A solid that fails to load comes back as null, and the caller has to test for it.
SharedPtr<SolidComponent> LoadNamed(const char* name)
{
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(name);
    if (solid)
        solid->SetName(name);
    return solid;
}

}

PetTree::PetTree() = default;

PetTree::~PetTree() = default;

// The null for an index outside the table doubles as the range check of SetFoodType: 3 gives
// "fruit4.comp", 4 gives null.
const char* PetTree::GetFruitSolidName(int foodType)
{
    return foodType >= 0 && foodType < kNumFoodTypes ? kFruitNames[foodType] : nullptr;
}

bool PetTree::SetFoodType(int foodType)
{
    if (!GetFruitSolidName(foodType))
        return false;
    m_foodType = foodType;
    return true;
}

bool PetTree::Load(File* file)
{
    // The values are read into locals and applied only at the end, so a record that fails leaves
    // the tree as it was.
    Orientation orientation;
    if (!orientation.Load(*file)) {
        file->ReportError("Failed to load tree orientation");
        return false;
    }
    int foodType = 0;
    if (!file->GetInteger(foodType)) {
        file->ReportError("Expected food type for tree");
        return false;
    }
    // The number indexes the four fruit solids; records may come from a
    // downloaded zoo.
    if (!SetFoodType(foodType)) {
        file->ReportError("Bad food type for tree: " + std::to_string(foodType));
        return false;
    }
    SetOrientation(orientation);
    return true;
}

bool PetTree::Save(File* file)
{
    return file->WriteComment("// Tree orientation") && m_treeOrientation.Save(*file) &&
           file->WriteComment("// Food type") && file->WriteInteger(m_foodType);
}

void PetTree::SetOrientation(const Orientation& orientation)
{
    // The tree keeps its own copy of the placement, from which Save, the leaves, the fruits and
    // the shadow all work.
    m_treeOrientation = orientation;
    SolidGameObject::SetOrientation(orientation);
}

void PetTree::OnAddToLevel(Level* level)
{
    SetLevel(level);
    // A null level is still passed to SetLevel, but nothing is loaded or grown for it.
    if (!level)
        return;
    const SharedPtr<SolidComponent> trunk = LoadNamed(kTrunkName);
    const SharedPtr<SolidComponent> leaves = LoadNamed(kLeavesNames[std::rand() % 3]);
    if (leaves) {
        leaves->SetOrientation(m_treeOrientation);
        if (SortScene* scene = SortScene::GetOrCreate(level, GetRoomId()))
            scene->AddSolid(leaves);
    }
    if (trunk) {
        trunk->SetOrientation(m_treeOrientation);
        SetSolid(trunk);
        if (const BoundingSphere* sphere = GetBoundingSphere())
            SetShadowSize(sphere->GetRadius());
    }
    const VertexBase at = m_treeOrientation.GetVertex();
    // This is the area in which a keeper makes the tree fade, reaching from the trunk towards
    // lower z. For a tree at (10, 0, 20) it spans x 9.5 to 10.5, y 0 to 1 and z 5 to 19.
    SetBox(BoundingBox(at.x - 0.5f, at.x + 0.5f, at.y, at.y + 1, at.z - 15, at.z - 1));
    m_leaves = leaves;

    static const float s_height = Singleton<SingleEngine>::Instance()->GetConfigFloat("pet-food-height");
    SharedPtr<LevelWorkerAddPetFood> grower(new LevelWorkerAddPetFood);
    grower->SetRoomId(GetRoomId());
    for (const float side : {-kFruitSpacing, kFruitSpacing}) {
        Orientation fruit = m_treeOrientation;
        // With the foot at (10, 0, 20) and a height of 4, the fruits hang at (8.5, 4, 20) and
        // (11.5, 4, 20). The offset runs along the world's x axis and does not turn with the tree.
        fruit.SetVertex(at + VertexBase(side, s_height, 0));
        grower->AddFruit(level, fruit, m_foodType);
    }
}

void PetTree::DrawShadow()
{
    if (!m_shadow)
        return;
    const VertexBase at = m_treeOrientation.GetVertex();
    m_shadow->Draw(at.x, at.y, at.z, m_shadowSize, m_heights);
}

}
