// Objects walking on the shipped zoo's first room ("zoo0.room" over
// "zoo-ground.comp", in a level of that room alone) for 300 frames, driven as the running
// game drives them each frame: gather the room's polygons, then update
// (platform, then controller).
//
// The zoo ground is fenced by walls whose inner faces stand at x = -23.75
// and 23.75, z = 15.75 (south) and z = -23.75 (north, on top of the bank
// that rises from z = -19.5 to 1.2 at z = -22), with posts every 8 along
// them reaching 0.15 further in. A character's controller keeps it inside
// the play area's bounds (x -19 to 19, z -19 to 12), well inside those
// walls; a controller without the bounds meets the walls themselves.
#include "tests/support/TestWalker.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/objects/Controller.h"
#include "world/objects/Portal.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SolidComponent.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Tovu {
namespace {

constexpr int kFrames = 300;
// The running game's frame, and the walking speed of the player's keeper.
constexpr double kFrameSeconds = 1.0 / 30;
constexpr float kWalkSpeed = 4.0f;

// Moves by the walls and floors alone, with no bounds: what a game's own
// controller built on the shared steps does.
class WallsOnlyControl : public Controller {
public:
    void Update(FreeMovingGameObject* object) override { CollideWithWalls(object, 1.6f); }
};

// Where a walk ended, and how far it strayed on the way.
struct WalkResult {
    float x = 0;
    float y = 0;
    float z = 0;
    // The greatest x, least x, greatest z and least z the position reached.
    float maxX = -1000;
    float minX = 1000;
    float maxZ = -1000;
    float minZ = 1000;
    // The greatest distance the position came below, and above, the room's
    // ground under it.
    float deepest = 0;
    float highest = 0;
    bool fell = false;
    // The first frame that ended outside the zoo's ground; -1 for none.
    int offGroundFrame = -1;
};

class DemoFloorWalk : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        TovuGL::Init();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        // The keeper the level places.
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        SetGameConfigDefaults();
        Controller::LoadSettings();
        RegisterPortal();
        RegisterPortalDestination();
        // The zoo's own levels hold the zoo's types; the room is the
        // engine's.
        m_levelDir.Write("floor.tovu2", "// File version\n11\n\n1\nadd_room\n1\nzoo0.room\n");
        int result = 2;
        for (int calls = 0; result == 2 && calls < 50; ++calls)
            result = m_server.Load(m_levelDir.Path() + "floor.tovu2", true, 0, false);
        ASSERT_EQ(result, 1);
        m_level = m_server.GetLevel();
        ASSERT_TRUE(m_level);
        // The zoo's first room, where the running game starts.
        m_level->SetRoom(0);
        ASSERT_TRUE(m_level->GetCurrentRoom());
        // The whole room's polygons, to ask where the ground is.
        const BoundingSphere everything(0, 0, 0, 1000);
        m_level->GetCurrentRoom()->GetCollisionPolys(&m_ground, &everything);
        ASSERT_GT(m_ground.GetNumHeightPolys(), 0);
    }
    void TearDown() override
    {
        m_level = SharedPtr<Level>();
        m_server.ClearCache();
        ClearSceneCaches();
        // The portal types go again, as for a program that never registered them.
        SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
        factory->Add("portal", nullptr);
        factory->Add("portaldest", nullptr);
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // Walks a new object from (x, 0, z) along the heading for 300 frames.
    WalkResult Walk(SharedPtr<Controller> controller, float x, float z, float heading)
    {
        SharedPtr<TestWalker> walker(new TestWalker(++m_lastId));
        walker->SetRoomId(0);
        walker->SetController(controller);
        walker->PlaceAt(x, 0, z);
        m_level->AddGameObject(walker);
        walker->Walk(heading, kWalkSpeed);

        WalkResult result;
        for (int frame = 0; frame < kFrames; ++frame) {
            m_engine->SetTime(m_engine->GetElapsedTime() + kFrameSeconds);
            walker->RefreshHeights();
            walker->Update();
            const Orientation* at = walker->GetOrientation();
            result.maxX = std::max(result.maxX, at->GetX());
            result.minX = std::min(result.minX, at->GetX());
            result.maxZ = std::max(result.maxZ, at->GetZ());
            result.minZ = std::min(result.minZ, at->GetZ());
            float ground = -1000;
            if (!m_ground.GetMaxHeight(at->GetX(), at->GetZ(), ground) && result.offGroundFrame < 0)
                result.offGroundFrame = frame;
            result.deepest = std::max(result.deepest, ground - at->GetY());
            result.highest = std::max(result.highest, at->GetY() - ground);
            result.fell = result.fell || walker->IsFalling();
        }
        result.x = walker->GetOrientation()->GetX();
        result.y = walker->GetOrientation()->GetY();
        result.z = walker->GetOrientation()->GetZ();
        return result;
    }

    FreshEngine m_engine;
    TestTempDir m_levelDir;
    LevelServeOnFly m_server;
    SharedPtr<Level> m_level;
    HeightWallSet m_ground;
    int m_lastId = 100;
};

