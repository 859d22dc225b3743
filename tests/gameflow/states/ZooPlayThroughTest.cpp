// A play-through of the running zoo drawn for real on a hidden window, as
// the program's frames run it (the engine's draw, then its update): from a
// new game in "level0.tovu2" the welcome is closed, the keeper picks up an
// egg of the level and drops it, and it hatches; the pet asks for a fruit
// in a speech bubble, the keeper shakes it down from its tree, carries it to
// the pet, and the pet eats it and grows; then the game is quit, and a
// restarted game holds the grown pet and the 5 hearts its task gave. The keeper is put beside what he goes to (the walk to a
// click is the keeper test's) and acts with the action key, which also
// turns the tutorial box's pages. A picture of each step goes into the
// build folder as "playthrough-N-step.png".
#include "gameflow/states/EsPetMain.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "gameflow/tasks/Task.h"
#include "gameflow/tasks/TaskMessage.h"

#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "foundation/files/File.h"
#include "foundation/math/Orientation.h"
#include "gui/players/PlayerNames.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/text/FontManager.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;

class ZooPlayThrough : public DrawnDemoTest {
protected:
    ZooPlayThrough() : DrawnDemoTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ResetZoo();
        UseConfigGravity();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        // The shadows' texture, as the start-up loading makes it.
        ASSERT_TRUE(BasicShadow::Init());
        m_engine->RegisterEngineState("other", new RecordingState(&m_log, "other"));
        m_isFrameOutputHidden = true;
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ForgetShadowTextures();
        // The overlay's pictures before the textures they point to.
        ReleaseZooOverlay();
        ResetZoo();
        CloseDemoData();
    }
    static void ResetZoo()
    {
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        Singleton<Hud>::Destroy();
        Singleton<Tutorial>::Destroy();
        Singleton<PlayerNames>::Destroy();
        PetTakeable::ClearActivatedTypes();
        Pet::ResetCounters();
        // The first pet asks for the red apple, whose tree stands in room 0,
        // whatever the tests before made the pets ask.
        ResetGeneralPetTaskTurn();
    }

    // A new zoo-play state loaded, as a program start does, and player
    // "name1" chosen for a game, which the start screen begins and hands
    // over to the zoo; what that printed.
    std::string StartProgram()
    {
        m_state = new EsPetMain;
        m_engine->RegisterEngineState("pet-main", m_state);
        return Printed([&] {
            EXPECT_TRUE(m_state->Load());
            EXPECT_TRUE(StartNewZoo([this] { AdvanceTime(); }));
        });
    }

    // Frames until the condition holds, at most the count; whether it held.
    bool RunFramesUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            RunFrames(1);
        return condition();
    }

    // The frame drawn once more, into the build folder.
    void Picture(const std::string& step)
    {
        m_engine->Draw();
        const std::string name = "playthrough-" + std::to_string(++m_pictures) + "-" + step + ".png";
        EXPECT_TRUE(SavePicture(Screenshot(), name)) << DemoBuildDir() << "/" << name;
    }

    // A little above the ground, the given distance from the object on
    // the side of the middle of the zoo: never in the walls round it.
    void PutKeeperBeside(GameObject* object, float offset = 1.1f)
    {
        const VertexBase from = object->GetPosition();
        const float away = std::hypot(from.x, from.z);
        VertexBase step(offset, 0.5f, 0);
        if (away > 0.01f)
            step = VertexBase(-from.x / away * offset, 0.5f, -from.z / away * offset);
        Orientation at;
        at.SetVertex(from + step);
        GetPetPlayer()->SetOrientation(at);
        Land();
    }
    // A frame for the keeper to start falling and what he carries to follow
    // him, then frames until he stands: nothing is let go in mid-air.
    void Land()
    {
        RunFrames(1);
        EXPECT_TRUE(RunFramesUntil(60, [&] { return !GetPetPlayer()->IsFalling(); }));
    }

    // Beside the fruit hanging on its tree, on the ground below it, near
    // enough for the keeper's sphere (0.4 round a point 0.9 up) to touch
    // the fruit's (about 0.42 round a point 1.3 up) whatever its kind: a
    // step of half a unit each way falls just short for some.
    void PutKeeperUnder(GameObject* fruit)
    {
        Orientation at;
        const VertexBase above = fruit->GetPosition();
        at.SetVertex(VertexBase(above.x + 0.3f, 0.5f, above.z + 0.3f));
        GetPetPlayer()->SetOrientation(at);
        Land();
    }

    // The action key while the tutorial box shows turns its pages, as a
    // player waiting for each page to type itself in does (half a second at
    // most, then a press shows the rest), until the box (and whatever waited
    // behind its message) is closed; whether it is. Once it closes, half a
    // second shows whether another note follows.
    bool CloseTutorialBox()
    {
        Tutorial* tutorial = Singleton<Tutorial>::Instance();
        for (int press = 0; press < 40 && tutorial->IsVisible(); ++press) {
            m_engine->OnButton1(true);
            m_engine->OnButton1(false);
            RunFrames(1);
            RunFramesUntil(15, [&] { return tutorial->IsVisible() && IsTutorialPageTyped(*tutorial); });
        }
        return !tutorial->IsVisible();
    }

    void PressAction()
    {
        m_engine->OnButton1(true);
        m_engine->OnButton1(false);
        RunFrames(1);
    }

    // The first object of room 0 that the test wants.
    template <class T>
    T* Find(const std::function<bool(T&)>& wanted)
    {
        for (const auto& entry : m_engine->GetGameObjects()) {
            T* object = dynamic_cast<T*>(entry.second.GetPtr());
            if (object && object->GetRoomId() == 0 && wanted(*object))
                return object;
        }
        return nullptr;
    }

    EsPetMain* m_state = nullptr;
    std::vector<std::string> m_log;
    int m_pictures = 0;
};

