#include "zoo/registration/PetGameTypes.h"
#include "zoo/workers/LevelWorkerAddPetHouse.h"
#include "zoo/workers/LevelWorkerAddPetPlayer.h"
#include "zoo/workers/LevelWorkerAddTask.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/tasks/PetTaskMaker.h"

#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/math/BoundingBox.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TinyCharacterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A level (id 0) with two rooms in a temporary data folder, with the
// character "keeper" and the solids the house records name: "storey.leaf"
// (a solid floor square from (0, 0, 0) to (1, 0, 1)), "inside.leaf" (a solid
// box corner from (-1, 0, -2) to (2, 3, 1)) and "flat.leaf" (a square whose
// polygons are not solid, so that it has no box). The leaf cache is emptied
// before and after.
class PetWorkersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before the files are written, so that a leaf cached under one of these names by
        // an earlier test is not used in place of the new file.
        ClearLeaves();
        m_files.Write("storey.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        // The three points span the box on their own: the lowest x, y and z are -1, 0 and -2, the
        // highest 2, 3 and 1. The house test builds its expected box from these numbers.
        m_files.Write("inside.leaf", LeafLines("4\n", 2,
                                               {{-1, 0, -2, 0, 0}, {2, 3, 1, 0, 0}, {2, 0, -2, 0, 0}}, false, 1, 1));
        // Differs from storey.leaf in one argument, the 0 that makes its polygons not solid.
        m_files.Write("flat.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
        ASSERT_TRUE(LoadTinyCharacterList(m_files, {"keeper"}));
        m_level = SharedPtr<Level>(new Level);
    }
    void TearDown() override
    {
        // The fixture's members, the level among them, are destroyed after this method, so they
        // still exist while the objects are cleared.
        m_files.Engine()->ClearGameObjects();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        ClearLeaves();
    }
    static void ClearLeaves()
    {
        // Asks whether the server exists first, so that emptying the cache does not bring one into
        // being for a test that never needed it.
        if (Singleton<SingleLeafServer>::Exists())
            Singleton<SingleLeafServer>::Instance()->Clear();
    }

    // The worker's record read from body and written out again.
    template <class Worker>
    std::string RoundTrip(Worker& worker, const std::string& body)
    {
        // The worker stays loaded when this returns, so a test can go on and add it to the level.
        // The checks are EXPECTs because the method returns a value, which rules out fatal
        // assertions.
        SharedPtr<File> in = MemoryFile(FactoryText(body));
        EXPECT_TRUE(worker.Load(in.GetPtr()));
        SharedPtr<File> out = MemoryOutput();
        EXPECT_TRUE(worker.Save(out.GetPtr()));
        return MemoryText(out);
    }

    LevelFiles m_files;
    // Workers are handed a plain pointer to the level, so the fixture keeps it alive for the whole
    // test.
    SharedPtr<Level> m_level;
};

// ---- "add-pet-player"

