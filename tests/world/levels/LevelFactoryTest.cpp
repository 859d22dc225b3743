/*
 * Drives level building in two phases over in-memory level text: Load reads worker records from a
 * file one per call, then CreateLevel runs them one per call to fill a Level and the engine's
 * object registry. Both answer 2 while there is more to do, 1 when finished and 0 on failure, so
 * the tests compare whole sequences of answers. Later tests save the workers back as text, take
 * objects out again and call single workers without a factory. The engine registry, the character
 * manager and the grid settings outlive a factory, so tests that depend on them clear or reload
 * them.
 */
#include "world/levels/LevelFactory.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorkers.h"
#include "world/levels/Room.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "foundation/core/Singleton.h"
#include "world/objects/CharacterGameObject.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/TinyCharacterList.h"
#include "tests/support/LevelTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The text is laid out just as Save writes it, down to the "// Value" line, so the save test can
// compare its output with this string whole. The second record reads as object id 7, type
// test-record, room 0, value 42.
const std::string kTwoWorkers = FactoryText(
    "2\n"
    "add_room\n1\nhall.room\n"
    "game_objects\n7\ntest-record\n0\n// Value\n42\nend\n");

// The results of Load until it stops answering 2.
std::vector<int> LoadAll(LevelFactorySimple& factory, File* file)
{
    // A load takes one call more than there are workers: the answer 1 comes from a call that finds
    // nothing left to read. Two workers give {2, 2, 1}, and none give {1}.
    std::vector<int> results;
    int result = 2;
    // Starting from 2 makes the loop run at least once, so callers may use results.back() without
    // checking for an empty list. The limit of 50 ends the test with a failed comparison, not a
    // hang, if the factory never stops answering 2.
    while (result == 2 && results.size() < 50) {
        result = factory.Load(file);
        results.push_back(result);
    }
    return results;
}

// The same loop for the build phase. Here the call that runs the last worker already answers 1, so
// the list is one shorter than for loading: three workers load as {2, 2, 2, 1} and build as {2, 2,
// 1}.
std::vector<int> CreateAll(LevelFactorySimple& factory, int levelId)
{
    std::vector<int> results;
    int result = 2;
    while (result == 2 && results.size() < 50) {
        result = factory.CreateLevel(levelId);
        results.push_back(result);
    }
    return results;
}

TEST(LevelFactory, ReadsAndBuildsOneWorkerPerCall)
{
    LevelFiles files;
    // The grid settings of an earlier build of the process are not this
    // run's.
    ForgetLevelGridSettings();
    LevelFactorySimple factory;
    SharedPtr<File> file = MemoryFile(kTwoWorkers);
    EXPECT_EQ((std::vector<int>{2, 2, 1}), LoadAll(factory, file.GetPtr()));
    EXPECT_EQ(2, factory.GetWorkerCount());
    // Loading only collects the workers. Nothing has run yet, so the done count is 0 and there is
    // no Level until the first CreateLevel.
    EXPECT_EQ(0, factory.GetWorkersDone());
    EXPECT_FALSE(factory.GetLevel());

    EXPECT_EQ(2, factory.CreateLevel(0));
    EXPECT_EQ(1, factory.GetWorkersDone());
    EXPECT_EQ(1, factory.CreateLevel(0));
    EXPECT_EQ(2, factory.GetWorkersDone());

    SharedPtr<Level> level = factory.GetLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(0, level->GetId());
    EXPECT_EQ(70, level->GetPlayAreaSize());
    EXPECT_EQ(0.0f, level->GetStartOrientation().GetX());
    EXPECT_EQ(1.0f, level->GetStartOrientation().GetY());
    EXPECT_EQ(0.0f, level->GetStartOrientation().GetZ());
    // 289 squares are a 17 by 17 grid, which goes with the default play area of 70 checked above.
    // Both numbers depend on the grid settings having been forgotten at the start of the test.
    EXPECT_EQ(289, factory.GetPlacementList().GetCount());
    ASSERT_EQ(1, level->GetNumRooms());
    EXPECT_EQ(0, level->GetRoomId());
    EXPECT_TRUE(level->IsIndoors());
    EXPECT_FLOAT_EQ(0.25f, level->GetRoom(0)->GetFogDensity());

    SharedPtr<GameObject> object = files.Engine()->GetGameObject(7);
    ASSERT_TRUE(object);
    // The registry is keyed by level id and room id: the 0 given to CreateLevel comes first, then
    // the 0 in the object's own record.
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(0, 0).count(7));
    EXPECT_EQ(42, static_cast<RecordObject*>(object.GetPtr())->value);
    // The object must be told just once that it was added, even though it ends up in the level, in
    // the engine's registry and in the factory's record of workers.
    EXPECT_EQ(1, static_cast<RecordObject*>(object.GetPtr())->addedCount);
    EXPECT_EQ(level.GetPtr(), object->GetLevel());
    ASSERT_TRUE(factory.GetObjectWorker(7));
    EXPECT_STREQ("game_objects", factory.GetObjectWorker(7)->GetTypeName());
    // The worker points back to its factory. Taking an object out through its worker relies on
    // this link to drop the worker from the next save as well.
    EXPECT_EQ(&factory, factory.GetObjectWorker(7)->GetOwner());
}

