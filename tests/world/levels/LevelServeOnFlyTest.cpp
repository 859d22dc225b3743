/*
 * Checks how a level is loaded step by step, cached, saved and served again. Load is called
 * repeatedly: 2 asks for another call, 1 means done and 0 means failure. Workers read from a level
 * file gather in the server's factory, then build a Level whose objects enter the engine's
 * registry. A finished level is kept under its name together with its factory, and SaveLevel
 * writes that factory's workers as text. The tests set up a LevelFiles before any server, as its
 * files and registry are what the server works on.
 */
#include "world/levels/LevelServeOnFly.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelWorkers.h"
#include "world/levels/Room.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileImplStd.h"
#include "foundation/files/GlueFile.h"
#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/LevelTestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace Tovu {
namespace {

// One worker adds two rooms, the next an object with id 7 in room 0 carrying the value 42, the
// last an object with id 8 in room 1. The number after the type name is the room. Saved levels are
// compared with this text byte for byte, so its line breaks and the "// Value" line matter too.
const std::string kThreeWorkers = FactoryText(
    "3\n"
    "add_room\n2\nhall.room\nyard.room\n"
    "game_objects\n7\ntest-record\n0\n// Value\n42\nend\n"
    "game_objects\n8\ntest-plain\n1\nend\n");

// The results of Load until it stops answering 2.
std::vector<int> LoadAll(LevelServeOnFly& server, const std::string& name, bool userDefined = false,
                         bool factoryOnly = false)
{
    // The first call is made unconditionally, so the result is never empty and back() may be used
    // on it.
    std::vector<int> results;
    int result = 2;
    // The cap of 50 keeps a Load that never leaves 2 from hanging the run; the overlong result
    // then fails the comparison with the expected calls.
    while (result == 2 && results.size() < 50) {
        result = server.Load(name, userDefined, 0, factoryOnly);
        results.push_back(result);
    }
    return results;
}

// Returns what run prints to stdout. GoogleTest allows one stdout capture at a time, so calls must
// not be nested, and a run that throws would leave the capture switched on.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// The counts fit one worker read per call, the first call also opening the file, and then one
// worker built per call: 3 + 3 = 6. A file with two workers takes 2 + 2 = 4 by the same rule.
TEST(LevelServeOnFly, ThreeWorkersTakeSixCalls)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    EXPECT_FALSE(server.GetLevel());
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, "zoo.tovu2"));
    SharedPtr<Level> level = server.GetLevel();
    ASSERT_TRUE(level);
    // Server and factory must share one Level object, not hold two equal ones.
    EXPECT_EQ(level.GetPtr(), server.GetLevelFactory()->GetLevel().GetPtr());
    EXPECT_EQ(2, level->GetNumRooms());
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(0, 0).count(7));
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(0, 1).count(8));
    EXPECT_EQ(3, server.GetLevelFactory()->GetWorkerCount());
    EXPECT_EQ(3, server.GetLevelFactory()->GetWorkersDone());
}

// Reading alone takes three calls that answer 2 and a fourth that answers 1 without a level. The
// full load afterwards needs just the three building calls, because the workers already read stay
// in the factory.
TEST(LevelServeOnFly, FactoryOnlyReadsWithoutBuildingOrCaching)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    EXPECT_EQ((std::vector<int>{2, 2, 2, 1}), LoadAll(server, "zoo.tovu2", false, true));
    EXPECT_FALSE(server.GetLevel());
    EXPECT_FALSE(server.GetLevelFactory()->GetLevel());
    EXPECT_EQ(3, server.GetLevelFactory()->GetWorkerCount());
    // Not cached: asking for the level itself goes on with the workers read.
    EXPECT_EQ((std::vector<int>{2, 2, 1}), LoadAll(server, "zoo.tovu2"));
    EXPECT_TRUE(server.GetLevel());
}

TEST(LevelServeOnFly, CachedLevelComesBackAtOnceWithItsObjects)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    LoadAll(server, "zoo.tovu2");
    SharedPtr<Level> level = server.GetLevel();
    // With the registry cleared and the file deleted, the answer 1 below can come only from the
    // cache. Serving a cached level must therefore register its objects again, and the total of 2
    // shows that none is missing or extra.
    files.Engine()->ClearGameObjects();
    std::filesystem::remove(files.Path() + "zoo.tovu2");

    EXPECT_EQ(1, server.Load("zoo.tovu2", false, 0, false));
    EXPECT_EQ(level.GetPtr(), server.GetLevel().GetPtr());
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(0, 0).count(7));
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(0, 1).count(8));
    EXPECT_EQ(2u, files.Engine()->GetGameObjects().size());
}

