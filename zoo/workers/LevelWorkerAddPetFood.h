#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"
#include "world/levels/LevelWorker.h"
#include "zoo/food/PetFood.h"

#include <string>

namespace Tovu {


// "pet-food": one fruit lying in the zoo (placed in a level file, or bought)
// with its solid and placement. The fruit's home is its placement: eaten,
// it grows again where it was put, in the worker's room.
//
// Trees use the worker as well, to grow their fruits hanging on them
// (AddFruit), without adding it to the level factory: such fruits are not
// saved, the tree grows them again.
//
// Its record: the room id, the food solid's bare file name on a line of
// its own, then the placement. Ids come from "lower-pet-food" to
// "upper-pet-food".
class LevelWorkerAddPetFood : public LevelWorker {
public:
    static constexpr const char* kTypeName = "pet-food";

    LevelWorkerAddPetFood();
    ~LevelWorkerAddPetFood() override;

    // False after the room id's message, "Expected food name" (or a name
    // with a folder) or "Failed to load food or.".
    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // With every food id taken no fruit is made: reported, and the build
    // goes on (the worker keeps its record). False only when the level
    // refuses the fruit's id.
    bool AddToLevel(Level* level, PlacementList* placement) override;

    // A fruit of the kind (0 to 3, "fruit1.comp" to "fruit4.comp") hanging
    // on a tree at the placement, in the worker's room (state 19), its home
    // the placement. Null after a report for a kind outside 0 to 3 or when
    // every food id is taken.
    SharedPtr<PetFood> AddFruit(Level* level, const Orientation& orientation, int foodType);

    const std::string& GetFoodName() const { return m_foodName; }
    void SetFoodName(const std::string& name) { m_foodName = name; }
    const Orientation& GetOrientation() const { return m_orientation; }
    void SetOrientation(const Orientation& orientation) { m_orientation = orientation; }
    // The fruit made by the last AddToLevel; null before.
    SharedPtr<PetFood> GetFood() const { return m_food; }

private:
    std::string m_foodName;
    Orientation m_orientation;
    SharedPtr<PetFood> m_food;
};

// The first free id between "lower-pet-food" and "upper-pet-food"; 0 when
// all are taken.
int FindFreeFoodId();

}