TEST(LevelFactory, ObjectRegistersUnderItsOwnRoomAndTheLevelId)
{
    LevelFiles files;
    LevelFactorySimple factory;
    // Level id 3 differs from both room ids, so a mix-up of the two keys would show. Object 8 asks
    // for room 0 and object 9 for room 1, although room 1 is the current one when both are added.
    SharedPtr<File> file = MemoryFile(FactoryText(
        "3\nadd_room\n2\nhall.room\nyard.room\n"
        "game_objects\n8\ntest-plain\n0\nend\n"
        "game_objects\n9\ntest-plain\n1\nend\n"));
    EXPECT_EQ((std::vector<int>{2, 2, 2, 1}), LoadAll(factory, file.GetPtr()));
    EXPECT_EQ((std::vector<int>{2, 2, 1}), CreateAll(factory, 3));
    SharedPtr<Level> level = factory.GetLevel();
    ASSERT_EQ(2, level->GetNumRooms());
    // The last room added is current; each room's id is its index.
    EXPECT_EQ(1, level->GetRoomId());
    // The level answers for its current room. That is now yard.room, which is outdoors, while the
    // first test ends on hall.room and gets true.
    EXPECT_FALSE(level->IsIndoors());
    EXPECT_EQ(0, level->GetRoom(0)->GetId());
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(3, 0).count(8));
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(3, 1).count(9));
}

TEST(LevelFactory, NoWorkersBuildsAnEmptyLevel)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> file = MemoryFile(FactoryText("0\n"));
    EXPECT_EQ((std::vector<int>{1}), LoadAll(factory, file.GetPtr()));
    EXPECT_EQ(1, factory.CreateLevel(0));
    ASSERT_TRUE(factory.GetLevel());
    EXPECT_EQ(0, factory.GetLevel()->GetNumRooms());
    // -1 stands for no current room, since 0 would already be the index of a first room.
    EXPECT_EQ(-1, factory.GetLevel()->GetRoomId());
    // Asked again, there is still nothing to run.
    EXPECT_EQ(1, factory.Load(file.GetPtr()));
    EXPECT_EQ(1, factory.CreateLevel(0));
}