TEST_F(ZooPlayThrough, FromANewZooToAGrownPetThatIsStillThereAfterARestart)
{
    EXPECT_NE(StartProgram().find("Playing level0.tovu2.\n"), std::string::npos);
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    RunFrames(60);
    // The welcome shows; once it is closed the eggs and the fruit may be
    // picked up.
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_TRUE(tutorial->IsVisible());
    Picture("new-zoo");
    ASSERT_TRUE(CloseTutorialBox());
    EXPECT_TRUE(PetTakeable::IsTypeActivated("pet"));
    EXPECT_TRUE(PetTakeable::IsTypeActivated("pet-food"));

    // An egg of the level (not the dinosaur's), picked up and dropped,
    // hatches.
    Pet* egg = Find<Pet>([](Pet& pet) { return pet.IsEgg() && !pet.IsCarnivore(); });
    ASSERT_NE(egg, nullptr);
    const int petId = egg->GetId();
    PutKeeperBeside(egg);
    ASSERT_TRUE(RunFramesUntil(60, [&] { return keeper->GetObjectAtHand() == egg; }));
    // The hint about eggs comes first.
    ASSERT_TRUE(CloseTutorialBox());
    PressAction();
    ASSERT_EQ(keeper->GetCarried(), egg);
    Picture("carrying-egg");
    PressAction();
    EXPECT_EQ(keeper->GetCarried(), nullptr);
    ASSERT_TRUE(RunFramesUntil(300, [&] { return !egg->IsEgg(); }));
    Picture("hatched");
    ASSERT_TRUE(CloseTutorialBox());

    // Ten seconds after hatching, with the keeper near, the pet sets a task:
    // it asks for a kind of fruit. The keeper stays beside it meanwhile.
    Pet* pet = dynamic_cast<Pet*>(m_engine->GetGameObject(petId).GetPtr());
    ASSERT_EQ(pet, egg);
    const float sizeBefore = pet->GetSize();
    for (int second = 0; second < 30 && pet->GetWanted().empty(); ++second) {
        PutKeeperBeside(pet);
        RunFramesUntil(30, [&] { return !pet->GetWanted().empty(); });
    }
    const std::string wanted = pet->GetWanted();
    ASSERT_FALSE(wanted.empty());
    // Its task asks in a speech bubble over the pet.
    Task* task = Find<Task>([&](Task& candidate) { return candidate.GetSetterId() == petId; });
    ASSERT_NE(task, nullptr);
    EXPECT_NE(dynamic_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr()), nullptr);
    Picture("pet-asks");
    ASSERT_TRUE(CloseTutorialBox());

    // The keeper's action at a fruit of that kind on its tree shakes it
    // down: it falls a moment later.
    PetFood* fruit = Find<PetFood>([&](PetFood& food) {
        return food.GetState() == PetFood::kStateOnTree && food.GetFoodType() == wanted;
    });
    ASSERT_NE(fruit, nullptr) << wanted;
    PutKeeperUnder(fruit);
    ASSERT_TRUE(RunFramesUntil(60, [&] { return keeper->GetObjectAtHand() == fruit; }));
    ASSERT_TRUE(CloseTutorialBox());
    PressAction();
    EXPECT_TRUE(RunFramesUntil(90, [&] { return fruit->GetState() == 0 && !fruit->IsFalling(); }));
    Picture("tree-shaken");

    // Carried to the pet and put down there, the fruit is eaten, and the
    // pet grows.
    PutKeeperBeside(fruit);
    ASSERT_TRUE(RunFramesUntil(60, [&] { return keeper->GetObjectAtHand() == fruit; }));
    ASSERT_TRUE(CloseTutorialBox());
    PressAction();
    ASSERT_EQ(keeper->GetCarried(), fruit);
    // Put down a step away, so that it lands on the grass, not on the pet.
    PutKeeperBeside(pet, 2.0f);
    ASSERT_TRUE(CloseTutorialBox());
    PressAction();
    EXPECT_EQ(keeper->GetCarried(), nullptr);
    Picture("fruit-for-the-pet");
    ASSERT_TRUE(RunFramesUntil(900, [&] { return pet->GetSize() > sizeBefore; }));
    const float grownSize = pet->GetSize();
    Picture("pet-grown");

    // Quit, and the next start plays the saved zoo on.
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(info, nullptr);
    Printed([&] { m_engine->GetCurrentState()->OnQuit(); });
    EXPECT_TRUE(std::filesystem::exists(info->GetZooFileName()));
    EXPECT_TRUE(std::filesystem::exists(info->GetProgressFileName()));
    const std::string zoo = info->GetZooFileName();
    m_engine->ChangeState("other", 1);
    m_engine->ClearGameObjects();
    Singleton<LevelServeOnFly>::Destroy();
    EXPECT_NE(StartProgram().find("Playing " + zoo + ".\n"), std::string::npos);
    RunFrames(30);
    Picture("restarted");
    Pet* again = dynamic_cast<Pet*>(m_engine->GetGameObject(petId).GetPtr());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsEgg());
    EXPECT_FLOAT_EQ(again->GetSize(), grownSize);
    // The pet's task, done when it ate, gave the player 5 hearts: the
    // progress record read back from its file holds them.
    PetPlayerInfo* restored = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHearts(), 5);
}

}
}
