#include "gameflow/progression/GameProgression.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "gameflow/states/EsPetMain.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovu {
namespace {

// The eggs asked for, and the test world they are laid in; an egg laid is a
// herbivore in room 0 with the next id from 5900.
std::vector<int> s_eggs;
TaskTestWorld* s_world = nullptr;
bool s_isEggLaid = true;

int LayEgg(Pet* parent)
{
    const int id = 5900 + static_cast<int>(s_eggs.size());
    s_eggs.push_back(parent ? parent->GetId() : -1);
    if (s_isEggLaid)
        s_world->AddPet(id);
    return s_isEggLaid ? id : 0;
}

class GameProgressionTest : public testing::Test {
protected:
    GameProgressionTest()
    {
        s_eggs.clear();
        s_world = &m_world;
        s_isEggLaid = true;
        progression()->SetEggMaker(&LayEgg);
    }
    ~GameProgressionTest() override { s_world = nullptr; }

    static GameProgression* progression() { return Singleton<GameProgression>::Instance(); }

    // Updates of dt seconds of engine time each.
    void Run(int updates, float dt)
    {
        for (int i = 0; i < updates; ++i) {
            m_world.Step(dt, {});
            progression()->Update();
        }
    }

    TaskTestWorld m_world;
};

TEST_F(GameProgressionTest, TheFirstUpdateCountsAtOnce)
{
    m_world.AddPet(5000);
    m_world.AddPet(5001);
    m_world.AddPet(5002, 0, 0, 0, true);
    EXPECT_EQ(progression()->GetNumPets(), 0);
    m_world.Step(0, {});
    progression()->Update();
    EXPECT_EQ(progression()->GetNumPets(), 3);
    EXPECT_EQ(progression()->GetNumCarnivores(), 1);
    EXPECT_TRUE(s_eggs.empty());
    // The zoo's lay-egg decision reads the same count.
    EXPECT_EQ(GetProgressionPetCount(), 3);
}

TEST_F(GameProgressionTest, AnEmptyRoomGetsOneEggAndNoMore)
{
    Run(1, 0);
    EXPECT_EQ(s_eggs, (std::vector<int>{-1}));
    EXPECT_EQ(progression()->GetNumPets(), 0);
    // The next count comes after 5 seconds of updates (frames of 1/32
    // second) and sees the egg.
    Run(159, 0.03125f);
    EXPECT_EQ(progression()->GetNumPets(), 0);
    Run(1, 0.03125f);
    EXPECT_EQ(progression()->GetNumPets(), 1);
    Run(1000, 0.03125f);
    EXPECT_EQ(s_eggs, (std::vector<int>{-1}));
}

TEST_F(GameProgressionTest, ARoomOfCarnivoresGetsAnEggEveryFiveSeconds)
{
    m_world.AddPet(5000, 0, 0, 0, true);
    // The eggs are asked for but none comes (the room stays carnivores only).
    s_isEggLaid = false;
    Run(1, 0);
    EXPECT_EQ(s_eggs.size(), 1u);
    Run(159, 0.03125f);
    EXPECT_EQ(s_eggs.size(), 1u);
    Run(1, 0.03125f);
    EXPECT_EQ(s_eggs.size(), 2u);
    Run(320, 0.03125f);
    EXPECT_EQ(s_eggs.size(), 4u);
    EXPECT_EQ(progression()->GetNumPets(), 1);
    EXPECT_EQ(progression()->GetNumCarnivores(), 1);
}

TEST_F(GameProgressionTest, HiddenDyingAndOtherRoomsPetsAreNotCounted)
{
    m_world.AddPet(5000)->SetState(2);
    m_world.AddPet(5001)->SetState(9);
    Pet* elsewhere = new Veg;
    elsewhere->SetId(5003);
    elsewhere->SetRoomId(1);
    m_world.level->AddGameObject(SharedPtr<GameObject>(elsewhere));
    Run(1, 0);
    EXPECT_EQ(progression()->GetNumPets(), 0);
    EXPECT_EQ(s_eggs.size(), 1u);
}

TEST_F(GameProgressionTest, MorePetsThanTheMinimumWithAHerbivoreGetNoEgg)
{
    m_world.AddPet(5000, 0, 0, 0, true);
    m_world.AddPet(5001);
    Run(1000, 0.03125f);
    EXPECT_TRUE(s_eggs.empty());
    EXPECT_EQ(progression()->GetNumPets(), 2);
}

// The running zoo with the build's data archive: fonts and characters
// loaded as the start-up leaves them, the zoo-play state registered as
// "pet-main", its zoo's singletons and the activated types made new before
// and after.
class GameProgressionInPlay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ReleaseZooOverlay();
        ResetZooPlay();
        SetGameConfigDefaults();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        s_eggs.clear();
        s_world = nullptr;
        s_isEggLaid = false;
        Singleton<GameProgression>::Instance()->SetEggMaker(&LayEgg);
        m_engine->RegisterEngineState("pet-main", m_state = new EsPetMain);
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ReleaseZooOverlay();
        ResetZooPlay();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    FreshEngine m_engine;
    EsPetMain* m_state = nullptr;
};

// The zoo-play state counts once a frame of play: its first update counts
// the pets of the room being played. The first zoo's room 0 holds four
// eggs (5000 to 5003, the last a dinosaur's); with a rabbit added there are
// five pets, one of them a carnivore, so no egg is asked for.
TEST_F(GameProgressionInPlay, TheZooPlayStateUpdatesItEveryFrame)
{
    bool isLoaded = false;
    bool isStarted = false;
    Printed([&] {
        isLoaded = m_state->Load();
        isStarted = StartNewZoo([] { AdvanceEngineTime(0.03); });
    });
    ASSERT_TRUE(isLoaded);
    ASSERT_TRUE(isStarted);
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetRoomId(), 0);
    Pet* pet = new Veg;
    pet->SetId(5999);
    pet->SetRoomId(0);
    level->AddGameObject(SharedPtr<GameObject>(pet));
    EXPECT_EQ(Singleton<GameProgression>::Instance()->GetNumPets(), 0);
    Printed([&] {
        AdvanceEngineTime(0.03);
        m_engine->Update();
    });
    // The first room's rabbit, cat and dog eggs and the pet added here; the
    // dinosaur waits in the meadow, another room.
    EXPECT_EQ(Singleton<GameProgression>::Instance()->GetNumPets(), 4);
    EXPECT_EQ(Singleton<GameProgression>::Instance()->GetNumCarnivores(), 0);
    EXPECT_TRUE(s_eggs.empty());
}

}
}