TEST(LevelFactory, BrokenFilesAreReportedAndStopTheLoad)
{
    LevelFiles files;
    // Each body is cut off or wrong one step further along than a valid record, so each row
    // reaches a different check. The "fin" and the missing "end" rows leave out the "// Value"
    // line and still get past the value 42, so comment lines are optional when reading. A
    // test-record without its value fails inside the object's own load, which the worker reports.
    const struct { const char* body; const char* message; } kCases[] = {
        {"", "Expected number of workers."},
        {"-2\n", "Expected number of workers."},
        {"1\n", "Expected worker name."},
        {"1\nnonesuch\n", "Bad worker name: nonesuch"},
        {"1\ngame_objects\n7\ntest-record\n0\n42\nfin\n", "Expected \"end\"."},
        {"1\ngame_objects\n7\ntest-record\n0\n42\n", "Expected \"end\"."},
        {"1\ngame_objects\n7\nno-such-type\n0\nend\n", "Level Worker: Bad name for game object type."},
        {"1\ngame_objects\n", "Expected Game Object ID."},
        {"1\ngame_objects\n7\n", "Expected game object name."},
        {"1\ngame_objects\n7\ntest-record\n", "Expected room ID for Game Object."},
        {"1\ngame_objects\n7\ntest-record\n0\n", "Failed to load game object."},
        {"1\nadd_room\n", "Expected number of rooms."},
        {"1\nadd_room\n2\nhall.room\n", "Expected room file name."},
        {"1\ncharacters\n", "Expected number of characters."},
        {"1\ncharacters\n2\nkeeper\n", "Expected character name."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        LevelFactorySimple factory;
        SharedPtr<File> file = MemoryFile(FactoryText(c.body));
        testing::internal::CaptureStdout();
        const std::vector<int> results = LoadAll(factory, file.GetPtr());
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, results.back());
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
        // A failed load drops the workers it had already read, so a half-read level can't be built
        // or saved.
        EXPECT_TRUE(factory.GetWorkers().empty());
    }
}

TEST(LevelFactory, MessagesNameTheFileAndLine)
{
    LevelFiles files;
    files.Write("zoo.tovu2", FactoryText("1\nnonesuch\n"));
    File file(true, File::kImplPlain);
    ASSERT_TRUE(file.OpenRead("zoo.tovu2"));
    LevelFactorySimple factory;
    testing::internal::CaptureStdout();
    // One call is enough to fail: the first Load reads the count and goes straight on to the first
    // worker.
    EXPECT_EQ(0, factory.Load(&file));
    // The whole output is compared, so nothing else may be printed. The body has only two lines,
    // so the 5 also counts the lines FactoryText puts ahead of it.
    EXPECT_EQ("zoo.tovu2, Line 5: \nBad worker name: nonesuch\n", testing::internal::GetCapturedStdout());
}

TEST(LevelFactory, RoomAndSolidNamesMustNotNameFolders)
{
    LevelFiles files;
    // The room really exists in the subfolder, so "rooms/hall.room" is turned down for its form
    // and not because the file can't be found.
    files.Write("rooms/hall.room", files.Read("hall.room"));
    // Both kinds of slash count as folders on every platform, and ".." is refused even though it
    // holds no slash.
    const char* kNames[] = {"../hall.room", "rooms/hall.room", "rooms\\hall.room", "/tmp/hall.room", ".."};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        LevelFactorySimple factory;
        SharedPtr<File> file = MemoryFile(FactoryText(std::string("1\nadd_room\n1\n") + name + "\n"));
        testing::internal::CaptureStdout();
        const std::vector<int> results = LoadAll(factory, file.GetPtr());
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, results.back());
        EXPECT_NE(std::string::npos, output.find(std::string("Bad file name, folders are not allowed: ") + name))
            << output;
    }
}

// A binary level's names end at a 0 byte, so they can hold a line break,
// which the level saved as text would split over two lines and read back
// as other records: such a name is refused when it is read.
TEST(LevelFactory, BinaryNameWithALineBreakIsRefused)
{
    // Copies the four bytes of the int as they lie in memory, so the test data has the byte order
    // of the machine that runs it.
    auto binaryInteger = [](int value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    const std::string name("hall\n.room");
    // In order: version 11, one worker, its type name, one room, the room's name. The length 9 for
    // "add_room" takes in the 0 byte that ends the literal, which a binary name needs. The room's
    // name gets its 0 byte added by hand.
    const std::string binary = binaryInteger(11) + binaryInteger(1) + std::string("add_room", 9) + binaryInteger(1) +
                               name + std::string(1, '\0');
    LevelFactorySimple factory;
    SharedPtr<File> file = MemoryFile(binary, "zoo.tovu2", true);
    testing::internal::CaptureStdout();
    const std::vector<int> results = LoadAll(factory, file.GetPtr());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, results.back());
    // The refusal shares the message used for folders, and the name is printed as read, with its
    // line break.
    EXPECT_NE(std::string::npos, output.find("Bad file name, folders are not allowed: " + name)) << output;
}

