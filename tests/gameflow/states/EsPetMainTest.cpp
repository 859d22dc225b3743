#include "gameflow/states/EsPetMain.h"

#include "world/cameras/SimpleCamera.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/CharacterGameObject.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "scene/characters/SingleCharacterManager.h"
#include "gameflow/progression/GameProgression.h"
#include "tests/support/RecordingState.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGameObject.h"
#include "tests/support/DemoDataSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Where the first entry starting with the text stands in the log; the
// log's size when there is none.
size_t IndexOf(const std::vector<std::string>& log, const std::string& start)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(start, 0) == 0)
            return i;
    }
    return log.size();
}

// A fresh engine in a 640 by 480 window, a fresh level server, and the
// build's data archive with its characters loaded, as the start-up loading
// leaves them; the state under test is registered as "pet-main" beside a
// recording state "other".
class EsPetMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        SetGameConfigDefaults();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        m_gl = TovuGLRecorder::Install();
        m_engine->SetViewport(640, 480);
        m_engine->RegisterEngineState("pet-main", m_state = new EsPetMain);
        m_engine->RegisterEngineState("other", new RecordingState(&m_log, "other"));
    }
    void TearDown() override
    {
        Singleton<LevelServeOnFly>::Destroy();
        // The state's frames count the pets.
        Singleton<GameProgression>::Destroy();
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // Loads the state and makes it current; what that printed.
    std::string LoadAndActivate()
    {
        return Printed([&] {
            EXPECT_TRUE(m_state->Load());
            m_engine->ChangeState("pet-main", 1);
        });
    }

    FreshEngine m_engine;
    SharedPtr<TovuGLRecorder> m_gl;
    EsPetMain* m_state = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(EsPetMainTest, LoadInstallsTheDaylightSkyAndLoadsTheFirstLevelWhole)
{
    Printed([&] { ASSERT_TRUE(m_state->Load()); });
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    ASSERT_TRUE(level);
    // The zoo ground and the meadow through its gateway.
    EXPECT_EQ(level->GetNumRooms(), 2);
    EXPECT_FALSE(level->IsIndoors());
    const SharedPtr<DayNightSkyBase> sky = m_engine->GetSky();
    ASSERT_TRUE(sky);
    m_gl->ClearCalls();
    sky->SetLighting();
    // "Normal.lite": global ambient 0.3, ambient 0.1, diffuse 0.6, specular
    // 0.2, the light coming from (0, 3, 4).
    EXPECT_EQ(m_gl->Calls(),
              std::vector<std::string>{"DrawLighting(0.3,0.3,0.3,0.1,0.1,0.1,0.6,0.6,0.6,0.2,0.2,0.2,0,3,4)"});
}

TEST_F(EsPetMainTest, FirstActivationStartsTheGameOnceWithOneFullWindowScreen)
{
    // The start-up loading reads the demo level after the states, which
    // empties the registry and makes another factory current.
    Printed([&] {
        ASSERT_TRUE(m_state->Load());
        Singleton<LevelServeOnFly>::Instance()->NewFactory();
    });
    const std::string printed = Printed([&] { m_engine->ChangeState("pet-main", 1); });
    EXPECT_EQ(printed.find("Playing level0.tovu2.\n"), 0u) << printed;
    ASSERT_NE(m_state->GetLevel(), nullptr);
    EXPECT_EQ(m_state->GetLevel(), Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr());
    EXPECT_EQ(m_log, (std::vector<std::string>{"other:OnNewGame", "other:OnNewLevel", "other:OnNewRoom"}));

    ASSERT_EQ(m_state->GetNumPlayerScreens(), 1);
    const SharedPtr<PlayerScreen> screen = m_state->GetPlayerScreen(0);
    EXPECT_EQ(screen->GetOwner(), m_state);
    m_gl->ClearCalls();
    screen->SetViewport();
    EXPECT_EQ(m_gl->Calls(), std::vector<std::string>{"Viewport(0,0,640,480)"});
    const SimpleCamera* camera = dynamic_cast<SimpleCamera*>(screen->GetCamera().GetPtr());
    ASSERT_NE(camera, nullptr);

    // Leaving and coming back goes on with the same game.
    m_engine->ChangeState("other", 1);
    m_log.clear();
    EXPECT_EQ(Printed([&] { m_engine->ChangeState("pet-main", 1); }), "");
    EXPECT_EQ(m_log, std::vector<std::string>{"other:SetActive(0)"});
    EXPECT_EQ(m_state->GetPlayerScreen(0).GetPtr(), screen.GetPtr());
}

TEST_F(EsPetMainTest, ClickPrintsThePointUnderTheMouseReadRightAfterTheScenery)
{
    LoadAndActivate();
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    std::vector<std::string>& log = m_gl->Calls();
    // The perspective of the program, so that the view culls as it does.
    m_engine->InitRenderer();
    // One object drawn before the mouse is read, one after, both where the
    // camera looks (ids apart from the keeper's).
    for (bool earlyPass : {true, false}) {
        ProbeVisible* object = new ProbeVisible(&log, earlyPass ? 101 : 102, earlyPass);
        object->PlaceAt(0, 0, -3);
        m_engine->AddGameObject(level->GetId(), level->GetRoomId(), SharedPtr<GameObject>(object));
    }
    m_gl->SetMouseWorld(VertexBase(2.5f, 0.02f, -7));

    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "");
    m_state->OnMouseButton(true, false, false);
    m_state->OnMouseButton(false, false, false);
    m_gl->ClearCalls();
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "Mouse on the ground at 2.50, 0.02, -7.00.\n");
    EXPECT_FLOAT_EQ(m_state->GetMousePoint().z, -7);
    // Once per click.
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "");

    const size_t scenery = IndexOf(log, "DrawTriList");
    const size_t early = IndexOf(log, "101:Draw");
    const size_t mouse = IndexOf(log, "MouseToWorld");
    const size_t late = IndexOf(log, "102:Draw");
    EXPECT_LT(scenery, early);
    EXPECT_LT(early, mouse);
    EXPECT_LT(mouse, late);
    EXPECT_LT(late, log.size());
}

