#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Orientation.h"
#include "zoo/houses/Occluder.h"

namespace Tovu {

class File;
class Level;
class SolidComponent;

// A fruit tree, an occluder that fades while the keeper stands behind it:
// a trunk with leaves of one of three colours (drawn by the
// room's sort scene), and two fruits of its kind hanging 1.5 to either side,
// "pet-food-height" above its foot, which grow when the tree joins a level.
// Its food type is the index of the fruit solid, "fruit1.comp" to
// "fruit4.comp".
//
// Its level record: "// Tree orientation" and the placement, then
// "// Food type" and the index. Type name "pet-tree". Main thread only.
class PetTree : public Occluder {
public:
    static constexpr const char* kTypeName = "pet-tree";
    static constexpr int kNumFoodTypes = 4;

    PetTree();
    ~PetTree() override;

    const char* GetTypeName() override { return kTypeName; }
    // False after "Failed to load tree orientation", "Expected food type
    // for tree" or, for an index outside 0 to 3, "Bad food type for tree:"
    // and the number.
    bool Load(File* file) override;
    bool Save(File* file) override;
    void SetOrientation(const Orientation& orientation) override;
    // Loads the trunk and leaves, places them, and grows the two fruits.
    void OnAddToLevel(Level* level) override;
    void DrawShadow() override;

    int GetFoodType() const { return m_foodType; }
    // An index outside 0 to 3 is refused (false).
    bool SetFoodType(int foodType);
    const Orientation& GetTreeOrientation() const { return m_treeOrientation; }
    SharedPtr<SolidComponent> GetLeaves() const { return m_leaves; }
    // The fruit solids, by food type.
    static const char* GetFruitSolidName(int foodType);

private:
    SharedPtr<SolidComponent> m_leaves;
    Orientation m_treeOrientation;
    int m_foodType = 0;
};

}