TEST(LevelFactory, RoomThatFailsToLoadStopsTheBuild)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> file = MemoryFile(FactoryText(
        "2\nadd_room\n1\nmissing.room\ngame_objects\n7\ntest-plain\n0\nend\n"));
    // Loading succeeds because the worker only notes the room's name. The room file is first
    // opened when the worker runs.
    EXPECT_EQ((std::vector<int>{2, 2, 1}), LoadAll(factory, file.GetPtr()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, factory.CreateLevel(0));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("missing.room, Line 0: \nCouldn't open file.")) << output;
    // The failed worker is not counted as done, and the build stops before the second worker, so
    // object 7 never reaches the registry.
    EXPECT_EQ(0, factory.GetWorkersDone());
    EXPECT_FALSE(files.Engine()->GetGameObject(7));
}

TEST(LevelFactory, SaveWritesEveryWorkerHeld)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> in = MemoryFile(kTwoWorkers);
    LoadAll(factory, in.GetPtr());
    SharedPtr<File> out = MemoryOutput();
    // Saving needs only the loaded workers. No level has been built here.
    EXPECT_TRUE(factory.Save(out.GetPtr()));
    EXPECT_EQ(kTwoWorkers, MemoryText(out));
}

TEST(LevelFactory, RemovedObjectLeavesTheRegistryAndTheNextSave)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> in = MemoryFile(FactoryText(
        "3\nadd_room\n1\nhall.room\n"
        "game_objects\n7\ntest-plain\n0\nend\n"
        "game_objects\n8\ntest-plain\n0\nend\n"));
    LoadAll(factory, in.GetPtr());
    CreateAll(factory, 0);
    ASSERT_TRUE(factory.GetObjectWorker(7));
    // Holding the object here keeps it alive after the level and the registry let go of it, so its
    // level pointer can still be checked below.
    const SharedPtr<GameObject> object7 = files.Engine()->GetGameObject(7);
    ASSERT_TRUE(object7);

    // One call on the worker has to undo all that the build did: the factory's record, the
    // engine's registry by id and by room, and the level's own list. The worker itself goes too,
    // which brings the count from 3 to 2 and keeps the object out of the next save.
    EXPECT_TRUE(factory.GetObjectWorker(7)->RemoveFromLevel());
    EXPECT_FALSE(factory.GetObjectWorker(7));
    EXPECT_FALSE(files.Engine()->GetGameObject(7));
    EXPECT_EQ(0u, files.Engine()->GetGameObjectsInRoom(0, 0).count(7));
    EXPECT_TRUE(files.Engine()->GetGameObject(8));
    // Off the level's own list too, and no longer in the level.
    ASSERT_EQ(1u, factory.GetLevel()->GetGameObjects().size());
    EXPECT_EQ(8, factory.GetLevel()->GetGameObjects()[0]->GetId());
    EXPECT_EQ(nullptr, object7->GetLevel());
    EXPECT_EQ(2, factory.GetWorkerCount());

    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(factory.Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n8\ntest-plain\n0\nend\n"), MemoryText(out));

    // An id no worker made changes nothing.
    factory.RemoveObjectWorker(99);
    EXPECT_EQ(2, factory.GetWorkerCount());
    EXPECT_EQ(2u, factory.GetWorkers().size());
}