TEST_F(PetWorkersTest, ThePlayerWorkerMakesTheKeeperInTheCurrentRoom)
{
    // Needed before Create, which finds the worker class by the name registered here.
    RegisterPetGameTypes();
    SharedPtr<LevelWorker> worker(Singleton<SingleLevelWorkerFactory>::Instance()->Create("add-pet-player"));
    ASSERT_TRUE(worker);
    EXPECT_EQ(RoundTrip(*worker, "1\nkeeper\n"), FactoryText("1\nkeeper\n"));
    // The player's record holds a count and names but no room, so the level's current room has to
    // be set before the worker runs.
    m_level->SetRoom(0);
    ASSERT_TRUE(worker->AddToLevel(m_level.GetPtr(), nullptr));
    // The keeper is found under id 1, although the record does not name an id.
    PetPlayer* keeper = dynamic_cast<PetPlayer*>(m_files.Engine()->GetGameObject(1).GetPtr());
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetLevel(), m_level.GetPtr());

    // Damaged records: no count, a count far past the data.
    for (const auto& c : {std::make_pair(std::string(""), std::string("Expected number of characters.")),
                          std::make_pair(std::string("2000000000\nkeeper\n"), std::string("Expected character name."))}) {
        LevelWorkerAddPetPlayer damaged;
        ExpectLoadRefused(c.first, c.second, [&](File* file) { return damaged.Load(file); });
    }

    LevelWorkerAddPetPlayer unknown;
    SharedPtr<File> in = MemoryFile(FactoryText("1\nnobody\n"));
    // Loading succeeds for a name that no character has. Names are looked up when the worker is
    // added to the level, so that is where the failure must appear.
    ASSERT_TRUE(unknown.Load(in.GetPtr()));
    // Removes the keeper made above, so the second worker starts with an engine that has no
    // player.
    m_files.Engine()->ClearGameObjects();
    EXPECT_NE(Printed([&] { EXPECT_FALSE(unknown.AddToLevel(m_level.GetPtr(), nullptr)); }).find("Bad mesh name: nobody"),
              std::string::npos);
}

// ---- "add-task"

// A fake task for the worker's tests: its record is one number, which it
// must find to load.
class TestTask : public TestGameObject {
public:
    // Made with id 0. The worker gives it the id from the record, which is why the tests find it
    // under 8000.
    TestTask() : TestGameObject(0, "task") {}
    bool Load(File* file) override { return file->GetInteger(value); }
    // A value that the test files do not contain, so a task that was never read cannot be mistaken
    // for a loaded one.
    int value = -1;
};

// Written by the setter hook. Its lambda has no captures and so cannot reach members of the
// fixture, which is why these two stand outside the class.
int s_lastSetterTaskId = 0;
int s_lastSetterId = 0;

class TaskWorkerTest : public PetWorkersTest {
protected:
    void SetUp() override
    {
        PetWorkersTest::SetUp();
        // Makes the factory build TestTask for the type name "task", so these tests depend on the
        // worker and not on how real tasks are read.
        Singleton<SingleGameObjectFactory>::Instance()->Add("task", []() -> GameObject* { return new TestTask; });
        SetTaskSetterHook([](GameObject* task, int setterId) {
            s_lastSetterTaskId = task->GetId();
            s_lastSetterId = setterId;
            return true;
        });
        // The ids outlast a test, so they are zeroed; otherwise values from an earlier test could
        // satisfy the checks.
        s_lastSetterTaskId = s_lastSetterId = 0;
        // Both files begin with the same version lines. In welcome.txt the task then finds its
        // number, 42, while broken.txt ends there, so TestTask::Load fails.
        m_files.Write("welcome.txt", "// File version\n11\n\n42\n");
        m_files.Write("broken.txt", "// File version\n11\n\n");
    }
    void TearDown() override
    {
        // The hook and the factory entry are taken back before the base class clears the rest.
        // Left in place, they would still be used by tests that run later in the same process.
        SetTaskSetterHook(nullptr);
        Singleton<SingleGameObjectFactory>::Instance()->Add("task", nullptr);
        PetWorkersTest::TearDown();
    }

    static std::string Record(int state, const std::string& file = "welcome.txt", int setter = -1)
    {
        return "// Room ID\n1\n// ID\n8000\n// task filename\n" + file + "\n// task state\n" + std::to_string(state) +
               "\n" + std::to_string(setter) + "\n";
    }
};