TEST_F(EsPetMainTest, TheArrowKeysWalkTheKeeper)
{
    LoadAndActivate();
    ASSERT_EQ(m_state->GetNumControlStyles(), 1);
    const SharedPtr<ControlStyle> style = m_state->GetControlStyle(0);
    // The player is the keeper the level's characters worker made: object
    // 1, placed above the middle of the ground.
    const SharedPtr<FreeMovingGameObject> player = style->GetPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player.GetPtr(), m_engine->GetGameObject(1).GetPtr());
    ASSERT_NE(dynamic_cast<CharacterGameObject*>(player.GetPtr()), nullptr);
    EXPECT_FLOAT_EQ(player->GetOrientation()->GetY(), 13);

    // The state hands the keys to the style, whose update walks the keeper
    // at the walk speed and turns it at the turn speed.
    m_state->OnUp(true);
    m_state->OnLeft(true);
    style->Update();
    EXPECT_FLOAT_EQ(player->GetForwardVel(), 4);
    EXPECT_FLOAT_EQ(player->GetTurnVel(), 200);
    m_state->OnUp(false);
    m_state->OnLeft(false);
    style->Update();
    EXPECT_FLOAT_EQ(player->GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(player->GetTurnVel(), 0);
}

// Where the object stands.
VertexBase PositionOf(const GameObject& object)
{
    GameObject& placed = const_cast<GameObject&>(object);
    const Orientation* at = placed.GetOrientation();
    return at ? at->GetVertex() : VertexBase(-1000, -1000, -1000);
}