TEST(LevelFactory, AddedWorkersAreSavedAndRunOnlyWhenAsked)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> in = MemoryFile(kTwoWorkers);
    LoadAll(factory, in.GetPtr());
    CreateAll(factory, 0);

    // Object 21 names room 3 although the level has only room 0: it is registered under that
    // number all the same. Object 22 isn't run, so it has no registry entry and no record by id,
    // yet it is still saved.
    const struct { int id; int roomId; bool runNow; bool registered; } kCases[] = {
        {20, 0, true, true}, {21, 3, true, true}, {22, 0, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        SharedPtr<GameObject> object(new TestGameObject(c.id, "test-plain"));
        object->SetRoomId(c.roomId);
        SharedPtr<LevelWorkerGameObjects> worker(new LevelWorkerGameObjects);
        worker->SetGameObject(object);
        factory.AddWorker(worker, c.runNow);
        EXPECT_EQ(&factory, worker->GetOwner());
        EXPECT_EQ(c.registered ? 1u : 0u, files.Engine()->GetGameObjectsInRoom(0, c.roomId).count(c.id));
        // For the worker that wasn't run the lookup gives no worker, so the comparison is false
        // and matches its registered flag.
        EXPECT_EQ(c.registered, factory.GetObjectWorker(c.id).GetPtr() == worker.GetPtr());
    }
    // Both counts keep to the two workers of the file. The number written by Save is that of the
    // workers held, which is 5 here: two from the file and three added.
    EXPECT_EQ(2, factory.GetWorkerCount());
    EXPECT_EQ(2, factory.GetWorkersDone());
    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(factory.Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("5\nadd_room\n1\nhall.room\ngame_objects\n7\ntest-record\n0\n// Value\n42\nend\n"
                          "game_objects\n20\ntest-plain\n0\nend\n"
                          "game_objects\n21\ntest-plain\n3\nend\n"
                          "game_objects\n22\ntest-plain\n0\nend\n"),
              MemoryText(out));
}

TEST(LevelFactory, WorkerThatCannotSaveFailsTheSave)
{
    LevelFiles files;
    LevelFactorySimple factory;
    // The worker has no game object to write, which makes its save fail. It must not be run
    // either, as this factory has no level yet.
    factory.AddWorker(SharedPtr<LevelWorker>(new LevelWorkerGameObjects), false);
    SharedPtr<File> out = MemoryOutput();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(factory.Save(out.GetPtr()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Couldn't save level factory worker."));
}

TEST(LevelWorkers, RoomWithoutNamesIsTheEmptyRoom)
{
    LevelFiles files;
    // The worker falls back on the name "empty.room". Giving it the yard's contents makes it an
    // outdoor room, which the last check relies on.
    files.Write("empty.room", files.Read("yard.room"));
    Level level;
    LevelWorkerAddRoom worker;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(worker.AddToLevel(&level, nullptr));
    // Running the worker again adds a second room and doesn't replace the first, so the printed
    // total is 2 and the current room id is 1.
    EXPECT_TRUE(worker.AddToLevel(&level, nullptr));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, output.find("Adding a room.\n")) << output;
    EXPECT_NE(std::string::npos, output.find(" Level rooms (add feature): 2\n")) << output;
    ASSERT_EQ(2, level.GetNumRooms());
    EXPECT_EQ(1, level.GetRoomId());
    EXPECT_FALSE(level.IsIndoors());
}

TEST(LevelWorkers, RoomNamesAreSavedWithoutFolders)
{
    LevelWorkerAddRoom worker;
    // Names set from code are cut down to the bare file name by the time they are saved, for
    // either kind of slash and with a drive letter. Names read from a level file are refused
    // instead.
    worker.AddRoomFileName("rooms/hall.room");
    worker.AddRoomFileName("C:\\zoo\\yard.room");
    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("2\nhall.room\nyard.room\n"), MemoryText(out));
}

