#include "zoo/workers/LevelWorkerAddPetFood.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "scene/solids/SolidComponent.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelWorkers.h"
#include "zoo/food/PetFood.h"
#include "zoo/food/PetTree.h"

#include <string>

namespace Tovu {

namespace {

// A new fruit with its solid (named by its file, which is its food type),
// a free food id and the worker's room; null after a report when no id is
// free.
SharedPtr<PetFood> MakeFood(const std::string& solidName, int roomId)
{
    const int id = FindFreeFoodId();
    if (id == 0) {
        Singleton<SingleEngine>::Instance()->ReportError("No free game object id for food.");
        return SharedPtr<PetFood>();
    }
    SharedPtr<PetFood> food(new PetFood);
    food->SetId(id);
    food->SetRoomId(roomId);
    // A solid that does not load has been reported; the fruit is then
    // drawn as nothing and eaten as no kind of food.
    SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(solidName);
    if (solid) {
        solid->SetName(solidName);
        food->SetSolid(solid);
    }
    return food;
}

}

int FindFreeFoodId()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    static const int s_lower = TruncateToInt(engine->GetConfigFloat("lower-pet-food"));
    static const int s_upper = TruncateToInt(engine->GetConfigFloat("upper-pet-food"));
    return FindFreeGameObjectId(s_lower, s_upper);
}

LevelWorkerAddPetFood::LevelWorkerAddPetFood()
{
    SetName("add-pet-food");
}

LevelWorkerAddPetFood::~LevelWorkerAddPetFood() = default;

bool LevelWorkerAddPetFood::Load(File* file)
{
    if (!LoadRoomId(file))
        return false;
    if (!ReadBareFileName(file, "Expected food name", m_foodName))
        return false;
    if (!m_orientation.Load(*file)) {
        file->ReportError("Failed to load food or.");
        return false;
    }
    return true;
}

bool LevelWorkerAddPetFood::Save(File* file)
{
    return SaveRoomId(file) && file->Write(m_foodName) && m_orientation.Save(*file);
}

bool LevelWorkerAddPetFood::AddToLevel(Level* level, PlacementList*)
{
    if (!level)
        return false;
    SharedPtr<PetFood> food = MakeFood(m_foodName, GetRoomId());
    if (!food)
        return true;
    food->SetOrientation(m_orientation);
    // Eaten, the fruit grows again where it was put.
    food->SetHome(m_orientation, GetRoomId());
    if (!AddGameObjectToLevel(level, food))
        return false;
    m_food = food;
    return true;
}

SharedPtr<PetFood> LevelWorkerAddPetFood::AddFruit(Level* level, const Orientation& orientation, int foodType)
{
    const char* solidName = PetTree::GetFruitSolidName(foodType);
    if (!solidName) {
        Singleton<SingleEngine>::Instance()->ReportError("Bad food type for fruit: " + std::to_string(foodType));
        return SharedPtr<PetFood>();
    }
    if (!level)
        return SharedPtr<PetFood>();
    SharedPtr<PetFood> food = MakeFood(solidName, GetRoomId());
    if (!food)
        return food;
    food->SetOrientation(orientation);
    food->SetHome(orientation, GetRoomId());
    food->SetState(PetFood::kStateOnTree);
    if (!AddGameObjectToLevel(level, food))
        return SharedPtr<PetFood>();
    m_food = food;
    return food;
}

}