TEST_F(EsPetMainTest, TheGameStartsInTheFirstRoomAndTheGatewaysLeadToTheMeadowAndBack)
{
    LoadAndActivate();
    Level* level = m_state->GetLevel();
    ASSERT_NE(level, nullptr);
    const SharedPtr<GameObject> keeper = m_engine->GetGameObject(1);
    ASSERT_TRUE(keeper);
    // The level's last room was current after loading; the game starts in
    // room 0 with the keeper brought into it.
    EXPECT_EQ(level->GetRoomId(), 0);
    EXPECT_EQ(keeper->GetRoomId(), 0);
    EXPECT_EQ(m_engine->GetGameObjectsInRoom(level->GetId(), 0).count(1), 1u);

    const struct {
        const char* name;
        // Where the keeper is put: inside the gateway's portal (sphere of
        // radius 1.2 around (16, 1, 5) in room 0, (-16, 1, 5) in room 1).
        float x, y, z;
        int roomAfter;
        // The landing place the portal leads to.
        float xAfter, zAfter;
    } kWays[] = {
        {"east gateway to the meadow", 16, 0.5f, 5, 1, -12, 5},
        {"west gateway back to the zoo", -16, 0.5f, 5, 0, 12, 5},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        Orientation at;
        at.SetVertex(VertexBase(way.x, way.y, way.z));
        keeper->SetOrientation(at);
        m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
        Printed([&] { m_engine->Update(); });

        EXPECT_EQ(level->GetRoomId(), way.roomAfter);
        EXPECT_EQ(keeper->GetRoomId(), way.roomAfter);
        EXPECT_EQ(m_engine->GetGameObjectsInRoom(level->GetId(), way.roomAfter).count(1), 1u);
        EXPECT_EQ(m_engine->GetGameObjectsInRoom(level->GetId(), 1 - way.roomAfter).count(1), 0u);
        const VertexBase landed = PositionOf(*keeper);
        EXPECT_FLOAT_EQ(landed.x, way.xAfter);
        EXPECT_FLOAT_EQ(landed.y, 1);
        EXPECT_FLOAT_EQ(landed.z, way.zAfter);
        // Still the keyboard's player, and not sent straight back: a few
        // frames later it is still in the new room, on its way down.
        EXPECT_EQ(m_state->GetControlStyle(0)->GetPlayer().GetPtr(), keeper.GetPtr());
        for (int frame = 0; frame < 10; ++frame) {
            m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
            Printed([&] { m_engine->Update(); });
        }
        EXPECT_EQ(level->GetRoomId(), way.roomAfter);
        EXPECT_NEAR(PositionOf(*keeper).x, way.xAfter, 1e-3);
    }
}

// An object that counts the player's contacts.
struct ContactCounter : TestGameObject {
    explicit ContactCounter(int id) : TestGameObject(id) { hasSphere = true; }
    void OnPlayerCollision(CharacterGameObject* player) override { contacts += player ? 1 : 0; }
    int contacts = 0;
};

TEST_F(EsPetMainTest, ThePlayerTakenThroughAGatewayMeetsNothingMoreOfTheRoomItLeft)
{
    LoadAndActivate();
    Level* level = m_state->GetLevel();
    ASSERT_NE(level, nullptr);
    const SharedPtr<GameObject> keeper = m_engine->GetGameObject(1);
    ASSERT_TRUE(keeper);
    // Object 150 of room 0 stands where the east gateway's portal (101)
    // puts the keeper in room 1, (-12, 1, 5); it comes after the portal in
    // the room's list.
    SharedPtr<ContactCounter> left(new ContactCounter(150));
    left->sphere = BoundingSphere(-12, 1, 5, 1);
    m_engine->AddGameObject(level->GetId(), 0, left);
    Orientation at;
    at.SetVertex(VertexBase(16, 0.5f, 5));
    keeper->SetOrientation(at);
    m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
    Printed([&] { m_engine->Update(); });

    EXPECT_EQ(level->GetRoomId(), 1);
    EXPECT_FLOAT_EQ(PositionOf(*keeper).x, -12);
    EXPECT_EQ(left->contacts, 0);
}

TEST_F(EsPetMainTest, LoadFailsWithAMessageWhenTheSkyLightOrTheLevelIsMissing)
{
    // Plain files of a temporary folder in place of the archive.
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    const struct { bool hasLight; const char* message; } kCases[] = {
        {false, "Failed to load sky lighting."},
        {true, "Failed to load level."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        Singleton<LevelServeOnFly>::Destroy();
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        if (c.hasLight)
            dir.Write("Normal.lite", DataFile("0.3\n0.3\n0.3\n1\n0\n3\n4\n0.1\n0.1\n0.1\n1\n0.6\n0.6\n0.6\n1\n0.2\n0.2\n0.2\n1\n"));
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = m_state->Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(std::string(c.message) + "\n"), std::string::npos) << printed;
        EXPECT_EQ(static_cast<bool>(m_engine->GetSky()), c.hasLight);
        EXPECT_FALSE(Singleton<LevelServeOnFly>::Instance()->GetLevel());
    }
}

}
}