TEST(LevelServeOnFly, ClearedCacheReadsAndBuildsAgain)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    LoadAll(server, "zoo.tovu2");
    // Holding the old level and factory keeps them alive, so their addresses cannot be reused and
    // the pointer comparisons below really prove that both were made anew.
    SharedPtr<Level> first = server.GetLevel();
    SharedPtr<LevelFactorySimple> firstFactory = server.GetLevelFactory();
    server.ClearCache();
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, "zoo.tovu2"));
    EXPECT_NE(first.GetPtr(), server.GetLevel().GetPtr());
    EXPECT_NE(firstFactory.GetPtr(), server.GetLevelFactory().GetPtr());
    EXPECT_EQ(2, server.GetLevel()->GetNumRooms());
}

// SaveLevel works from the factory in place. If a's level came back while b's factory stayed, the
// save would write b's two workers instead of a's three.
TEST(LevelServeOnFly, CachedLevelBringsBackItsOwnFactory)
{
    LevelFiles files;
    files.Write("a.tovu2", kThreeWorkers);
    files.Write("b.tovu2", FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n30\ntest-plain\n0\nend\n"));
    LevelServeOnFly server;
    LoadAll(server, "a.tovu2");
    SharedPtr<LevelFactorySimple> factoryA = server.GetLevelFactory();
    LoadAll(server, "b.tovu2");
    EXPECT_NE(factoryA.GetPtr(), server.GetLevelFactory().GetPtr());

    EXPECT_EQ(1, server.Load("a.tovu2", false, 0, false));
    EXPECT_EQ(factoryA.GetPtr(), server.GetLevelFactory().GetPtr());
    ASSERT_TRUE(server.SaveLevel(files.Path() + "saved.tovu2", false));
    EXPECT_EQ(kThreeWorkers, files.Read("saved.tovu2"));
}

TEST(LevelServeOnFly, CachedLevelAbandonsALoadUnderWay)
{
    LevelFiles files;
    files.Write("a.tovu2", kThreeWorkers);
    files.Write("b.tovu2", FactoryText("3\nadd_room\n1\nhall.room\n"
                                       "game_objects\n30\ntest-plain\n0\nend\n"
                                       "game_objects\n31\ntest-plain\n0\nend\n"));
    LevelServeOnFly server;
    LoadAll(server, "a.tovu2");
    SharedPtr<LevelFactorySimple> factoryA = server.GetLevelFactory();
    // One of b's three workers has been read when a is asked for again. Serving a must drop that
    // unfinished read.
    EXPECT_EQ(2, server.Load("b.tovu2", false, 0, false));
    EXPECT_EQ(1, server.Load("a.tovu2", false, 0, false));

    // All six calls are needed again, not the five that would be left if b's read had been
    // resumed.
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, "b.tovu2"));
    EXPECT_EQ(2u, server.GetLevel()->GetGameObjects().size());
    EXPECT_TRUE(files.Engine()->GetGameObject(31));
    // None of b's workers may have been added to a's factory, which a's cached level still depends
    // on.
    EXPECT_EQ(3u, factoryA->GetWorkers().size());
    EXPECT_EQ(1, server.Load("a.tovu2", false, 0, false));
    EXPECT_EQ(factoryA.GetPtr(), server.GetLevelFactory().GetPtr());
}