TEST(LevelWorkers, CharacterNamesAreReadAndWrittenBack)
{
    LevelFiles files;
    LevelWorkerAddCharacters worker;
    SharedPtr<File> in = MemoryFile(FactoryText("2\nkeeper\nvisitor\n"));
    EXPECT_TRUE(worker.Load(in.GetPtr()));
    EXPECT_EQ((std::vector<std::string>{"keeper", "visitor"}), worker.GetCharacterNames());

    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("2\nkeeper\nvisitor\n"), MemoryText(out));

    LevelWorkerAddCharacters none;
    SharedPtr<File> empty = MemoryFile(FactoryText("0\n"));
    EXPECT_TRUE(none.Load(empty.GetPtr()));
    EXPECT_TRUE(none.GetCharacterNames().empty());
}

TEST(LevelWorkers, CharactersTakeIdsFromOneAlongTheDiagonal)
{
    LevelFiles files;
    // The names must be in the manager before the build, since the worker looks each of them up
    // when it runs. Loading the level file does not need them.
    ASSERT_TRUE(LoadTinyCharacterList(files, {"keeper", "visitor"}));
    LevelFactorySimple factory;
    SharedPtr<File> file =
        MemoryFile(FactoryText("2\nadd_room\n2\nhall.room\nyard.room\ncharacters\n3\nkeeper\nvisitor\nkeeper\n"));
    EXPECT_EQ((std::vector<int>{2, 2, 1}), LoadAll(factory, file.GetPtr()));
    EXPECT_EQ((std::vector<int>{2, 1}), CreateAll(factory, 3));
    Level* level = factory.GetLevel().GetPtr();
    // Ids count up from 1 in file order, and a name used twice gives two objects. Each step along
    // the diagonal is 2 in both x and z: the third character, id 3, stands at 4, 13, 4.
    const struct {
        int id;
        const char* name;
        float position;
    } kExpected[] = {{1, "keeper", 0}, {2, "visitor", 2}, {3, "keeper", 4}};
    ASSERT_EQ(3u, level->GetGameObjects().size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* object = dynamic_cast<CharacterGameObject*>(level->GetGameObjects()[i].GetPtr());
        ASSERT_TRUE(object);
        EXPECT_EQ(kExpected[i].id, object->GetId());
        EXPECT_STREQ("character", object->GetTypeName());
        // The record names no room, so the characters go to the current one: yard.room, the last
        // added, with index 1.
        EXPECT_EQ(1, object->GetRoomId());
        EXPECT_EQ(0, object->GetState());
        EXPECT_EQ(level, object->GetLevel());
        ASSERT_EQ(1u, object->GetCharacters().size());
        EXPECT_EQ(kExpected[i].name, object->GetCharacters().front()->GetName());
        Orientation placed;
        placed.SetVertex(VertexBase(kExpected[i].position, 13, kExpected[i].position));
        EXPECT_EQ(placed.ToString(), object->GetOrientation()->ToString());
    }
    // The manager is shared by the whole process, so its characters would otherwise still be there
    // for the next test.
    Singleton<SingleCharacterManager>::Instance()->Clear();
}

TEST(LevelWorkers, CharacterTheManagerDoesNotKnowStopsTheBuild)
{
    LevelFiles files;
    // Emptied here as well, so the result doesn't depend on which tests ran before.
    Singleton<SingleCharacterManager>::Instance()->Clear();
    LevelWorkerAddCharacters worker;
    worker.AddCharacterName("keeper");
    Level level;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(worker.AddToLevel(&level, nullptr));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Bad mesh name: keeper")) << output;
    EXPECT_TRUE(level.GetGameObjects().empty());
}

// Supplies the two overrides a concrete worker needs, so the base's reading and writing can be
// tested alone. The type name also shows up in the base's message about a missing room id.
class SolidsWorker : public LevelWorkerAddSolidsBase {
public:
    const char* GetTypeName() override { return "solids"; }
    bool AddToLevel(Level*, PlacementList*) override { return true; }
};

