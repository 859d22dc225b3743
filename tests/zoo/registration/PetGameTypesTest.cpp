#include "zoo/registration/PetGameTypes.h"

#include "engine/core/GameConfig.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "gui/elements/SingleGuiFactory.h"
#include "zoo/workers/LevelWorkerAddPetPlayer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

TEST(PetGameTypesTest, TheTwentyOneRegistrationsInOrder)
{
    const std::vector<std::string> expected = {
        "add-pet", "add-pet-player", "add-task", "pet-house", "pet-food", "task", "pencil",
        "organ", "camera", "pet-block", "pet-fence", "pet-gate", "pet-tree", "pet-rock",
        "pet-shop-door", "grave", "portal", "portaldest", "pet-doorway", "ramp", "organ-key"};
    const std::vector<PetTypeRegistration> types = GetPetGameTypes();
    std::vector<std::string> names;
    for (const PetTypeRegistration& type : types)
        names.push_back(type.name);
    EXPECT_EQ(names, expected);
    ASSERT_EQ(types.size(), 21u);
    for (size_t i = 0; i < types.size(); ++i) {
        const PetTypeFactory factory = i < 5 ? PetTypeFactory::kLevelWorker
                                             : i < 20 ? PetTypeFactory::kGameObject : PetTypeFactory::kGuiElement;
        EXPECT_EQ(types[i].factory, factory) << types[i].name;
    }
}

// Whether the factory of the registration makes an object of its name.
bool IsRegistered(const PetTypeRegistration& type)
{
    switch (type.factory) {
    case PetTypeFactory::kLevelWorker:
        return static_cast<bool>(SharedPtr<LevelWorker>(Singleton<SingleLevelWorkerFactory>::Instance()->Create(type.name)));
    case PetTypeFactory::kGameObject:
        return static_cast<bool>(SharedPtr<GameObject>(Singleton<SingleGameObjectFactory>::Instance()->Create(type.name)));
    case PetTypeFactory::kGuiElement:
        return static_cast<bool>(SharedPtr<GuiElement>(Singleton<SingleGuiFactory>::Instance()->Create(type.name)));
    }
    return false;
}

TEST(PetGameTypesTest, EveryTypeWithItsClassIsRegisteredAndTheGameFlowTypesJoinThroughTheirCreators)
{
    FreshEngine engine;
    // Registering makes an object of each type, and some read their
    // configuration once for the whole run (a pencil's price): the game's
    // values, as the game registers with them, not an empty engine's.
    SetGameConfigDefaults();
    ASSERT_TRUE(RegisterPetGameTypes());
    for (const PetTypeRegistration& type : GetPetGameTypes())
        EXPECT_EQ(IsRegistered(type), type.hasClass) << type.name;
    // The zoo's own workers make what they are named for.
    EXPECT_NE(dynamic_cast<LevelWorkerAddPetPlayer*>(
                  SharedPtr<LevelWorker>(Singleton<SingleLevelWorkerFactory>::Instance()->Create("add-pet-player"))
                      .GetPtr()),
              nullptr);

    // A creator the game-flow layer installs registers its type in its slot.
    GameFlowTypeCreators creators;
    creators.task = []() -> GameObject* { return new TestGameObject(0, "task"); };
    SetGameFlowTypeCreators(creators);
    ASSERT_TRUE(RegisterPetGameTypes());
    const std::vector<PetTypeRegistration> types = GetPetGameTypes();
    EXPECT_EQ(types[5].name, "task");
    EXPECT_TRUE(types[5].hasClass);
    EXPECT_TRUE(IsRegistered(types[5]));

    SetGameFlowTypeCreators(GameFlowTypeCreators());
    Singleton<SingleGameObjectFactory>::Instance()->Add("task", nullptr);
    RegisterPetGameTypes();
}

}
}
