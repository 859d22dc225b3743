/*
 * Checks how a task loads, runs, completes and saves, feeding it short task texts instead of
 * shipped data files. A text gives the sphere, start trigger, start message, end message,
 * completion trigger and awards, in that order, because the loader reads them one after another.
 * Tasks added through the shared test world begin in state '/', turn to '.' when the start trigger
 * is met with the keeper in reach, and to '-' when the completion trigger is met. Tests of
 * behaviour advance the world with Frame, which takes the list of objects to run, while tests of
 * the format read a task, save it to memory and compare text or printed messages.
 */
#include "gameflow/tasks/Task.h"

#include "foundation/core/Singleton.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/tasks/Award.h"
#include "gameflow/tasks/TaskMessage.h"
#include "gameflow/tasks/TaskTrigger.h"
#include "tests/gameflow/tasks/TaskTestWorld.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Both constants end in a newline because each field of a task text stands on its own line;
// without it the next field would run into this one.
const std::string kAlways = "always\n";
// Message type 3 is a valid type that shows nothing. The field can't simply be dropped: the loader
// would take the next line for the message type and fail.
const std::string kNoMessage = "3\n";

// An award that notes, when given, how far the completion of its task has
// gone: the message state, the state, the number of history entries and
// whether the setter still holds its task.
class ProbeAward : public Award {
public:
    // Nothing here is owned. The task holds its awards through SharedPtr, so a SharedPtr back to
    // the task would make a cycle; the log, task and setter must therefore be alive whenever Give
    // runs.
    ProbeAward(std::vector<std::string>* log, Task* task, Pet* setter, const char* name)
        : m_log(log), m_task(task), m_setter(setter), m_name(name)
    {
    }
    void Give() override
    {
        // The cast result is used unchecked, so player 0 must have a PetPlayerInfo in the world
        // the test runs in.
        PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
        // The state is an int holding a character code; going through char logs '-' instead of 45.
        // A full entry reads "first message 2 state - history 1 pet task set".
        m_log->push_back(std::string(m_name) + " message " + std::to_string(m_task->GetMessageState()) + " state " +
                         std::string(1, char(m_task->GetState())) + " history " +
                         std::to_string(info->GetTaskHistory().GetSize()) + " pet task " +
                         (m_setter->GetTask() ? "set" : "clear"));
    }
    const char* GetTypeName() override { return "probe"; }

private:
    std::vector<std::string>* m_log;
    Task* m_task;
    Pet* m_setter;
    const char* m_name;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own TaskTestWorld
// and ids such as 30000 can be used again.
class TaskTest : public testing::Test {
protected:
    // The position is that of the keeper's feet, not of his sphere's centre. A fresh Orientation
    // is set, so any heading he had is replaced too.
    void MoveKeeper(float x, float y, float z)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        m_world.keeper->SetOrientation(at);
    }

    TaskTestWorld m_world;
};

TEST_F(TaskTest, ANewTaskHasNothingYetAndIsDrawnLast)
{
    // Created by name through the factory rather than with new, which also proves that "task" is
    // registered there and yields a real Task.
    SharedPtr<GameObject> object(Singleton<SingleGameObjectFactory>::Instance()->Create("task"));
    Task* task = dynamic_cast<Task*>(object.GetPtr());
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->GetTypeName(), "task");
    // State 0 is not one a task can run in; something has to set '/' before the first update, as
    // AddTask does for the other tests.
    EXPECT_EQ(task->GetState(), 0);
    // -1 stands for no setter, and the same value goes into the history when such a task
    // completes.
    EXPECT_EQ(task->GetSetterId(), -1);
    EXPECT_EQ(task->GetMessageState(), 0);
    EXPECT_TRUE(task->IsDrawLast());
    EXPECT_FALSE(task->GetStartTrigger());
    EXPECT_TRUE(task->GetAwards().empty());
    // Addresses are compared, not values: the task must hand out its own sphere, not a copy of it.
    EXPECT_EQ(task->GetBoundingSphere(), &task->GetSphere());
}

// Both triggers are true from the outset, yet a task takes only one step in a frame: '/' to '.' in
// the first, '.' to '-' in the second. The message state follows from 0 to 1 to 2.
TEST_F(TaskTest, BothTriggersAlwaysStartInOneFrameAndCompleteInTheNext)
{
    Task* task = m_world.AddTask(TaskLines(kAlways, "0\nFetch the egg!\n", kNoMessage, kAlways));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetState(), '/');
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(task->GetState(), '.');
    EXPECT_EQ(task->GetMessageState(), 1);
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(task->GetState(), '-');
    EXPECT_EQ(task->GetMessageState(), 2);
    // The start message was drawn in one frame only; nothing more happens.
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(task->GetState(), '-');
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(), (std::vector<std::string>{"Fetch the egg!"}));
}