TEST(LevelWorkers, SolidsBaseReadsAndWritesBareNames)
{
    LevelFiles files;
    // A negative number of solids is accepted, unlike a negative number of workers in a level
    // file. An empty message is found in any output, so for the rows that succeed only the result
    // of Load counts.
    const struct { const char* body; bool isRead; const char* message; } kCases[] = {
        {"2\ntree.comp\n// a comment\nbush.comp\n", true, ""},
        {"0\n", true, ""},
        {"-3\n", true, ""},
        {"", false, "Expected number of solids."},
        {"2\ntree.comp\n", false, "Expected solid name."},
        {"1\n../tree.comp\n", false, "Bad file name, folders are not allowed: ../tree.comp"},
        {"1\ntrees/oak.comp\n", false, "Bad file name, folders are not allowed: trees/oak.comp"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        SolidsWorker worker;
        SharedPtr<File> in = MemoryFile(FactoryText(c.body));
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.isRead, worker.Load(in.GetPtr()));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
    }
    SolidsWorker worker;
    SharedPtr<File> in = MemoryFile(FactoryText("2\ntree.comp\nbush.comp\n"));
    ASSERT_TRUE(worker.Load(in.GetPtr()));
    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(worker.Save(out.GetPtr()));
    EXPECT_EQ(FactoryText("2\ntree.comp\nbush.comp\n"), MemoryText(out));
}

TEST(LevelWorkers, RoomIdIsWrittenFirstAndReadBack)
{
    LevelFiles files;
    SolidsWorker worker;
    // A worker has room id -1 until one is set or read.
    EXPECT_EQ(-1, worker.GetRoomId());
    worker.SetRoomId(3);
    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(worker.SaveRoomId(out.GetPtr()));
    EXPECT_EQ(FactoryText("// Room ID\n3\n"), MemoryText(out));

    SolidsWorker reader;
    SharedPtr<File> in = MemoryFile(MemoryText(out));
    EXPECT_TRUE(reader.LoadRoomId(in.GetPtr()));
    EXPECT_EQ(3, reader.GetRoomId());
    testing::internal::CaptureStdout();
    // The first read used up the only number in the file, so a second one meets its end and must
    // fail with a message that names the worker's type.
    EXPECT_FALSE(reader.LoadRoomId(in.GetPtr()));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("Expected Room ID for Level Worker solids"));
}

TEST(LevelWorkers, FactoryKnowsTheEngineWorkers)
{
    SingleLevelWorkerFactory factory;
    const char* kNames[] = {"add_room", "characters", "game_objects"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        SharedPtr<LevelWorker> worker(factory.Create(name));
        ASSERT_TRUE(worker);
        EXPECT_STREQ(name, worker->GetTypeName());
    }
    // An unknown name gives no worker, which the level factory turns into its "Bad worker name"
    // message.
    EXPECT_FALSE(factory.Create("add-pet"));
}


TEST(LevelFactory, WorkerKeptPastItsFactoryNoLongerReachesIt)
{
    LevelFiles files;
    SharedPtr<LevelWorker> worker;
    {
        SharedPtr<LevelFactorySimple> factory(new LevelFactorySimple);
        SharedPtr<File> in = MemoryFile(FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n7\ntest-plain\n0\nend\n"));
        LoadAll(*factory, in.GetPtr());
        CreateAll(*factory, 0);
        // This reference keeps the worker alive when the factory is destroyed at the end of the
        // block.
        worker = factory->GetObjectWorker(7);
        ASSERT_TRUE(worker);
    }
    // The factory has to clear the owner of its workers when it goes, or the worker would call
    // into a destroyed factory on removal. With no owner, the worker still takes its object out of
    // the engine's registry.
    EXPECT_EQ(nullptr, worker->GetOwner());
    EXPECT_TRUE(worker->RemoveFromLevel());
    EXPECT_FALSE(files.Engine()->GetGameObject(7));
}

TEST(LevelFactory, TwoObjectsWithOneIdStopTheBuild)
{
    LevelFiles files;
    LevelFactorySimple factory;
    SharedPtr<File> in = MemoryFile(FactoryText(
        "3\nadd_room\n1\nhall.room\n"
        "game_objects\n7\ntest-record\n0\n// Value\n1\nend\n"
        "game_objects\n7\ntest-record\n0\n// Value\n2\nend\n"));
    // Both records are well formed, so the load accepts them. The clash of ids only shows when the
    // second object is added: the room and the first object answer 2, the second object 0.
    LoadAll(factory, in.GetPtr());
    testing::internal::CaptureStdout();
    const std::vector<int> results = CreateAll(factory, 0);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<int>{2, 2, 0}), results);
    EXPECT_NE(std::string::npos, output.find("Game object ID used twice in a level: 7"));
}