TEST(LevelServeOnFly, MissingFilesAreReported)
{
    LevelFiles files;
    const struct { const char* name; bool userDefined; const char* message; } kCases[] = {
        {"/no/such/folder/zoo.tovu2", true, "Couldn't open user-defined level factory file."},
        {"nowhere.tovu2", false, "Couldn't open level factory file."},
        {"levels/nowhere.tovu2", false, "Couldn't open level factory file."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LevelServeOnFly server;
        // A new server already owns a factory, before anything is loaded.
        SharedPtr<LevelFactorySimple> factory = server.GetLevelFactory();
        // Starts at a value that is neither failure, success nor "call again", so the 0 must come
        // from Load.
        int result = -1;
        const std::string output = Captured([&] { result = server.Load(c.name, c.userDefined, 0, false); });
        EXPECT_EQ(0, result);
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
        // Nothing was opened, so the factory in place stays.
        EXPECT_EQ(factory.GetPtr(), server.GetLevelFactory().GetPtr());
    }
}

// A failed open must leave nothing behind under that name. If the failure were remembered, the
// same server would not find the file once it exists.
TEST(LevelServeOnFly, RetryAfterAFailedOpenOpensAgain)
{
    LevelFiles files;
    LevelServeOnFly server;
    Captured([&] { EXPECT_EQ(0, server.Load("late.tovu2", false, 0, false)); });
    files.Write("late.tovu2", kThreeWorkers);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, "late.tovu2"));
}

// The first worker is read before the unknown name "nonesuch" ends the load with 0. Were that
// worker kept, the retry would finish with 1 + 3 = 4 workers instead of the 3 in the new file.
TEST(LevelServeOnFly, RetryAfterABrokenFileStartsFromTheTop)
{
    LevelFiles files;
    files.Write("zoo.tovu2", FactoryText("2\ngame_objects\n7\ntest-plain\n0\nend\nnonesuch\n"));
    LevelServeOnFly server;
    std::vector<int> results;
    Captured([&] { results = LoadAll(server, "zoo.tovu2"); });
    EXPECT_EQ((std::vector<int>{2, 0}), results);
    files.Write("zoo.tovu2", kThreeWorkers);
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, "zoo.tovu2"));
    EXPECT_EQ(3u, server.GetLevelFactory()->GetWorkers().size());
}

// The file lies in a second temporary folder, apart from the one LevelFiles provides, and its path
// contains a space. The room it names is still given by bare name.
TEST(LevelServeOnFly, UserFileIsReadByItsFullPath)
{
    LevelFiles files;
    TestTempDir saves;
    saves.Write("Tovu Kolbrin/keeper.tovu2",
                FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n12\ntest-plain\n0\nend\n"));
    LevelServeOnFly server;
    EXPECT_EQ((std::vector<int>{2, 2, 2, 1}),
              LoadAll(server, saves.Path() + "Tovu Kolbrin/keeper.tovu2", true));
    EXPECT_TRUE(files.Engine()->GetGameObject(12));
}

// A binary level-factory file holding an "add_room" worker with "hall.room"
// and one "game_objects" worker.
std::string BinaryFactory(int objectId)
{
    // Strings are stored with their terminating zero, so each length is one more than the letters:
    // "add_room" has 8 and is given as 9, "end" has 3 and is given as 4. Without the explicit
    // length, std::string would stop before the zero. The U32(2) is the number of workers that
    // follow and must match them.
    return U32(11) + U32(2) + std::string("add_room", 9) + U32(1) + std::string("hall.room", 10) +
           std::string("game_objects", 13) + U32(objectId) + std::string("test-plain", 11) + U32(0) +
           std::string("end", 4);
}

// The binary form holds object 5 and the text form object 6, so the id found afterwards tells
// which one was read. The name with "levels/" in front must find the same archive member as the
// bare name.
TEST(LevelServeOnFly, ShippedFileIsReadFromTheArchiveBinaryFirst)
{
    const struct { bool hasBinary; const char* name; int id; } kCases[] = {
        {true, "demo.tovu2", 5}, {true, "levels/demo.tovu2", 5}, {false, "demo.tovu2", 6}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.name << " binary " << c.hasBinary);
        LevelFiles files;
        // The room and what it names come from the archive too.
        std::vector<GlueMember> members = {
            {"demo.tovu2", FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n6\ntest-plain\n0\nend\n")},
            {"hall.room", files.Read("hall.room")},
            {"light.lite", files.Read("light.lite")},
            {"empty.comp", files.Read("empty.comp")}};
        if (c.hasBinary)
            members.push_back({"demo.tovu2b", BinaryFactory(5)});
        files.Write("test.glue", ArchiveBytes(members));
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("test.glue"));
        LevelServeOnFly server;
        std::vector<int> results;
        const std::string output = Captured([&] { results = LoadAll(server, c.name); });
        // The archive is opened through a static call, not through the server, so it is switched
        // away before the checks and does not stay in use after the case.
        FileImplGlue::OpenGlueFile("none.glue");
        EXPECT_EQ((std::vector<int>{2, 2, 2, 1}), results);
        // A missing binary form is no error: the text one is read instead.
        EXPECT_EQ(output.find("No such file"), std::string::npos) << output;
        EXPECT_TRUE(files.Engine()->GetGameObject(c.id));
        EXPECT_EQ(1u, files.Engine()->GetGameObjects().size());
    }
}