TEST_F(TaskTest, NeverStartsWhileTheKeeperIsOutsideItsSphere)
{
    // The start trigger "eats" would clear the pet's wanted fruit if it were
    // asked: it must not be while the keeper is away.
    Pet* pet = m_world.AddPet(5000);
    // The wanted fruit serves as a tell-tale: it stays "fruit1.comp" for as long as the trigger is
    // not asked.
    pet->SetWanted("fruit1.comp");
    // The sphere is centred at (40, 0.9, 0) with radius 2. Its height equals that of the keeper's
    // centre when his feet are at 0, so only the distance along x counts.
    Task* task = m_world.AddTask("40\n0.9\n0\n2\neats\n3\n3\nalways\n0\n", 30000, 5000);
    ASSERT_NE(task, nullptr);
    MoveKeeper(0, 0, 0);
    for (int i = 0; i < 5; ++i)
        m_world.Frame(0.5f, {task});
    EXPECT_EQ(task->GetState(), '/');
    EXPECT_EQ(pet->GetWanted(), "fruit1.comp");
    // The keeper's sphere (radius 0.4, its centre 0.9 above his feet) and
    // the task's (radius 2) meet once their centres are less than 2.4 apart.
    MoveKeeper(37.55f, 0, 0);
    // At x 37.55 the centres are 40 - 37.55 = 2.45 apart, just over 2.4. At 37.65 they are 2.35
    // apart and the spheres meet, so the two positions bracket the limit closely.
    m_world.Frame(0.5f, {task});
    EXPECT_EQ(task->GetState(), '/');
    MoveKeeper(37.65f, 0, 0);
    m_world.Frame(0.5f, {task});
    EXPECT_EQ(task->GetState(), '.');
    // Cleared by the "eats" trigger itself, which shows that it has now been asked.
    EXPECT_EQ(pet->GetWanted(), "");
}

TEST_F(TaskTest, ATaskWithoutRadiusOrKeeperNeverStarts)
{
    Task* flat = m_world.AddTask("0\n0\n0\n0.00004\nalways\n3\n3\nalways\n0\n", 30000);
    // The control for the other two tasks: it has the same triggers and does start, so their
    // staying at '/' comes from the sphere or from the missing keeper.
    Task* plain = m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways), 30001);
    m_world.Frame(0.1f, {flat, plain});
    EXPECT_EQ(flat->GetState(), '/');
    EXPECT_EQ(plain->GetState(), '.');
    // The keeper is found by id in the engine, so erasing him leaves the next task with nobody to
    // test its sphere against; it must wait rather than fail.
    m_world.Engine()->EraseGameObject(PetPlayer::kPlayerId);
    Task* alone = m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways), 30002);
    m_world.Frame(0.1f, {alone});
    EXPECT_EQ(alone->GetState(), '/');
}

// The order matters to awards that look at the world: when Give runs, the message state is already
// 2, the state '-' and the history entry made, but the pet still holds its task. It lets go only
// after the last award.
TEST_F(TaskTest, CompletionEntersTheHistoryGivesTheAwardsInOrderThenReleasesThePet)
{
    std::vector<std::string> log;
    Pet* pet = m_world.AddPet(5000);
    Task* task = m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways), 30000, 5000);
    ASSERT_NE(task, nullptr);
    pet->SetTask(SharedPtr<GameObject>(task));
    task->AddAward(SharedPtr<Award>(new ProbeAward(&log, task, pet, "first")));
    task->AddAward(SharedPtr<Award>(new ProbeAward(&log, task, pet, "second")));
    m_world.Frame(0.1f, {task});
    // The first frame only starts the task, so no award may have been given yet.
    EXPECT_TRUE(log.empty());
    m_world.Frame(0.1f, {task});
    EXPECT_EQ(log, (std::vector<std::string>{"first message 2 state - history 1 pet task set",
                                             "second message 2 state - history 1 pet task set"}));
    ASSERT_EQ(m_world.info->GetTaskHistory().GetSize(), 1);
    EXPECT_EQ(m_world.info->GetTaskHistory().GetEntry(0).setterId, 5000);
    EXPECT_FALSE(pet->GetTask());
}