TEST_F(TaskWorkerTest, ADoneTaskMakesNoObjectAndIsSavedUnchanged)
{
    for (int state : {45, 2}) {
        LevelWorkerAddTask worker;
        // The named file does not exist, so success shows that a done task's file is not even
        // opened. A live task with the same file name fails its worker in a later test.
        const std::string record = Record(state, "no-such-task.txt", 5001);
        SharedPtr<File> in = MemoryFile(FactoryText(record));
        ASSERT_TRUE(worker.Load(in.GetPtr()));
        EXPECT_TRUE(worker.AddToLevel(m_level.GetPtr(), nullptr));
        EXPECT_FALSE(m_files.Engine()->GetGameObject(8000));
        SharedPtr<File> out = MemoryOutput();
        ASSERT_TRUE(worker.Save(out.GetPtr()));
        EXPECT_EQ(MemoryText(out), FactoryText(record)) << state;
    }
}

TEST_F(TaskWorkerTest, AnotherObjectUnderTheTasksIdIsNotTheLiveTask)
{
    // A record from elsewhere whose done task shares its id with a house.
    TestGameObject* house = new TestGameObject(8000, "pet-house");
    // The engine's shared pointer owns the house from here on, so the test must not delete it.
    m_files.Engine()->AddGameObject(0, 0, SharedPtr<GameObject>(house));
    LevelWorkerAddTask worker;
    const std::string record = Record(45);
    SharedPtr<File> in = MemoryFile(FactoryText(record));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    ASSERT_TRUE(worker.AddToLevel(m_level.GetPtr(), nullptr));
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    // The state is still the record's 45. A worker that took whatever object it found under 8000
    // for its task would have written the house's state here.
    EXPECT_EQ(MemoryText(out), FactoryText(record));
}

// Steps a factory through its load and its level's building; its result.
int LoadAndBuild(LevelFactorySimple& factory, const std::string& text)
{
    SharedPtr<File> in = MemoryFile(text);
    // 2 means that there is more to do, 1 that the step is finished, and other values are a
    // failure. Both loops run while the result is 2.
    int result = 2;
    // The limit of 1000 steps ends a load that never finishes. The result is then still 2, which
    // fails the tests that expect 1.
    for (int step = 0; step < 1000 && result == 2; ++step)
        result = factory.Load(in.GetPtr());
    if (result != 1)
        return result;
    // Set back to 2, because the 1 left by the finished load would end the next loop before its
    // first step.
    result = 2;
    for (int step = 0; step < 1000 && result == 2; ++step)
        result = factory.CreateLevel(0);
    return result;
}

// As a zoo from elsewhere had it: a gone task's record and, after it, a
// live task's record under the same id. The gone one makes no task, so the
// zoo loads; each record is saved with its own state, so that the save
// loads back to the same one live task.
TEST_F(TaskWorkerTest, AGoneTasksRecordBesideALiveTaskOfItsIdIsSavedWithItsOwnState)
{
    RegisterPetGameTypes();
    const std::string gone = Record(2, "no-such-task.txt", 0);
    const std::string live = Record(22, "welcome.txt", 2);
    // The level's text is the number of workers, then for each one its type name followed by its
    // record. The gone task stands first, so the live one is built after it under the same id.
    const std::string text = FactoryText("2\nadd-task\n" + gone + "add-task\n" + live);
    // Since the save must equal the text, the second round amounts to loading what the first one
    // saved.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_files.Engine()->ClearGameObjects();
        LevelFactorySimple factory;
        ASSERT_EQ(LoadAndBuild(factory, text), 1);
        const SharedPtr<GameObject> task = m_files.Engine()->GetGameObject(8000);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetState(), 22);
        SharedPtr<File> out = MemoryOutput();
        ASSERT_TRUE(factory.Save(out.GetPtr()));
        EXPECT_EQ(MemoryText(out), text);
    }
    // What the live task has come to is its own record's.
    m_files.Engine()->ClearGameObjects();
    LevelFactorySimple factory;
    ASSERT_EQ(LoadAndBuild(factory, text), 1);
    // Changes the live task alone. The save below must then turn the second record's 22 into 45
    // and leave the first at 2, so each worker has to know whether the object under the id is its
    // own.
    m_files.Engine()->GetGameObject(8000)->SetState(45);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(factory.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText("2\nadd-task\n" + gone + "add-task\n" + Record(45, "welcome.txt", 2)));
}

