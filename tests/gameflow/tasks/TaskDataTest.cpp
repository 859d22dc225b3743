#include "gameflow/tasks/Task.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/leaves/BillBoard.h"
#include "scene/solids/SolidComponent.h"
#include "world/effects/ExplosionEffect.h"
#include "world/running/EngineRunningBase.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/food/PetFood.h"
#include "zoo/pencil/Pencil.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/tasks/TaskList.h"
#include "gameflow/tasks/Award.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "gameflow/tasks/TaskMessage.h"
#include "gameflow/tasks/TaskTrigger.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A herbivore that eats the food it is given within its own update, as the
// pets' eat behaviour does.
class Eater : public Veg {
public:
    void Update() override
    {
        Veg::Update();
        if (food) {
            Eat(food);
            food = nullptr;
        }
    }
    GameObject* food = nullptr;
};

// The task world with the build's data archive open, as the game reads it.
class TaskDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
    void TearDown() override
    {
        m_world.Engine()->ClearGameObjects();
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
    }

    // A task read from the data file; null when it does not load.
    static SharedPtr<Task> ReadData(const std::string& name, std::string* printed = nullptr)
    {
        SharedPtr<Task> task(new Task);
        bool isRead = false;
        const std::string out = Printed([&] {
            File file(true, File::kImplGlue);
            isRead = file.OpenRead(name) && task->Load(&file);
        });
        if (printed)
            *printed = out;
        return isRead ? task : SharedPtr<Task>();
    }

    TaskTestWorld m_world;
};

TEST_F(TaskDataTest, EveryTaskFileOfTheDataLoads)
{
    for (const char* name : {"pet-task-pet1.txt", "pet-task-pet2.txt", "pet-task-pet3.txt", "pet-task-pet4.txt",
                             "level0-welcome-task.txt", "level0-build-task.txt"}) {
        SCOPED_TRACE(name);
        std::string printed;
        EXPECT_TRUE(ReadData(name, &printed));
        EXPECT_EQ(printed, "");
    }
    // What the messages draw.
    const SharedPtr<SolidComponent> bubble = SolidComponent::LoadSolid("speech-bubble.bill");
    EXPECT_NE(dynamic_cast<BillBoard*>(bubble.GetPtr()), nullptr);
    ExplosionEffect hearts;
    EXPECT_TRUE(hearts.Load(TaskParticles::kEffectFile));
}

// The core loop: a hungry pet asks for one kind of fruit in a speech
// bubble; once it has eaten, hearts burst and the player earns 5 hearts.
TEST_F(TaskDataTest, TheGeneralPetTasksAskForOneFruitEachAndGiveFiveHearts)
{
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const SharedPtr<Task> task = ReadData("pet-task-pet" + std::to_string(i) + ".txt");
        ASSERT_TRUE(task);
        EXPECT_STREQ(task->GetStartTrigger()->GetTypeName(), "hungry");
        const auto* bubble = dynamic_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr());
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->GetFinder(), 1);
        EXPECT_EQ(bubble->GetArguments(), std::vector<std::string>{"fruit" + std::to_string(i) + ".comp"});
        EXPECT_NE(dynamic_cast<TaskParticles*>(task->GetEndMessage().GetPtr()), nullptr);
        EXPECT_STREQ(task->GetCompletionTrigger()->GetTypeName(), "eats");
        ASSERT_EQ(task->GetAwards().size(), 1u);
        const auto* hearts = dynamic_cast<AwardHearts*>(task->GetAwards()[0].GetPtr());
        ASSERT_NE(hearts, nullptr);
        EXPECT_EQ(hearts->GetHearts(), 5);
    }
}