// The history entry is made even when no pet set the task; a reader of the history must therefore
// expect -1 and not look it up as a pet.
TEST_F(TaskTest, ATaskWithoutSetterEntersTheHistoryAsMinusOne)
{
    Task* task = m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways));
    m_world.Frame(0.1f, {task});
    m_world.Frame(0.1f, {task});
    ASSERT_EQ(m_world.info->GetTaskHistory().GetSize(), 1);
    EXPECT_EQ(m_world.info->GetTaskHistory().GetEntry(0).setterId, -1);
}

TEST_F(TaskTest, ATaskHidesItselfOnceItsSetterHasGoneUnlessComplete)
{
    // Pet 5000 leaves the game, pet 5001 is hidden; each has set a task
    // that waits, one that has started (its completion never comes) and one
    // that is complete.
    std::vector<Task*> tasks;
    // Frame takes GameObject pointers, and a vector of Task pointers does not convert to one of
    // base pointers, so the same tasks are listed a second time.
    std::vector<GameObject*> objects;
    for (int pet : {5000, 5001}) {
        m_world.AddPet(pet);
        // Three ids for each pet: 30000 to 30002 for pet 5000 and 30003 to 30005 for pet 5001.
        const int first = 30000 + 3 * (pet - 5000);
        // Its sphere, centred at x 50 with radius 1, is out of the keeper's reach, which keeps the
        // task at '/' despite its "always" trigger.
        tasks.push_back(m_world.AddTask("50\n0\n0\n1\nalways\n3\n3\nalways\n0\n", first, pet));
        tasks.push_back(
            m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, "hearts\n1000\n"), first + 1, pet));
        tasks.push_back(m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways), first + 2, pet));
    }
    objects.assign(tasks.begin(), tasks.end());
    m_world.Frame(0.1f, objects);
    // Two frames are needed for the third task of each pet to reach '-'; the other two have
    // settled by then.
    m_world.Frame(0.1f, objects);
    const std::vector<int> before = {'/', '.', '-', '/', '.', '-'};
    for (size_t i = 0; i < tasks.size(); ++i)
        ASSERT_EQ(tasks[i]->GetState(), before[i]) << i;
    m_world.Engine()->EraseGameObject(5000);
    // 2 is the hidden state. To a task, a hidden setter counts the same as one erased from the
    // engine.
    m_world.Engine()->GetGameObject(5001)->SetState(2);
    m_world.Frame(0.1f, objects);
    // Waiting and started tasks both take state 2, while a complete one keeps '-' and so still
    // counts as done.
    const std::vector<int> after = {2, 2, '-', 2, 2, '-'};
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(tasks[i]->GetState(), after[i]) << i;
}

TEST_F(TaskTest, AnyOtherStateSaysSoEveryFrame)
{
    Task* task = m_world.AddTask(TaskLines(kAlways, kNoMessage, kNoMessage, kAlways));
    // Neither waiting, started, complete nor hidden. The task reports it once in each frame and
    // leaves the state alone, so two frames give two lines.
    task->SetState(0);
    const std::string printed = Printed([&] {
        m_world.Frame(0.1f, {task});
        m_world.Frame(0.1f, {task});
    });
    EXPECT_EQ(printed, "Unexpected state for task!\nUnexpected state for task!\n");
    EXPECT_EQ(task->GetState(), 0);
}

TEST_F(TaskTest, SetSetterIdReachesBothTriggersAndIsKept)
{
    // The objective holds one pair of game id and state. Its id of -1 is a placeholder for the
    // setter, and 46 is the character code of '.', the started state.
    Task* task = m_world.AddTask(TaskLines("objective\nand\n1\n-1\n46\n", kNoMessage, kNoMessage, "eats\n"));
    task->SetSetterId(5003);
    EXPECT_EQ(task->GetSetterId(), 5003);
    EXPECT_EQ(task->GetCompletionTrigger()->GetSetterId(), 5003);
    const auto* objective = dynamic_cast<TaskTriggerObjective*>(task->GetStartTrigger().GetPtr());
    ASSERT_NE(objective, nullptr);
    // Setting the setter has replaced -1 by 5003 inside the objective; the state half of the pair
    // is untouched.
    EXPECT_EQ(objective->GetObjective().GetPairs(), (std::vector<std::pair<int, int>>{{5003, 46}}));
}

TEST_F(TaskTest, AFileWithNoOrANegativeNumberOfAwardsHasNone)
{
    for (const char* count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        // An award still follows the count. It must be left unread, so the list stays empty
        // because of the count and not because the text ran out.
        const SharedPtr<Task> task =
            TaskTestWorld::Read("0\n0\n0\n1\nalways\n3\n3\nalways\n" + std::string(count) + "\nhearts\n5\n");
        ASSERT_TRUE(task);
        EXPECT_TRUE(task->GetAwards().empty());
    }
}