TEST_F(TaskWorkerTest, ATaskIsMadeFromItsFileInTheSettersRoomAndSavedWithItsLiveState)
{
    // The pet that set it is in room 1.
    TestGameObject* setter = new TestGameObject(5001, "test-plain");
    setter->SetRoomId(1);
    m_files.Engine()->AddGameObject(0, 1, SharedPtr<GameObject>(setter));

    LevelWorkerAddTask worker;
    SharedPtr<File> in = MemoryFile(FactoryText(Record(3, "welcome.txt", 5001)));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    // The worker's room is made different from the setter's: 0 here, 1 for the pet. The task ends
    // up in room 1, so the setter's room wins over the worker's.
    worker.SetRoomId(0);
    ASSERT_TRUE(worker.AddToLevel(m_level.GetPtr(), nullptr));
    TestTask* task = dynamic_cast<TestTask*>(m_files.Engine()->GetGameObject(8000).GetPtr());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->value, 42);
    EXPECT_EQ(task->GetState(), 3);
    EXPECT_EQ(task->GetRoomId(), 1);
    EXPECT_EQ(s_lastSetterTaskId, 8000);
    EXPECT_EQ(s_lastSetterId, 5001);

    task->SetState(45);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    // The room saved is the worker's 0, not the 1 where the task lives, and the state is the 45
    // that was set on the live task after the record's 3.
    EXPECT_EQ(MemoryText(out), FactoryText("// Room ID\n0\n// ID\n8000\n// task filename\nwelcome.txt\n"
                                           "// task state\n45\n5001\n"));
}

TEST_F(TaskWorkerTest, DamagedTaskRecordsAreRefusedWithTheirMessages)
{
    struct Case {
        std::string body;
        std::string message;
    };
    // Each of the first five bodies stops one field later than the one before, so each missing
    // field is met in turn with its own message. The last body is complete, and just its file name
    // is refused.
    const Case cases[] = {
        {"", "Expected Room ID for Level Worker add-task"},
        {"1\n", "Expected Task G.O. ID"},
        {"1\n8000\n", "Expected task filename"},
        {"1\n8000\nwelcome.txt\n", "Expected task state"},
        {"1\n8000\nwelcome.txt\n0\n", "Expected task setter ID"},
        {"1\n8000\n../../secret.txt\n0\n-1\n", "Bad task file name, folders are not allowed: ../../secret.txt"},
    };
    for (const Case& c : cases) {
        LevelWorkerAddTask worker;
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return worker.Load(file); });
    }
}

TEST_F(TaskWorkerTest, ATaskWhoseFileIsMissingOrBrokenFailsItsWorker)
{
    struct Case {
        std::string file;
        std::string message;
    };
    for (const Case& c : {Case{"no-such-task.txt", "Failed to open task file\n"}, Case{"broken.txt", "Failed to load task\n"}}) {
        LevelWorkerAddTask worker;
        SharedPtr<File> in = MemoryFile(FactoryText(Record(0, c.file)));
        // The record itself is sound and loads. The task's file is opened when the worker is added
        // to the level, so both faults show there.
        ASSERT_TRUE(worker.Load(in.GetPtr()));
        // The comparison below looks at the end of this text. Taking the smaller of the two
        // lengths keeps the subtraction from going below zero, so output that is too short fails
        // the comparison instead of throwing.
        const std::string printed = Printed([&] { EXPECT_FALSE(worker.AddToLevel(m_level.GetPtr(), nullptr)); });
        // After what the task file's reader reported.
        EXPECT_EQ(printed.substr(printed.size() - std::min(printed.size(), c.message.size())), c.message) << printed;
        EXPECT_FALSE(m_files.Engine()->GetGameObject(8000)) << c.file;
    }
}

// ---- "pet-house"

