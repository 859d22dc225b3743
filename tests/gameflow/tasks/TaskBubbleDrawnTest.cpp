// The core loop drawn for real on a hidden window, in the first level of
// the shipped data: a hungry rabbit asks for a yellow pear ("fruit2.comp")
// with a speech bubble over its head, turning a small model of the pear;
// once it has eaten, hearts burst over it. The frames go into the build
// folder, and the pixels the bubble and the hearts change are counted.
#include "gameflow/tasks/Task.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "scene/characters/Character.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/Level.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/tasks/TaskList.h"
#include "gameflow/progression/GameProgression.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooDrawnTest.h"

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

// A herbivore that eats the food it is given within its own update, as the
// pets' eat behaviour does. It keeps the place and heading it was given:
// left to itself it forages, and its random walk would carry the bubble
// anywhere in the picture.
class Eater : public Veg {
public:
    void Update() override
    {
        const Orientation placed = *GetOrientation();
        Veg::Update();
        SetOrientation(placed);
        if (food) {
            Eat(food);
            food = nullptr;
        }
    }
    GameObject* food = nullptr;
};

class TaskBubbleDrawn : public ZooDrawnTest {
protected:
    TaskBubbleDrawn() : ZooDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        Singleton<GameProgression>::Destroy();
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        UseConfigGravity();
        // The size of the model in the bubble, as the shipped "game.cfg" sets it.
        Engine()->SetConfigValue("speech-bubble-scale", "0.2");
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        // The fonts of the organ's keys, which the first zoo's last task
        // brings.
        ASSERT_TRUE(LoadDataFonts());
        // Looking at the rabbit from in front and a little above.
        std::unique_ptr<DemoViewState> state(new DemoViewState);
        state->Look(VertexBase(0, 2.5f, 6), VertexBase(0, 1.2f, 0));
        ASSERT_NO_FATAL_FAILURE(StartZooLevel(std::move(state)));
        // Only what the test places, and the keeper beside the camera.
        Engine()->ClearGameObjects();
        AddKeeper(new PetPlayer, VertexBase(0, 0, 5));
    }
    void TearDown() override
    {
        ReleaseZooLevel();
        Singleton<GameProgression>::Destroy();
        ReleaseZooOverlay();
        CloseDemoData();
        ResetZooSingletons();
    }

    // A grown rabbit at the middle of the ground, facing the camera.
    Eater* AddRabbit()
    {
        Eater* pet = nullptr;
        Printed([&] { pet = new Eater; });
        pet->SetId(5000);
        pet->SetRoomId(0);
        pet->SetSpecies("rabbit");
        pet->SetStats(SharedPtr<PetStats>(new PetStats));
        pet->AddStage(SharedPtr<PetStage>(new PetStage("egg")));
        SharedPtr<PetStage> grown(new PetStage("rabbit"));
        for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
            grown->AddMesh(Mesh(std::string("rabbit-") + part));
        pet->AddStage(grown);
        pet->SetStage(1);
        pet->SetSize(1.0f);
        Orientation at;
        at.SetVertex(VertexBase(0, 0, -0.5f));
        pet->SetOrientation(at);
        m_level->AddGameObject(SharedPtr<GameObject>(pet));
        return pet;
    }

    // The pixels the task's message changes, and how many of them lie in
    // the upper half of the window (rows counted from the bottom). The frame
    // with the message goes into the build folder.
    int MessagePixels(Task* task, const std::string& pictureName, int* upper)
    {
        const std::vector<unsigned char> with = DrawFrame(pictureName);
        const int state = task->GetState();
        task->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        task->SetState(state);
        const std::vector<FramePixel> changed = ChangedPixels(with, without, kWidth);
        *upper = 0;
        for (const FramePixel& pixel : changed) {
            if (pixel.y >= kHeight / 2)
                ++*upper;
        }
        return int(changed.size());
    }
};

TEST_F(TaskBubbleDrawn, AHungryPetAsksForAFruitAndHeartsBurstOnceItHasEaten)
{
    Eater* rabbit = AddRabbit();
    SharedPtr<TaskList> list(new TaskList);
    list->Add("pet-task-pet2.txt");
    rabbit->SetTaskList(list);
    PetFood* pear = new PetFood;
    pear->SetId(6000);
    pear->SetRoomId(0);
    pear->SetSolid(SolidComponent::LoadSolid("fruit2.comp"));
    Orientation lying;
    lying.SetVertex(VertexBase(2.5f, 0, 1));
    pear->SetOrientation(lying);
    m_level->AddGameObject(SharedPtr<GameObject>(pear));
    const SharedPtr<GameObject> made = CreatePetTask(rabbit);
    Task* task = dynamic_cast<Task*>(made.GetPtr());
    ASSERT_NE(task, nullptr);
    rabbit->SetTask(made);

    // Everything settles, then the rabbit has gone hungry.
    RunFrames(64);
    EXPECT_EQ(task->GetState(), '/');
    rabbit->GetStats()->timeSinceLastMeal = 10.5f;
    RunFrames(48);
    ASSERT_EQ(task->GetState(), '.');
    EXPECT_EQ(rabbit->GetWanted(), "fruit2.comp");
    int upper = 0;
    const int bubble = MessagePixels(task, "zoo-task-bubble.png", &upper);
    // The bubble stands over the rabbit's head: thousands of pixels, nearly
    // all in the upper half of the window.
    EXPECT_GT(bubble, 2000);
    EXPECT_GT(upper, bubble * 9 / 10);

    rabbit->food = pear;
    RunFrames(1);
    ASSERT_EQ(task->GetState(), '-');
    RunFrames(6);
    const int hearts = MessagePixels(task, "zoo-task-hearts.png", &upper);
    EXPECT_GT(hearts, 50);
    EXPECT_EQ(m_info->TakePendingHearts(100), 5);
}

}
}