// Every kind of trigger, message and award, saved and read back.
TEST_F(TaskTest, SavingAndLoadingGivesTheSameTask)
{
    // Written exactly as Save writes it, with six decimals and the comment lines, since the result
    // is compared character for character. A change to any wording in Save has to be made here as
    // well.
    const std::string lines =
        "// Sphere x, y, z, r\n1.500000\n-2.000000\n3.250000\n12.000000\n"
        "time\n-1.000000\n30\n12\n-1\n24\n-1\n-1\n0\n"
        "1\nbubble.bill\n1\n2\nfruit1.comp\nextra argument\n"
        "0\nWell done!\n"
        "pickup-type\npencil\n"
        "// num awards\n4\n"
        "// award \nhearts\n// Num hearts\n5\n"
        "// award \naward-set-activated\n// Award: set this object type to activated\npet-fence\n"
        "// award \nmessage\n// Messsage name\nopen\n// Message interval\n0.500000\n"
        "// Message recipient ID\n7\n// Message code\n49\n"
        "// award \naward-lw\n// level worker type\nadd_room\n1\nyard.room\n";
    const SharedPtr<Task> task = TaskTestWorld::Read(lines);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetSphere(), BoundingSphere(1.5f, -2, 3.25f, 12));
    EXPECT_STREQ(task->GetStartTrigger()->GetTypeName(), "time");
    EXPECT_STREQ(task->GetCompletionTrigger()->GetTypeName(), "pickup-type");
    ASSERT_EQ(task->GetAwards().size(), 4u);
    EXPECT_STREQ(task->GetAwards()[3]->GetTypeName(), "award-lw");
    const SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(task->Save(out.GetPtr()));
    // Save puts the version header in front; everything after it must equal the text that was
    // read.
    EXPECT_EQ(MemoryText(out), "// File version\n11\n\n" + lines);

    // The other kinds of trigger and message: start trigger, start and end
    // messages, completion trigger.
    for (const std::string& middle :
         {std::string("objective\n// Objective: operator\nor\n// Objective: no of pairs, then (game id, state) pairs\n"
                      "2\n29001\n45\n7\n0\n2\n3\nplayer-moved\n"),
          std::string("player-pickup\n1\n3\n2\nhungry\n"),
          std::string("hearts\n// Num hearts\n10\n3\n3\neats\n")}) {
        SCOPED_TRACE(middle);
        // Only the part from the start trigger to the completion trigger varies; the sphere and
        // the empty award list stay fixed, so a mismatch points at the kind under test.
        const std::string other =
            "// Sphere x, y, z, r\n0.000000\n0.000000\n0.000000\n100.000000\n" + middle + "// num awards\n0\n";
        const SharedPtr<Task> again = TaskTestWorld::Read(other);
        ASSERT_TRUE(again);
        const SharedPtr<File> saved = MemoryOutput();
        ASSERT_TRUE(again->Save(saved.GetPtr()));
        EXPECT_EQ(MemoryText(saved), "// File version\n11\n\n" + other);
    }
}

TEST_F(TaskTest, AnAwardThatCannotBeWrittenFailsTheSave)
{
    const SharedPtr<Task> task = TaskTestWorld::Read("0\n0\n0\n1\nalways\n3\n3\nalways\n0\n");
    ASSERT_TRUE(task);
    // Made without loading, this award has no type name to write. Its failure must reach the
    // caller of Save instead of leaving a file that looks complete.
    task->AddAward(SharedPtr<Award>(new AwardSetActivated));
    const SharedPtr<File> out = MemoryOutput();
    std::string printed = Printed([&] { EXPECT_FALSE(task->Save(out.GetPtr())); });
    // The award's own message comes first, then the task's, as the failure passes outward.
    EXPECT_EQ(WithoutFileLines(printed), "Bad object type name to activate\nFailed to save awards\n");
    // A task that never loaded has nothing to write.
    EXPECT_FALSE(Task().Save(MemoryOutput().GetPtr()));
}