std::string HouseRecord(const std::string& inside, const std::string& solids, int id = 30, int nextId = 31)
{
    // The solids text brings its own count, for example "1\nstorey.leaf\n", so a test can also
    // give a house without solids. The numbers have six decimals because the save must match them
    // byte for byte.
    return "// Room ID\n1\n// Storey Orientation\n// Translation x, y, z\n3.000000\n0.500000\n-2.000000\n"
           "// Rotation x, y, z\n0.000000\n90.000000\n0.000000\n"
           "// Storey ID\n" +
           std::to_string(id) + "\n// NEXT Storey ID\n" + std::to_string(nextId) + "\n// Inside solid name\n" +
           inside + "\n" + solids;
}

TEST_F(PetWorkersTest, AHouseStoreyReadsBackToTheSameBytesAndStandsWhereItsRecordSays)
{
    LevelWorkerAddPetHouse worker;
    const std::string record = HouseRecord("inside.leaf", "2\nstorey.leaf\nflat.leaf\n");
    // The worker keeps the record it read here and is added to the level below without being
    // loaded again.
    EXPECT_EQ(RoundTrip(worker, record), FactoryText(record));
    EXPECT_EQ(worker.GetName(), "house");

    ASSERT_TRUE(worker.AddToLevel(m_level.GetPtr(), nullptr));
    PetHouse* house = dynamic_cast<PetHouse*>(m_files.Engine()->GetGameObject(30).GetPtr());
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetRoomId(), 1);
    EXPECT_EQ(house->GetNextStoreyId(), 31);
    EXPECT_EQ(house->GetSolid()->GetOrientation().GetVertex(), VertexBase(3, 0.5f, -2));
    EXPECT_FLOAT_EQ(house->GetSolid()->GetOrientation().GetYRot(), 90);
    // The inside solid's box, (-1, 0, -2) to (2, 3, 1), moved by the
    // storey's position.
    const BoundingBox& box = house->GetBox();
    // The storey stands at (3, 0.5, -2), so x runs from -1 + 3 = 2 to 2 + 3 = 5, y from 0.5 to
    // 3.5, and z from -2 - 2 = -4 to 1 - 2 = -1. The turn by 90 degrees is not applied to the box;
    // it would give other limits.
    EXPECT_FLOAT_EQ(box.GetXMin(), 2);
    EXPECT_FLOAT_EQ(box.GetXMax(), 5);
    EXPECT_FLOAT_EQ(box.GetYMin(), 0.5f);
    EXPECT_FLOAT_EQ(box.GetYMax(), 3.5f);
    EXPECT_FLOAT_EQ(box.GetZMin(), -4);
    EXPECT_FLOAT_EQ(box.GetZMax(), -1);
}

// A downloaded zoo may chain its storeys in a ring: 30 above 31 above 30,
// and 32 above itself. Making a storey see-through reaches each storey of
// its ring once and stops; making them opaque again does too.
TEST_F(PetWorkersTest, StoreysChainedInARingByTheirRecordsFadeOnceEachAndStop)
{
    // Storey 30 is built before 31 exists and must still be added. The link is therefore an id
    // that is looked up once the other storey is there.
    const struct {
        int id, nextId;
    } kStoreys[] = {{30, 31}, {31, 30}, {32, 32}};
    for (const auto& storey : kStoreys) {
        LevelWorkerAddPetHouse worker;
        const std::string record = HouseRecord("inside.leaf", "1\nstorey.leaf\n", storey.id, storey.nextId);
        SharedPtr<File> in = MemoryFile(FactoryText(record));
        ASSERT_TRUE(worker.Load(in.GetPtr())) << storey.id;
        ASSERT_TRUE(worker.AddToLevel(m_level.GetPtr(), nullptr)) << storey.id;
    }
    // Gives null when there is no house under the id, so the three are checked before they are
    // used.
    auto house = [&](int id) { return dynamic_cast<PetHouse*>(m_files.Engine()->GetGameObject(id).GetPtr()); };
    ASSERT_TRUE(house(30) && house(31) && house(32));
    EXPECT_EQ(house(30)->GetNextStorey(), house(31));
    EXPECT_EQ(house(31)->GetNextStorey(), house(30));
    EXPECT_EQ(house(32)->GetNextStorey(), house(32));

    // Starts at 31 and must come round to 30. Storey 32 is a ring of its own and stays opaque.
    house(31)->SetOpaque(false);
    EXPECT_TRUE(house(30)->IsTranslucent());
    EXPECT_TRUE(house(31)->IsTranslucent());
    EXPECT_FALSE(house(32)->IsTranslucent());
    house(32)->SetOpaque(false);
    EXPECT_TRUE(house(32)->IsTranslucent());
    // Entered from the other storey this time, so the fade back does not depend on where in the
    // ring it starts. Storey 32 keeps its own state again.
    house(30)->SetOpaque(true);
    EXPECT_FALSE(house(30)->IsTranslucent() || house(31)->IsTranslucent());
    EXPECT_TRUE(house(32)->IsTranslucent());
}