TEST(LevelFactory, ObjectIdOfAnotherWorkerStopsTheBuild)
{
    // The keeper of a "characters" worker takes id 1, whichever worker
    // recorded it first keeps it: a later worker reusing it must not take
    // over the record (taking the object out would delete the wrong worker).
    LevelFiles files;
    ASSERT_TRUE(LoadTinyCharacterList(files, {"keeper"}));
    const struct { const char* workers; const char* firstType; const char* objectType; } kCases[] = {
        {"game_objects\n1\ntest-plain\n0\nend\ncharacters\n1\nkeeper\n", "game_objects", "test-plain"},
        {"characters\n1\nkeeper\ngame_objects\n1\ntest-plain\n0\nend\n", "characters", "character"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.workers);
        // The engine is shared by both cases, so object 1 of the first case has to go before the
        // second builds its own.
        files.Engine()->ClearGameObjects();
        LevelFactorySimple factory;
        SharedPtr<File> in = MemoryFile(FactoryText(std::string("3\nadd_room\n1\nhall.room\n") + c.workers));
        EXPECT_EQ((std::vector<int>{2, 2, 2, 1}), LoadAll(factory, in.GetPtr()));
        testing::internal::CaptureStdout();
        const std::vector<int> results = CreateAll(factory, 0);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ((std::vector<int>{2, 2, 0}), results);
        EXPECT_NE(std::string::npos, output.find("Game object ID used twice in a level: 1")) << output;
        // The failed build leaves the first holder of id 1 untouched: its worker is still the one
        // on record, its object is still registered, and the level holds just that one object.
        ASSERT_TRUE(factory.GetObjectWorker(1));
        EXPECT_STREQ(c.firstType, factory.GetObjectWorker(1)->GetTypeName());
        ASSERT_TRUE(files.Engine()->GetGameObject(1));
        EXPECT_STREQ(c.objectType, files.Engine()->GetGameObject(1)->GetTypeName());
        EXPECT_EQ(1u, factory.GetLevel()->GetGameObjects().size());
    }
    files.Engine()->ClearGameObjects();
    Singleton<SingleCharacterManager>::Instance()->Clear();
}

TEST(LevelFactory, GridSettingsAreReadByTheFirstBuildOfARun)
{
    LevelFiles files;
    ForgetLevelGridSettings();
    files.Engine()->SetConfigValue("play_area_size", "30.9");
    files.Engine()->SetConfigValue("level_grid_spacing", "10");
    // The settings are put back to their defaults at the end of each pass, so the second step
    // already runs with changed values and must still give 30 and 9. Only after forgetting does
    // the third step read 70 and 289. The set value of 30.9 comes out as 30, so the fraction is
    // cut off and not rounded.
    const struct { bool isNewRun; int playArea; int squares; } kSteps[] = {
        {false, 30, 9},
        // Changed settings wait for the next run.
        {false, 30, 9},
        {true, 70, 289},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.playArea);
        if (step.isNewRun)
            ForgetLevelGridSettings();
        LevelFactorySimple factory;
        SharedPtr<File> in = MemoryFile(FactoryText("1\nadd_room\n1\nhall.room\n"));
        LoadAll(factory, in.GetPtr());
        EXPECT_EQ((std::vector<int>{1}), CreateAll(factory, 0));
        EXPECT_EQ(step.playArea, factory.GetLevel()->GetPlayAreaSize());
        EXPECT_EQ(step.squares, factory.GetPlacementList().GetCount());
        SetGameConfigDefaults();
    }
    // The next build of the process reads its own settings.
    ForgetLevelGridSettings();
}

}
}