TEST_F(DemoFloorWalk, CharactersStopAtThePlayAreasBoundsOnTheGround)
{
    const struct {
        const char* name;
        float x0, z0, heading;
        float x, z;
    } kCases[] = {
        {"east", 0, 0, 90, 19, 0},
        {"west", 0, 0, 270, -19, 0},
        {"south", 0, 0, 0, 0, 12},
        {"north, to the foot of the bank", 0, 0, 180, 0, -19},
        // At a slant: held on one bound, it slides along it to the corner.
        {"south-east", 0, 0, 45, 19, 12},
        // Over the hill west of the origin (its top 1 high), then along
        // the west bound to the corner.
        {"west-north-west over a hill", 0, 0, 240, -19, -19},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const WalkResult walk = Walk(SharedPtr<Controller>(new CharacterControl), c.x0, c.z0, c.heading);
        EXPECT_NEAR(walk.x, c.x, 1e-4);
        EXPECT_NEAR(walk.z, c.z, 1e-4);
        EXPECT_NEAR(walk.y, 0, 1e-4);
        EXPECT_LE(walk.maxX, 19);
        EXPECT_GE(walk.minX, -19);
        EXPECT_LE(walk.maxZ, 12);
        EXPECT_GE(walk.minZ, -19);
        // On the ground every frame: never under it, never left above it.
        EXPECT_LT(walk.deepest, 1e-3);
        EXPECT_LT(walk.highest, 1e-3);
        EXPECT_FALSE(walk.fell);
        EXPECT_EQ(walk.offGroundFrame, -1);
    }
}

TEST_F(DemoFloorWalk, WithoutBoundsTheBorderWallsStopTheWalk)
{
    // The sphere (radius 0.8) never reaches into a wall: the centre keeps
    // 0.8 from the inner faces, 23.75 - 0.8 = 22.95 on x, 15.75 - 0.8 =
    // 14.95 on the south and -22.95 on the north. Where a walk ends pressed
    // on a wall, within a frame's walk (0.1333) of that line, or of the
    // line 0.15 further in where a post stands.
    const struct {
        const char* name;
        float x0, z0, heading;
        // Where the walk ends: x and z each within [low, high].
        float xLow, xHigh, zLow, zHigh;
        float y;
    } kCases[] = {
        {"east, between posts", 0, 4, 90, 22.8f, 22.95f, 4, 4, 0},
        {"west, between posts", 0, -4, 270, -22.95f, -22.8f, -4, -4, 0},
        {"south, between posts", 4, 0, 0, 4, 4, 14.8f, 14.95f, 0},
        // Up the bank and against the wall standing on its top.
        {"north, up the bank", 4, 0, 180, 4, 4, -22.95f, -22.8f, 1.2f},
        // Along the south wall to its post at x = 16 (faces at x = 15.6 and
        // z = 15.6), which stops the slide: the sphere on the line z = 14.95
        // touches the post's edge at x = 15.6 - sqrt(0.8^2 - 0.65^2) = 15.134.
        {"south-east to a post", 8, 8, 45, 15.0f, 15.134f, 14.82f, 14.95f, 0},
        // Along the east wall into the south-east corner, clear of the
        // corner's post.
        {"south-east into the corner", 20, 10, 45, 22.82f, 22.95f, 14.82f, 14.95f, 0},
        // Up the bank at a slant onto the wall on its top west of the post
        // at x = 0, then west along it to the post at x = -8, which stops
        // it where the sphere touches the post's edge (-7.6, -23.6): at x =
        // -7.6 + 0.466 = -7.134.
        {"north-north-west along the bank's wall to a post", 4, -10, 200, -7.134f, -7.0f, -22.95f, -22.82f,
         1.2f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const WalkResult walk = Walk(SharedPtr<Controller>(new WallsOnlyControl), c.x0, c.z0, c.heading);
        EXPECT_LE(walk.maxX, 22.95f + 1e-3f);
        EXPECT_GE(walk.minX, -22.95f - 1e-3f);
        EXPECT_LE(walk.maxZ, 14.95f + 1e-3f);
        EXPECT_GE(walk.minZ, -22.95f - 1e-3f);
        EXPECT_GE(walk.x, c.xLow - 1e-3f);
        EXPECT_LE(walk.x, c.xHigh + 1e-3f);
        EXPECT_GE(walk.z, c.zLow - 1e-3f);
        EXPECT_LE(walk.z, c.zHigh + 1e-3f);
        EXPECT_NEAR(walk.y, c.y, 1e-4);
        EXPECT_LT(walk.deepest, 1e-3);
        EXPECT_LT(walk.highest, 1e-3);
        EXPECT_FALSE(walk.fell);
        EXPECT_EQ(walk.offGroundFrame, -1);
    }
}

}
}
