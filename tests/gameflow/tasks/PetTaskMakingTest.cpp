/*
 * Checks how CreatePetTask turns a pet into a waiting task: which file it picks, which id, room
 * and setter the task gets, and when it makes none. The fixture writes task files that differ in
 * the radius of their sphere, so the radius of a finished task tells which file it came from.
 * TasksOf collects these radii for a row of pets and removes each task again. The turn through the
 * general files is shared by all pets and outlives a test, whereas a pet with a list follows that
 * list.
 */
#include "gameflow/tasks/PetTaskMaking.h"

#include "zoo/pets/Pet.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/tasks/TaskList.h"
#include "gameflow/tasks/Task.h"
#include "gameflow/tasks/TaskTrigger.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Task files in the data folder, told apart by their sphere's radius: the
// general pet task files 1 to 4 and the files "a", "b" and "c" of 11 to 13.
class PetTaskMakingTest : public testing::Test {
protected:
    PetTaskMakingTest()
    {
        // The radius equals the number in the file name, so radius 3 means pet-task-pet3.txt.
        for (int i = 1; i <= 4; ++i)
            WriteTask("pet-task-pet" + std::to_string(i) + ".txt", i);
        WriteTask("a.txt", 11);
        WriteTask("b.txt", 12);
        WriteTask("c.txt", 13);
        // Breaks off after the trigger's word, so the file opens but does not load.
        m_world.Write("broken.txt", "// File version\n11\n\n0\n0\n0\n1\nnever\n");
    }

    void WriteTask(const std::string& name, int radius)
    {
        // The radius is written with six decimals: 11 becomes "11.000000".
        m_world.Write(name, "// File version\n11\n\n0\n0\n0\n" + std::to_string(radius) +
                                ".000000\nhungry\n3\n2\neats\n1\nhearts\n5\n");
    }

    // The radii of the tasks the pets set one after the other, each task
    // taken off the pet again; 0 for a pet that set none.
    std::vector<int> TasksOf(const std::vector<Pet*>& pets)
    {
        std::vector<int> radii;
        // A pet may stand in the row more than once and is then asked for a task each time.
        for (Pet* pet : pets) {
            const SharedPtr<GameObject> task = CreatePetTask(pet);
            // The radii written above are whole numbers, so the cast to int loses nothing. 0 is
            // free to mean no task, as no file uses it.
            radii.push_back(task ? int(static_cast<Task*>(task.GetPtr())->GetSphere().GetRadius()) : 0);
            // Frees the id for the next task. The local pointer keeps the object alive until the
            // end of this round.
            if (task)
                m_world.Engine()->EraseGameObject(task->GetId());
        }
        return radii;
    }

    TaskTestWorld m_world;
};

TEST_F(PetTaskMakingTest, TheTaskWaitsInThePetsRoomWithThePetAsSetter)
{
    Pet* pet = m_world.AddPet(5000);
    // Set before the task is made, since the task takes its room from the pet.
    pet->SetRoomId(1);
    const SharedPtr<GameObject> made = CreatePetTask(pet);
    Task* task = dynamic_cast<Task*>(made.GetPtr());
    ASSERT_NE(task, nullptr);
    // The lowest id of the range, as nothing else in this world has it.
    EXPECT_EQ(task->GetId(), 30000);
    EXPECT_EQ(task->GetState(), '/');
    EXPECT_EQ(task->GetSetterId(), 5000);
    // The setter's id has to reach the trigger as well as the task.
    EXPECT_EQ(task->GetCompletionTrigger()->GetSetterId(), 5000);
    EXPECT_EQ(task->GetRoomId(), 1);
    EXPECT_EQ(task->GetLevel(), m_world.level.GetPtr());
    EXPECT_EQ(m_world.Engine()->GetGameObject(30000).GetPtr(), task);
    EXPECT_EQ(m_world.Engine()->GetGameObjectsInRoom(0, 1).count(30000), 1u);
    // The pet records it itself (its set-task behaviour does).
    EXPECT_FALSE(pet->GetTask());
}

TEST_F(PetTaskMakingTest, TaskIdsComeFrom30000To39999)
{
    // With 30000 and 30002 in use, the first task fills the gap at 30001 and the next goes past
    // 30002 to 30003. The tasks stay in the engine here, so each keeps its id taken.
    m_world.Add(new TestGameObject(30000));
    m_world.Add(new TestGameObject(30002));
    Pet* pet = m_world.AddPet(5000);
    const std::vector<int> expected = {30001, 30003, 30004};
    for (int id : expected) {
        const SharedPtr<GameObject> task = CreatePetTask(pet);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetId(), id);
    }
}

// With every id taken the task would get id 0 and replace whatever has it.
TEST_F(PetTaskMakingTest, AFullIdRangeMakesNoTask)
{
    // Both ends are included, so all 10000 ids of the range are in use.
    for (int id = 30000; id <= 39999; ++id)
        m_world.Engine()->AddGameObject(0, 5, SharedPtr<GameObject>(new TestGameObject(id)));
    // Sits at id 0 to show that a failed search for an id does not replace it. The check below
    // compares pointers, so a different object with the same id would not pass.
    TestGameObject* zero = m_world.Add(new TestGameObject(0));
    Pet* pet = m_world.AddPet(5000);
    SharedPtr<GameObject> task;
    const std::string printed = Printed([&] { task = CreatePetTask(pet); });
    EXPECT_FALSE(task);
    EXPECT_NE(printed.find("No free game object id for a pet task."), std::string::npos) << printed;
    EXPECT_EQ(m_world.Engine()->GetGameObject(0).GetPtr(), zero);
    // The sound belongs to a task that was made, so a failed attempt stays silent.
    EXPECT_TRUE(m_world.Played().empty());
}