TEST(LevelServeOnFly, DownloadedFileIsReadFromMemoryAndCached)
{
    LevelFiles files;
    LevelServeOnFly server;
    SharedPtr<File> file = MemoryFile(kThreeWorkers, "memfile");
    // Called once before the loop, never inside it: the workers read so far live in the factory,
    // and replacing it between calls would lose them.
    server.NewFactory();
    std::vector<int> results;
    int result = 2;
    while (result == 2 && results.size() < 20) {
        // The same File is passed on each call, since reading goes on from where the previous call
        // stopped.
        result = server.LoadFromFile(file.GetPtr(), "downloaded-data", 0, false);
        results.push_back(result);
    }
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), results);
    SharedPtr<Level> level = server.GetLevel();
    // No file of this name was written, so the answer 1 shows that the name given to LoadFromFile
    // serves as the cache key.
    EXPECT_EQ(1, server.Load("downloaded-data", false, 0, false));
    EXPECT_EQ(level.GetPtr(), server.GetLevel().GetPtr());
}

// NewFactory clears the registry and puts an empty factory in place, but the server goes on
// holding the level it had. Until the next load, level and factory do not belong together.
TEST(LevelServeOnFly, NewFactoryEmptiesTheRegistryAndKeepsTheLevel)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    LoadAll(server, "zoo.tovu2");
    SharedPtr<Level> level = server.GetLevel();
    SharedPtr<LevelFactorySimple> factory = server.GetLevelFactory();
    server.NewFactory();
    EXPECT_TRUE(files.Engine()->GetGameObjects().empty());
    EXPECT_EQ(level.GetPtr(), server.GetLevel().GetPtr());
    EXPECT_NE(factory.GetPtr(), server.GetLevelFactory().GetPtr());
    EXPECT_TRUE(server.GetLevelFactory()->GetWorkers().empty());
}

TEST(LevelServeOnFly, SavedLevelLoadsBackTheSame)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    LevelServeOnFly server;
    LoadAll(server, "zoo.tovu2");
    const std::string saved = files.Path() + "saved.tovu2";
    ASSERT_TRUE(server.SaveLevel(saved, false));
    EXPECT_EQ(kThreeWorkers, files.Read("saved.tovu2"));

    // Without this the server would still hold the level under its first name; clearing makes sure
    // that what is checked below was built from the saved text.
    server.ClearCache();
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, saved, true));
    SharedPtr<Level> level = server.GetLevel();
    ASSERT_EQ(2, level->GetNumRooms());
    EXPECT_TRUE(level->GetRoom(0)->IsIndoors());
    EXPECT_FLOAT_EQ(0.25f, level->GetRoom(0)->GetFogDensity());
    EXPECT_FALSE(level->GetRoom(1)->IsIndoors());
    // The level lists its objects in the order of their workers in the file, so 7 comes before 8.
    ASSERT_EQ(2u, level->GetGameObjects().size());
    const GameObject* record = level->GetGameObjects()[0].GetPtr();
    EXPECT_EQ(7, record->GetId());
    EXPECT_EQ(0, record->GetRoomId());
    // The cast is unchecked and holds only because the first object in the text is the
    // "test-record" one.
    EXPECT_EQ(42, static_cast<const RecordObject*>(record)->value);
    EXPECT_EQ(8, level->GetGameObjects()[1]->GetId());
    EXPECT_EQ(1, level->GetGameObjects()[1]->GetRoomId());

    // Saving what was loaded from a save must give the same bytes, so repeated saves do not drift.
    ASSERT_TRUE(server.SaveLevel(files.Path() + "again.tovu2", false));
    EXPECT_EQ(files.Read("saved.tovu2"), files.Read("again.tovu2"));
}

