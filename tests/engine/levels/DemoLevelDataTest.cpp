// The rooms and levels of the build's data.glue, as the level tool wrote
// them: every room loads with all it names, and the level files start with
// the rooms the game counts on.
#include "engine/levels/Room.h"
#include "engine/core/GameConfig.h"
#include "engine/levels/Level.h"
#include "engine/levels/LevelServeOnFly.h"
#include "engine/objects/CharacterGameObject.h"
#include "scene/solids/SolidComponent.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/DemoDataSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The first worker of a level-factory file, when it is an "add_room".
struct FirstWorker {
    int workerCount = -1;
    std::string type;
    std::vector<std::string> rooms;
};

class DemoLevelData : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        TovuGL::Init();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        // The characters a level's "characters" worker asks for.
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
    }
    void TearDown() override
    {
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // Reads the file's header, worker count and first worker.
    static FirstWorker ReadFirstWorker(const std::string& name)
    {
        FirstWorker first;
        File file(true, File::kImplGlue);
        EXPECT_TRUE(file.OpenRead(name)) << name;
        EXPECT_EQ(file.GetVersion(), 11);
        EXPECT_TRUE(file.GetInteger(first.workerCount));
        EXPECT_TRUE(file.GetDataLine(first.type));
        int rooms = 0;
        if (first.type == "add_room" && file.GetInteger(rooms)) {
            for (int i = 0; i < rooms && i < 100; ++i) {
                std::string room;
                EXPECT_TRUE(file.GetDataLine(room));
                first.rooms.push_back(room);
            }
        }
        return first;
    }

    // The room loaded from the archive, without a message.
    static bool LoadRoom(Room& room, const std::string& name)
    {
        bool isLoaded = false;
        EXPECT_EQ(Printed([&] { isLoaded = room.Load(name); }), "") << name;
        return isLoaded;
    }

    FreshEngine m_engine;
};

TEST_F(DemoLevelData, EveryRoomLoadsItsLightingAndScenery)
{
    for (const char* name : {"zoo0.room", "empty.room"}) {
        SCOPED_TRACE(name);
        Room room(0);
        ASSERT_TRUE(LoadRoom(room, name));
        ASSERT_TRUE(room.GetScenery());
        // The zoo is outdoors: the sky is drawn over it.
        EXPECT_FALSE(room.IsIndoors());
        EXPECT_FLOAT_EQ(room.GetFogDensity(), 0);
    }
}

TEST_F(DemoLevelData, LevelsBeginWithTheirRooms)
{
    const struct { const char* level; size_t rooms; } kLevels[] = {
        // The attract mode picks one of four rooms.
        {"demo.tovu2", 4},
        {"level0.tovu2", 1},
    };
    for (const auto& level : kLevels) {
        SCOPED_TRACE(level.level);
        const FirstWorker first = ReadFirstWorker(level.level);
        EXPECT_GE(first.workerCount, 1);
        EXPECT_EQ(first.type, "add_room");
        ASSERT_EQ(first.rooms.size(), level.rooms);
        for (const std::string& name : first.rooms) {
            SCOPED_TRACE(name);
            Room room(0);
            EXPECT_TRUE(LoadRoom(room, name));
        }
    }
}

// Loads the level to its end; the results of the calls.
std::vector<int> LoadAll(LevelServeOnFly& server, const std::string& name, bool userDefined)
{
    std::vector<int> results;
    int result = 2;
    while (result == 2 && results.size() < 50) {
        result = server.Load(name, userDefined, 0, false);
        results.push_back(result);
    }
    return results;
}

TEST_F(DemoLevelData, FirstLevelSavesAndLoadsBackTheSame)
{
    // The play area and grid spacing are read once a run: the first build
    // of the process must see the built-in values.
    SetGameConfigDefaults();
    LevelServeOnFly server;
    // Two workers (the room, the keeper): both read, then both built.
    ASSERT_EQ(LoadAll(server, "level0.tovu2", false), (std::vector<int>{2, 2, 2, 1}));
    SharedPtr<Level> shipped = server.GetLevel();
    ASSERT_TRUE(shipped);
    ASSERT_EQ(shipped->GetNumRooms(), 1);
    // The keeper, the player's object 1, above the middle of the ground,
    // from where it falls.
    ASSERT_EQ(shipped->GetGameObjects().size(), 1u);
    const CharacterGameObject* keeper =
        dynamic_cast<CharacterGameObject*>(shipped->GetGameObjects().front().GetPtr());
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetId(), 1);
    EXPECT_EQ(keeper->GetRoomId(), 0);
    ASSERT_EQ(keeper->GetCharacters().size(), 1u);
    EXPECT_EQ(m_engine->GetGameObject(1).GetPtr(), keeper);

    TestTempDir saves;
    ASSERT_TRUE(server.SaveLevel(saves.Path() + "first.tovu2", false));
    server.ClearCache();
    ASSERT_EQ(LoadAll(server, saves.Path() + "first.tovu2", true), (std::vector<int>{2, 2, 2, 1}));
    SharedPtr<Level> reloaded = server.GetLevel();
    ASSERT_TRUE(reloaded);
    ASSERT_NE(reloaded.GetPtr(), shipped.GetPtr());
    ASSERT_EQ(reloaded->GetNumRooms(), 1);
    EXPECT_EQ(reloaded->GetRoom(0)->GetScenery()->GetName(), shipped->GetRoom(0)->GetScenery()->GetName());
    EXPECT_EQ(reloaded->GetRoom(0)->IsIndoors(), shipped->GetRoom(0)->IsIndoors());
    EXPECT_EQ(reloaded->GetGameObjects().size(), shipped->GetGameObjects().size());

    ASSERT_TRUE(server.SaveLevel(saves.Path() + "again.tovu2", false));
    EXPECT_EQ(saves.Read("again.tovu2"), saves.Read("first.tovu2"));
    EXPECT_EQ(saves.Read("first.tovu2"),
              "// File version\n11\n\n2\nadd_room\n1\nzoo0.room\ncharacters\n1\nkeeper\n");
}

TEST(DemoLevelTool, WritesWhatTheBuildPackedAndNothingWhenTheSceneryIsMissing)
{
    ASSERT_FALSE(DemoBuildDir().empty());
    const std::string tool = DemoBuildDir() + "/tools/levelgen/tovu-levelgen";
    TestTempDir made;
    // A room file left from an earlier run goes.
    made.Write("stale.room", "old");
    ASSERT_EQ(std::system((tool + " '" + made.Path() + "' '" + DemoBuildDir() + "/gen/scene' > /dev/null").c_str()), 0);
    EXPECT_EQ(made.Read("stale.room"), "");
    for (const char* name : {"zoo0.room", "empty.room", "demo.tovu2", "level0.tovu2"}) {
        SCOPED_TRACE(name);
        std::ifstream in(DemoBuildDir() + "/gen/levels/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_FALSE(bytes.str().empty());
        EXPECT_EQ(made.Read(name), bytes.str());
    }

    // Against a data folder without the scenery the tool fails and writes
    // nothing.
    TestTempDir empty;
    TestTempDir refused;
    EXPECT_NE(std::system((tool + " '" + refused.Path() + "' '" + empty.Path() + "' > /dev/null").c_str()), 0);
    EXPECT_EQ(refused.Read("zoo0.room"), "");
    EXPECT_EQ(refused.Read("demo.tovu2"), "");
}

}
}