TEST_F(PetTaskMakingTest, PetsWithoutListsTakeTheGeneralFilesInTurn)
{
    std::vector<Pet*> pets;
    for (int id = 5000; id < 5005; ++id)
        pets.push_back(m_world.AddPet(id));
    // One turn for all pets of the run: it goes on from wherever the
    // earlier tests of this program left it.
    const std::vector<int> radii = TasksOf(pets);
    // Starts at 1 because the first radius depends on earlier tests. Each later one follows from
    // the one before: 3 gives 4, and 4 gives 1.
    for (size_t i = 1; i < radii.size(); ++i)
        EXPECT_EQ(radii[i], radii[i - 1] % 4 + 1) << i;
    // Five pets share four files, so the fifth gets the same file as the first.
    EXPECT_EQ(radii[4], radii[0]);
}

TEST_F(PetTaskMakingTest, APetWithAListTakesItsFilesInTheListsOrder)
{
    SharedPtr<TaskList> list(new TaskList);
    ASSERT_TRUE(list->Load(MemoryFile(FactoryText("3\na.txt\nb.txt\nc.txt\n1\n0\n")).GetPtr()));
    Pet* pet = m_world.AddPet(5000);
    pet->SetTaskList(list);
    // After c.txt the turn goes back to b.txt and not to the start, so a.txt is used just once.
    EXPECT_EQ(TasksOf({pet, pet, pet, pet, pet}), (std::vector<int>{11, 12, 13, 12, 13}));
}

TEST_F(PetTaskMakingTest, ACarnivoreSetsATaskOnlyFromItsOwnList)
{
    Pet* dino = m_world.AddPet(5000, 0, 0, 0, true);
    // The general files exist in this world, yet a carnivore without a list does not fall back on
    // them.
    EXPECT_EQ(TasksOf({dino, dino}), (std::vector<int>{0, 0}));
    // An empty list counts like none: there is no file to take, and the call must cope with that.
    dino->SetTaskList(SharedPtr<TaskList>(new TaskList));
    EXPECT_EQ(TasksOf({dino}), (std::vector<int>{0}));
    SharedPtr<TaskList> list(new TaskList);
    list->Add("c.txt");
    dino->SetTaskList(list);
    EXPECT_EQ(TasksOf({dino}), (std::vector<int>{13}));
}

TEST_F(PetTaskMakingTest, EachTaskQuacksAndTheFirstExplainsHungryPets)
{
    Pet* pet = m_world.AddPet(5000);
    // Two tasks give two sounds, but the explanation appears once.
    TasksOf({pet, pet});
    EXPECT_EQ(m_world.Played(), (std::vector<std::string>{"rubber_ducky.wav", "rubber_ducky.wav"}));
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(),
              (std::vector<std::string>{"You must take good care of your pets!*@When a pet is hungry, she will ask "
                                        "for food. Can you feed your new pet ?*"}));
    EXPECT_TRUE(m_world.info->GetTutorialFlag(0));
}

TEST_F(PetTaskMakingTest, AFileThatDoesNotOpenOrLoadMakesNoTask)
{
    const struct {
        const char* file;
        const char* message;
    } kCases[] = {
        {"missing.txt", "Failed to open task file"},
        {"broken.txt", "Failed to load task"},
        // Names that lead out of the data folder are not opened at all.
        {"../a.txt", "Bad task file name: ../a.txt"},
        {"/a.txt", "Bad task file name: /a.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        SharedPtr<TaskList> list(new TaskList);
        list->Add(c.file);
        // Each case adds a pet with a list of its own, so no case carries on the turn of the one
        // before.
        Pet* pet = m_world.AddPet(5000);
        pet->SetTaskList(list);
        SharedPtr<GameObject> task;
        const std::string printed = Printed([&] { task = CreatePetTask(pet); });
        EXPECT_FALSE(task);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // 30000 is the id a successful task would have received here, so finding nothing there
        // shows that a failed one was not left in the engine.
        EXPECT_FALSE(m_world.Engine()->GetGameObject(30000));
    }
    EXPECT_TRUE(m_world.Played().empty());
}

TEST_F(PetTaskMakingTest, APetInNoLevelSetsNoTask)
{
    // Lives on the stack and is never added to the world, so it has an id but no level to put a
    // task in.
    Veg loose;
    loose.SetId(5009);
    EXPECT_FALSE(CreatePetTask(&loose));
}

TEST_F(PetTaskMakingTest, TheSetterHookNamesTheSetterOfTasksOnly)
{
    SharedPtr<Task> task = TaskTestWorld::Read("0\n0\n0\n1\nhungry\n3\n3\neats\n0\n");
    ASSERT_TRUE(task);
    // The result tells whether the object was a task. For other objects and for null it is false,
    // so a caller can pass what it has without checking first.
    EXPECT_TRUE(SetTaskSetterId(task.GetPtr(), 5004));
    EXPECT_EQ(task->GetSetterId(), 5004);
    EXPECT_EQ(task->GetStartTrigger()->GetSetterId(), 5004);
    TestGameObject other(3);
    EXPECT_FALSE(SetTaskSetterId(&other, 5004));
    EXPECT_FALSE(SetTaskSetterId(nullptr, 5004));
}

}
}