// Pets (5000 to 5999) update before the tasks (30000 up) in the running
// state, so a task sees the meal in the very frame the pet eats: the only
// frame whose time since the last meal is 0.
TEST_F(TaskDataTest, APetTaskRunsTheCoreLoopInTheRunningState)
{
    Eater* pet = new Eater;
    pet->SetId(5000);
    pet->SetSpecies("rabbit");
    pet->SetStats(SharedPtr<PetStats>(new PetStats));
    pet->GetStats()->timeSinceLastMeal = 9.95f;
    SharedPtr<TaskList> list(new TaskList);
    list->Add("pet-task-pet2.txt");
    pet->SetTaskList(list);
    m_world.Add(pet);
    PetFood* fruit = new PetFood;
    fruit->SetId(6000);
    fruit->SetSolid(SolidComponent::LoadSolid("fruit2.comp"));
    m_world.Add(fruit);

    const SharedPtr<GameObject> made = CreatePetTask(pet);
    Task* task = dynamic_cast<Task*>(made.GetPtr());
    ASSERT_NE(task, nullptr);
    pet->SetTask(made);
    SharedPtr<EngineRunningBase> state(new EngineRunningBase);
    m_world.Engine()->RegisterEngineState("running", state.GetPtr());
    m_world.Engine()->ChangeState("running", 1);
    state->OnNewRoom();
    // Frames of 1/32 second.
    const auto frame = [&] {
        m_world.Step(0.03125f, {});
        state->Update();
        task->Draw();
    };
    // Hungry after 10 seconds without a meal.
    frame();
    EXPECT_EQ(task->GetState(), '/');
    frame();
    EXPECT_EQ(task->GetState(), '.');
    frame();
    EXPECT_EQ(pet->GetWanted(), "fruit2.comp");
    EXPECT_EQ(static_cast<TaskSpeechBubble*>(task->GetStartMessage().GetPtr())->GetTargetId(), 6000);
    pet->food = fruit;
    frame();
    EXPECT_EQ(task->GetState(), '-');
    EXPECT_EQ(pet->GetWanted(), "");
    EXPECT_FALSE(pet->GetTask());
    EXPECT_NE(static_cast<TaskParticles*>(task->GetEndMessage().GetPtr())->GetHearts(), nullptr);
    EXPECT_EQ(m_world.info->TakePendingHearts(100), 5);
    ASSERT_EQ(m_world.info->GetTaskHistory().GetSize(), 1);
    EXPECT_EQ(m_world.info->GetTaskHistory().GetEntry(0).setterId, 5000);
}

// The level's own tasks, as the task-adding worker makes them: the welcome
// (29001) and, once it is done, the note on building (29002).
TEST_F(TaskDataTest, TheLevelsTasksWelcomeThePlayerAndActivateWhatTheZooHolds)
{
    const struct {
        const char* file;
        int id;
    } kTasks[] = {{"level0-welcome-task.txt", 29001}, {"level0-build-task.txt", 29002}};
    std::vector<GameObject*> tasks;
    for (const auto& t : kTasks) {
        const SharedPtr<Task> task = ReadData(t.file);
        ASSERT_TRUE(task);
        task->SetId(t.id);
        task->SetState(Task::kStateWaiting);
        tasks.push_back(m_world.Add(task.GetPtr()));
    }
    for (int i = 0; i < 4; ++i)
        m_world.Frame(0.1f, tasks);
    for (GameObject* task : tasks)
        EXPECT_EQ(task->GetState(), '-');
    const std::vector<std::string>& shown = m_world.GetTutorial()->GetShownTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Welcome to your very own zoo!", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("You can build your zoo as you like!", 0), 0u) << shown[1];
    EXPECT_EQ(PetTakeable::GetActivatedTypes(),
              (std::set<std::string>{"block-crate.comp", "block-stone.comp", "gate.comp", "pencil", "pet",
                                     "pet-fence", "pet-food", "ramp.comp", "rock.comp"}));
}

// Every kind of takeable the first zoo holds, drawn with the solid the
// level gives it, may be moved once the level's two tasks are done, and
// none before: the awards name what the real classes answer.
TEST_F(TaskDataTest, TheLevelsTasksActivateEveryTakeableOfTheFirstZoo)
{
    const struct {
        const char* what;
        PetTakeable* object;
        const char* solid;
    } kKinds[] = {
        {"crate", new PetBlock, "block-crate.comp"},
        {"stone block", new PetBlock, "block-stone.comp"},
        {"ramp", new Ramp, "ramp.comp"},
        {"fence", new PetFence, "fence.comp"},
        {"gate", new PetGate, "gate.comp"},
        {"rock", new PetRock, "rock.comp"},
        {"pencil", new Pencil, ""},
        {"fruit", new PetFood, "fruit2.comp"},
        {"pet", new Veg, ""},
    };
    int id = 200;
    for (const auto& k : kKinds) {
        k.object->SetId(++id);
        if (*k.solid) {
            auto* comp = dynamic_cast<PetTakeableComp*>(k.object);
            ASSERT_NE(comp, nullptr) << k.what;
            comp->SetSolid(SolidComponent::LoadSolid(k.solid));
            ASSERT_TRUE(comp->GetSolid()) << k.what;
        }
        m_world.Add(k.object);
        EXPECT_FALSE(PetTakeable::IsTypeActivated(k.object->GetActivationType())) << k.what;
    }
    std::vector<GameObject*> tasks;
    for (const char* file : {"level0-welcome-task.txt", "level0-build-task.txt"}) {
        const SharedPtr<Task> task = ReadData(file);
        ASSERT_TRUE(task) << file;
        task->SetId(29001 + static_cast<int>(tasks.size()));
        task->SetState(Task::kStateWaiting);
        tasks.push_back(m_world.Add(task.GetPtr()));
    }
    for (int i = 0; i < 4; ++i)
        m_world.Frame(0.1f, tasks);
    for (const auto& k : kKinds)
        EXPECT_TRUE(PetTakeable::IsTypeActivated(k.object->GetActivationType()))
            << k.what << " answers " << k.object->GetActivationType();
}

}
}