// A whole task file cut or broken at each of its fields: the load fails
// with the message of that field.
TEST_F(TaskTest, AFileBrokenAtEachFieldFailsWithItsMessage)
{
    const std::string sphere = "0\n0\n0\n100\n";
    // Valid up to and including the end message: "hungry" to start, a bubble with finder 1 and one
    // argument, then hearts (type 2). Whatever is appended begins at the completion trigger.
    const std::string head = sphere + "hungry\n1\nbubble.bill\n1\n1\nfruit1.comp\n2\n";
    // The cases follow the order of the fields, so a new field needs its cases at the matching
    // place. Messages run from the innermost reader to the outermost: a missing radius is reported
    // by the sphere and then by the task. Some cases are cut short, others hold a wrong value:
    // "Always" shows that names are case-sensitive, and type 4 lies just past the last message
    // type. With "eats", a count of 2 and only one award, the first award loads and the second
    // fails for want of a name.
    const struct {
        std::string lines;
        const char* messages;
    } kCases[] = {
        {"", "Failed to load bounding sphere centre\nTask: failed to load b sphere\n"},
        {"0\n0\n0\n", "Failed to load bounding sphere radius\nTask: failed to load b sphere\n"},
        {sphere, "Task: expected trigger name\n"},
        {sphere + "Always\n", "Task: bad trigger type name\n"},
        {sphere + "hearts\n", "Unexpected end of file, wanted integer.\nExpected number of hearts\n"
                              "Task: failed to load trigger objective\n"},
        {sphere + "objective\nnot\n", "Expected operator, e.g. \"and\".\nTask: failed to load trigger objective\n"},
        {sphere + "always\n", "Unexpected end of file, wanted integer.\nExpected task message type int\n"
                              "Task: failed to load start text\n"},
        {sphere + "always\n4\n", "Task: failed to load start text\n"},
        {sphere + "always\n0\n", "Task: failed to load start text\n"},
        {sphere + "always\n1\n", "Expected billboard file name\nTask: failed to load start text\n"},
        {sphere + "always\n1\nfruit1.comp\n1\n0\n", "Failed to load speech BG\nTask: failed to load start text\n"},
        {sphere + "always\n1\nbubble.bill\n", "Unexpected end of file, wanted integer.\n"
                                              "Expected speech object function ID\nTask: failed to load start text\n"},
        {sphere + "always\n1\nbubble.bill\n1\n", "Unexpected end of file, wanted integer.\nExpected num args\n"
                                                 "Task: failed to load start text\n"},
        {sphere + "always\n1\nbubble.bill\n1\n2\nfruit1.comp\n", "Expected function arg\n"
                                                                "Task: failed to load start text\n"},
        {sphere + "always\n3\n", "Unexpected end of file, wanted integer.\nExpected task message type int\n"
                                 "Task: failed to load end text\n"},
        {sphere + "always\n3\n-1\n", "Task: failed to load end text\n"},
        {head, "Task: expected completion trigger name\n"},
        {head + "sometimes\n", "Task: bad completion trigger type name\n"},
        {head + "time\n-1\n0\n0\n0\n0\n0\n", "Unexpected end of file, wanted integer.\n"
                                             "Expected time trigger: secs/min/hr/dw/dm/m/y/<window>\n"
                                             "Task: failed to load completion trigger\n"},
        {head + "player-pickup\n", "Unexpected end of file, wanted integer.\n"
                                   "Expected number of items for pickup trigger\n"
                                   "Task: failed to load completion trigger\n"},
        {head + "pickup-type\n", "Expected typename for trigger\nTask: failed to load completion trigger\n"},
        {head + "eats\n", "Unexpected end of file, wanted integer.\nExpected num awards\n"},
        {head + "eats\n2\nhearts\n5\n", "Expected award name.\n"},
        {head + "eats\n1\ngift\n", "Bad award type\n"},
        {head + "eats\n1\nhearts\n", "Unexpected end of file, wanted integer.\nExpected num hearts\n"
                                     "Failed to load award\n"},
        {head + "eats\n1\naward-set-activated\n", "Expected object type name\nFailed to load award\n"},
        {head + "eats\n1\naward-lw\n", "Expected worker name.\nFailed to load award\n"},
        {head + "eats\n1\naward-lw\nadd-nothing\n", "Bad worker name: add-nothing\nFailed to load award\n"},
        {head + "eats\n1\naward-lw\nadd_room\n", "Unexpected end of file, wanted integer.\n"
                                                  "Expected number of rooms.\nFailed loading worker.\n"
                                                  "Failed to load award\n"},
        {head + "eats\n1\nmessage\nopen\n0\n", "Unexpected end of file, wanted integer.\nExpected message recipient ID.\n"
                                            "Failed to load award\n"},
    };
    for (const auto& c : kCases) {
        // Names the failing case by its text, since all cases share the same checks.
        SCOPED_TRACE(c.lines);
        SharedPtr<Task> task;
        const std::string printed = Printed([&] { task = TaskTestWorld::Read(c.lines); });
        // A failed load must give no task at all, not one filled up to the broken field.
        EXPECT_FALSE(task);
        // The whole output is compared, so an extra message fails the case just as a missing one
        // does.
        EXPECT_EQ(WithoutFileLines(printed), c.messages);
    }
}

}
}
