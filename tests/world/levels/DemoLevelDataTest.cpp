// The rooms and levels of the build's data.glue, as the level tool wrote
// them: every room loads with all it names, and the level files start with
// the rooms the game counts on. The levels' zoo records are the zoo's
// tests' (tests/zoo/workers).
#include "world/levels/Room.h"
#include "engine/core/GameConfig.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "world/objects/Portal.h"
#include "engine/objects/SingleGameObjectFactory.h"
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
        // The characters a level's "characters" worker asks for, and the
        // types of the portals between the rooms.
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        RegisterPortal();
        RegisterPortalDestination();
    }
    void TearDown() override
    {
        // The next build of the process reads its own grid settings.
        ForgetLevelGridSettings();
        ClearSceneCaches();
        // The portal types go again, as for a program that never registered them.
        SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
        factory->Add("portal", nullptr);
        factory->Add("portaldest", nullptr);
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
    for (const char* name : {"zoo0.room", "zoo1.room", "empty.room"}) {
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
        {"level0.tovu2", 2},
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

TEST(DemoLevelTool, WritesWhatTheBuildPackedAndNothingWhenTheSceneryIsMissing)
{
    ASSERT_FALSE(DemoBuildDir().empty());
    const std::string tool = DemoBuildDir() + "/tools/levelgen/tovu-levelgen";
    TestTempDir made;
    // A room file left from an earlier run goes.
    made.Write("stale.room", "old");
    ASSERT_EQ(std::system(("'" + tool + "' '" + made.Path() + "' '" + DemoBuildDir() + "/gen/scene' > /dev/null").c_str()), 0);
    EXPECT_EQ(made.Read("stale.room"), "");
    for (const char* name : {"zoo0.room", "zoo1.room", "empty.room", "demo.tovu2", "level0.tovu2"}) {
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
    EXPECT_NE(std::system(("'" + tool + "' '" + refused.Path() + "' '" + empty.Path() + "' > /dev/null").c_str()), 0);
    EXPECT_EQ(refused.Read("zoo0.room"), "");
    EXPECT_EQ(refused.Read("demo.tovu2"), "");
}

}
}