TEST_F(PetWorkersTest, DamagedHouseRecordsAreRefusedWithTheirMessages)
{
    struct Case {
        std::string body;
        std::string message;
    };
    // The three numbers of the position and the three of the rotation, without the comment lines
    // of a saved record; the reader gets past them all the same.
    const std::string orientation = "3\n0.5\n-2\n0\n90\n0\n";
    // The bodies grow field by field, the second one stopping inside the orientation. A solid
    // count of 0 is not among them, because it loads and is refused when the house is built.
    const Case cases[] = {
        {"", "Expected Room ID for Level Worker pet-house"},
        {"1\n3\n0.5\n", "Expected house or."},
        {"1\n" + orientation, "Expected house ID"},
        {"1\n" + orientation + "30\n", "Expected house upper storey ID"},
        {"1\n" + orientation + "30\n31\n", "Expected house inside solid name"},
        {"1\n" + orientation + "30\n31\n../inside.leaf\n", "Bad file name, folders are not allowed: ../inside.leaf"},
        {"1\n" + orientation + "30\n31\ninside.leaf\n", "Expected number of solids."},
        // A count far past the data ends at the first missing name.
        {"1\n" + orientation + "30\n31\ninside.leaf\n2000000000\nstorey.leaf\n", "Expected solid name."},
    };
    for (const Case& c : cases) {
        LevelWorkerAddPetHouse worker;
        ExpectLoadRefused(c.body, c.message, [&](File* file) { return worker.Load(file); });
    }
}

TEST_F(PetWorkersTest, AHouseWithoutALoadableSolidOrInsideSolidAddsNothing)
{
    struct Case {
        std::string inside;
        std::string solids;
        std::string message;
    };
    // Each case has one fault and is otherwise complete, so the message shows which check stopped
    // it: no solid at all, a solid that cannot be loaded, or an inside solid that cannot be
    // loaded.
    const Case cases[] = {
        {"inside.leaf", "0\n", "No solid for house\n"},
        {"inside.leaf", "1\nno-such.leaf\n", "Bad solid for house\n"},
        {"no-such.leaf", "1\nstorey.leaf\n", "Bad inside solid for house\n"},
    };
    for (const Case& c : cases) {
        LevelWorkerAddPetHouse worker;
        SharedPtr<File> in = MemoryFile(FactoryText(HouseRecord(c.inside, c.solids)));
        ASSERT_TRUE(worker.Load(in.GetPtr()));
        const std::string printed = Printed([&] { EXPECT_FALSE(worker.AddToLevel(m_level.GetPtr(), nullptr)); });
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // All cases use id 30, so a half-made house left in the engine would be found here.
        EXPECT_FALSE(m_files.Engine()->GetGameObject(30)) << c.message;
    }
}

}
}
