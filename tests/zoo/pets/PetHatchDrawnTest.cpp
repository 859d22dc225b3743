// A pet drawn for real on a hidden window, in the first level of the
// shipped data: an egg dropped from the keeper's hands lands on the zoo
// ground, hatches into a pet drawn from its six part meshes, and grows as
// it eats; the pixels of the pet are counted against the same frame
// without it, and the frames are written into the build folder.
#include "zoo/pets/Pet.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "scene/characters/Character.h"
#include "world/levels/Level.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/registration/PetGameTypes.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/InertShopDoor.h"
#include "tests/zoo/InertTasks.h"
#include "tests/zoo/ZooDrawnTest.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;
// Clear of the ids of the level's own pets, 5000 to 5003.
constexpr int kEggId = 5010;
// Off the camera's view, where the keeper stands while the pet is counted.
const VertexBase kKeeperAway(20, 0, -20);

class PetHatchDrawn : public ZooDrawnTest {
protected:
    PetHatchDrawn() : ZooDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        UseConfigGravity();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        // The zoo's types the level holds.
        RegisterPetGameTypes();
        // Seen from above and in front of the middle of the ground.
        std::unique_ptr<DemoViewState> state(new DemoViewState);
        state->Look(VertexBase(0, 4, 7), VertexBase(0, 0, 0));
        ASSERT_NO_FATAL_FAILURE(StartZooLevel(std::move(state)));

        // The keeper of the level's characters worker gives way to the
        // zookeeper, at the middle of the ground.
        Engine()->EraseGameObject(PetPlayer::kPlayerId);
        PetPlayer* keeper = new PetPlayer;
        keeper->AddCharacter(Mesh("keeper"));
        AddKeeper(keeper, VertexBase(0, 0.5f, 0));
        PetTakeable::ActivateType("pet");
    }
    void TearDown() override
    {
        ReleaseZooLevel();
        Singleton<SingleGameObjectFactory>::Instance()->Add("portal", nullptr);
        Singleton<SingleGameObjectFactory>::Instance()->Add("portaldest", nullptr);
        CloseDemoData();
        ResetZooSingletons();
    }

    // A rabbit's egg: stage 0 the egg mesh, stage 1 the six rabbit parts.
    Pet* AddEgg()
    {
        Pet* egg = nullptr;
        Printed([&] { egg = new Veg; });
        egg->SetId(kEggId);
        egg->SetRoomId(0);
        egg->SetSpecies("rabbit");
        egg->SetStats(SharedPtr<PetStats>(new PetStats));
        SharedPtr<PetStage> shell(new PetStage("egg"));
        shell->AddMesh(Mesh("kn-egg1"));
        egg->AddStage(shell);
        SharedPtr<PetStage> grown(new PetStage("rabbit"));
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
            grown->AddMesh(Mesh(std::string("rabbit-") + part));
        egg->AddStage(grown);
        egg->SetStage(0);
        egg->SetOrientation(*m_keeper->GetOrientation());
        m_level->AddGameObject(SharedPtr<GameObject>(egg));
        return egg;
    }

    // The pixels that the pet changes: the frame with it against the frame
    // with it hidden. The frame with the pet goes into the build folder.
    int PetPixels(Pet* pet, const std::string& pictureName)
    {
        const std::vector<unsigned char> with = DrawFrame(pictureName);
        const int state = pet->GetState();
        pet->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        pet->SetState(state);
        return int(ChangedPixels(with, without, kWidth).size());
    }

    InertTasks m_tasks;
    InertShopDoors m_shopDoors;
};

TEST_F(PetHatchDrawn, AnEggDroppedOnTheGroundHatchesIntoAPetThatGrowsAsItEats)
{
    // The keeper lands on the ground.
    RunFrames(96);
    ASSERT_FALSE(m_keeper->IsFalling());
    EXPECT_NEAR(m_keeper->GetOrientation()->GetY(), 0, 1e-3);

    Pet* egg = AddEgg();
    m_keeper->SetCarried(egg);
    RunFrames(4);
    EXPECT_NEAR(egg->GetOrientation()->GetY(), 2, 1e-3);
    m_keeper->DropCarried();
    EXPECT_EQ(egg->GetState(), PetTakeable::kStateDropped);
    // It lands in a few frames, well inside the state of being just
    // dropped, and hatches.
    int framesToLand = 0;
    for (; framesToLand < 32 && egg->IsEgg(); ++framesToLand)
        RunFrames(1);
    EXPECT_LT(framesToLand, 16);
    ASSERT_FALSE(egg->IsEgg());
    EXPECT_EQ(egg->GetStage(), 1);
    EXPECT_FLOAT_EQ(egg->GetSize(), 0.5f);
    EXPECT_EQ(m_info->GetStat(kStatEggsHatched), 1);
    ASSERT_EQ(egg->GetCharacters().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(egg->GetCharacters()[i]->GetName().rfind("rabbit-", 0), 0u);

    // The hatched pet comes to rest on the ground, in view.
    RunFrames(96);
    EXPECT_FALSE(egg->IsFalling());
    EXPECT_NEAR(egg->GetOrientation()->GetY(), 0, 1e-3);
    PlaceKeeper(kKeeperAway);
    RunFrames(2);
    EXPECT_TRUE(egg->IsSeen());
    const int small = PetPixels(egg, "zoo-pet-hatched.png");
    // A rabbit half grown covers some hundreds of pixels from here.
    EXPECT_GT(small, 300);

    for (int meal = 0; meal < 7; ++meal) {
        TestTakeable* food = new TestTakeable(100 + meal, nullptr);
        food->ClearCharacters();
        food->SetRoomId(0);
        SharedPtr<GameObject> held(food);
        egg->Eat(food);
    }
    EXPECT_EQ(egg->GetSize(), 1.2f);
    RunFrames(2);
    const int grown = PetPixels(egg, "zoo-pet-grown.png");
    // 2.4 times the size: more than four times the area, say at least three.
    EXPECT_GT(grown, 3 * small);
}

}
}