// With the binary flag set, SaveLevel answers true and leaves no file, so true alone does not mean
// that a file exists.
TEST(LevelServeOnFly, BinarySaveWritesNothing)
{
    LevelFiles files;
    LevelServeOnFly server;
    EXPECT_TRUE(server.SaveLevel(files.Path() + "zoo.tovu2", true));
    EXPECT_FALSE(std::filesystem::exists(files.Path() + "zoo.tovu2"));
}

// Text goes to a temporary path first and takes the target's place only when complete. Each of the
// three failures comes at a different stage, and after each the old file must still have its full
// text.
TEST(LevelServeOnFly, FailedSaveKeepsTheOldFile)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    const std::string target = files.Path() + "zoo.tovu2";

    // A worker that cannot write its record.
    {
        LevelServeOnFly server;
        // The worker has been given no game object, so it has nothing to write and its save fails.
        server.GetLevelFactory()->AddWorker(SharedPtr<LevelWorker>(new LevelWorkerGameObjects), false);
        // Starts as true so that the false checked below has to come from SaveLevel.
        bool isSaved = true;
        const std::string output = Captured([&] { isSaved = server.SaveLevel(target, false); });
        EXPECT_FALSE(isSaved);
        EXPECT_NE(std::string::npos, output.find("Couldn't save level factory worker.")) << output;
        EXPECT_NE(std::string::npos, output.find("Level save: failed to save factory (NON binary)")) << output;
        EXPECT_EQ(kThreeWorkers, files.Read("zoo.tovu2"));
    }
    // The file cannot be made: a folder stands where its temporary goes.
    {
        std::filesystem::create_directory(TemporaryPathFor(target));
        LevelServeOnFly server;
        bool isSaved = true;
        const std::string output = Captured([&] { isSaved = server.SaveLevel(target, false); });
        // Removed before the checks, since the next block writes to the same temporary path and
        // the folder would make it fail for the wrong reason.
        std::filesystem::remove(TemporaryPathFor(target));
        EXPECT_FALSE(isSaved);
        EXPECT_NE(std::string::npos, output.find("Couldn't open level factory file for saving.")) << output;
        // The file and the system's reason are named; no line number.
        EXPECT_NE(std::string::npos, output.find("Couldn't write file " + target + ": ")) << output;
        EXPECT_EQ(std::string::npos, output.find(", Line ")) << output;
        EXPECT_EQ(kThreeWorkers, files.Read("zoo.tovu2"));
    }
    // The disk fills up: writes past a file-size limit fail.
    {
        LevelServeOnFly server;
        SharedPtr<LevelWorkerAddRoom> rooms(new LevelWorkerAddRoom);
        // Each name takes 10 bytes with its line break, so 200 of them come to about 2000 bytes,
        // well past the limit of 1000 set below.
        for (int i = 0; i < 200; ++i)
            rooms->AddRoomFileName("hall.room");
        server.GetLevelFactory()->AddWorker(rooms, false);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return an error that SaveLevel can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again afterwards.
        limit.rlim_cur = 1000;
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
        bool isSaved = true;
        const std::string output = Captured([&] { isSaved = server.SaveLevel(target, false); });
        // Limit and handler apply to the whole process, so both are put back before any check can
        // write output.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(isSaved);
        EXPECT_NE(std::string::npos, output.find("Couldn't write file " + target)) << output;
        EXPECT_NE(std::string::npos, output.find("Level save: failed to save factory (NON binary)")) << output;
        EXPECT_EQ(std::string::npos, output.find(", Line ")) << output;
        EXPECT_EQ(kThreeWorkers, files.Read("zoo.tovu2"));
        // A failed write must also clear away its half-written temporary file.
        EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(target)));
    }
}

TEST(LevelServeOnFly, LoadingStepLoadsTheDemoLevel)
{
    LevelFiles files;
    // The hook works on the process-wide server. It is destroyed at the end only if this test
    // brought it into being, so that one already in use by others survives.
    const bool existed = Singleton<LevelServeOnFly>::Exists();
    int (*loadDemoLevel)() = GetLoadStepHooks().loadDemoLevel;
    ASSERT_TRUE(loadDemoLevel);
    // There is no demo.tovu2 yet, so the first call fails; the calls below also show that the hook
    // can be tried again.
    Captured([&] { EXPECT_EQ(0, loadDemoLevel()); });

    files.Write("demo.tovu2",
                FactoryText("2\nadd_room\n1\nhall.room\ngame_objects\n3\ntest-plain\n0\nend\n"));
    // Two workers give 2 + 2 = 4 calls, three answering 2 and the fourth 1. A further call is
    // answered from the cache at once.
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(2, loadDemoLevel());
    EXPECT_EQ(1, loadDemoLevel());
    EXPECT_EQ(1, loadDemoLevel());
    SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    ASSERT_TRUE(level);
    // The demo level gets id 1, so its objects are registered under level 1, not under level 0 as
    // in the other tests.
    EXPECT_EQ(1, level->GetId());
    EXPECT_EQ(1u, files.Engine()->GetGameObjectsInRoom(1, 0).count(3));
    if (!existed)
        Singleton<LevelServeOnFly>::Destroy();
}

// A level that ends up with no room counts as a failed load, even when its workers were read
// without error. It is neither handed out nor cached, so the same server can load a corrected file
// under the same name.
TEST(LevelServeOnFly, LevelWithoutRoomsFailsItsLoad)
{
    LevelFiles files;
    // Garbage reads as a count of no workers; objects alone build no room.
    const struct { const char* name; std::string text; } kCases[] = {
        {"garbage.tovu2", "\x7f" "ELF\x02\x01\x01 garbage\n\x01\x02\n"},
        {"none.tovu2", FactoryText("0\n")},
        {"objects.tovu2", FactoryText("1\ngame_objects\n7\ntest-plain\n0\nend\n")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        files.Write(c.name, c.text);
        LevelServeOnFly server;
        std::vector<int> results;
        const std::string output = Captured([&] { results = LoadAll(server, c.name); });
        EXPECT_EQ(0, results.back());
        EXPECT_NE(std::string::npos, output.find(std::string(c.name) + ", Line ")) << output;
        EXPECT_NE(std::string::npos, output.find("Level has no rooms.")) << output;
        EXPECT_FALSE(server.GetLevel());
        // Not cached: asked again, the file is read afresh and fails again.
        files.Write(c.name, kThreeWorkers);
        EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 1}), LoadAll(server, c.name));
    }
}

TEST(LevelServeOnFly, RemovedObjectStaysGoneWhenItsCachedLevelIsServedAgain)
{
    LevelFiles files;
    files.Write("zoo.tovu2", kThreeWorkers);
    files.Write("other.tovu2", FactoryText("1\nadd_room\n1\nyard.room\n"));
    LevelServeOnFly server;
    LoadAll(server, "zoo.tovu2");
    SharedPtr<LevelFactorySimple> factory = server.GetLevelFactory();
    ASSERT_TRUE(factory->GetObjectWorker(7));
    EXPECT_TRUE(factory->GetObjectWorker(7)->RemoveFromLevel());
    // Loading another level in between makes the next request for zoo.tovu2 bring its level back
    // from the cache, which is when its objects are registered again.
    LoadAll(server, "other.tovu2");
    EXPECT_EQ(1, server.Load("zoo.tovu2", false, 0, false));
    EXPECT_FALSE(files.Engine()->GetGameObject(7));
    EXPECT_TRUE(files.Engine()->GetGameObject(8));

    // A newer object takes the id; serving the level again keeps it, and
    // the registry hears of no clash.
    SharedPtr<GameObject> newer(new TestGameObject(7, "test-plain"));
    SharedPtr<LevelWorkerGameObjects> worker(new LevelWorkerGameObjects);
    worker->SetGameObject(newer);
    // Passed as true here, while the save tests pass false; the new object must then belong to the
    // level as well as to the factory.
    factory->AddWorker(worker, true);
    LoadAll(server, "other.tovu2");
    int result = 0;
    const std::string output = Captured([&] { result = server.Load("zoo.tovu2", false, 0, false); });
    EXPECT_EQ(1, result);
    EXPECT_EQ("", output);
    EXPECT_EQ(newer.GetPtr(), files.Engine()->GetGameObject(7).GetPtr());
    // Object 8 and the newer 7. A count of 3 would mean that the removed object was still listed.
    EXPECT_EQ(2u, server.GetLevel()->GetGameObjects().size());
}

}
}
