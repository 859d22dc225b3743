/*
 * Checks how a running state draws, updates, enters rooms and tests contacts by reading a log of
 * calls instead of a screen. The fixture installs a recorder for the renderer and hands its list
 * of calls to the probe scenery, cameras, sky, control styles and objects, so the order across all
 * of them can be compared. A typical test loads a level, adds a screen and objects, lets the state
 * enter the room, then runs the call under test and compares what was logged, filtered by Probes
 * where the renderer's own calls do not matter.
 */
#include "world/running/EngineRunningBase.h"

#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Water.h"
#include "foundation/core/Singleton.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// LoadLevel loads under this number and Add registers objects under it, so a test's objects belong
// to the level it loaded.
constexpr int kLevelId = 3;

// The log the rooms' scenery writes into while a test runs.
std::vector<std::string>* s_sceneryLog = nullptr;

// Room scenery of the kind "probe": it loads from any file and writes
// "scenery:DrawVisible" and "scenery:Update" into the log.
class ProbeScenery : public ProbeNode {
public:
    // The log pointer is read when the scenery is built, so it has to be set before a room that
    // uses the probe is loaded.
    ProbeScenery() : ProbeNode(s_sceneryLog, "scenery") {}
    bool Load(const std::string&) override { return true; }
};

// The factory calls a maker without arguments, which is why the log reaches the scenery through a
// pointer at file level.
SolidComponent* MakeProbeScenery()
{
    return new ProbeScenery;
}

// The entries of the log that the probes wrote ("name:Call"), and those of
// the renderer that start with one of the prefixes.
std::vector<std::string> Probes(const std::vector<std::string>& log, const std::vector<std::string>& prefixes = {})
{
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        // Entries of the probes are told apart by their colon alone; a renderer call such as
        // "PushMatrix()" has none and is dropped unless a prefix asks for it.
        bool keep = entry.find(':') != std::string::npos;
        // The search is tied to position 0, so a prefix counts only at the start of an entry: with
        // "SetColour", "SetColour(1,1,1,1)" is kept and "Viewport(0,0,640,480)" is not.
        for (const std::string& prefix : prefixes)
            keep = keep || entry.rfind(prefix, 0) == 0;
        if (keep)
            kept.push_back(entry);
    }
    return kept;
}

// A fresh engine and level server, a 640 by 480 window, room files over
// probe scenery ("outdoor.room", "indoor.room"), and a running state that
// is the engine's current state, with its renderer calls and the probes'
// calls in one log.
class EngineRunningBaseTest : public testing::Test {
protected:
    EngineRunningBaseTest()
    {
        // The level server is a singleton that may still hold a level of an earlier test;
        // destroying it makes the next use start afresh.
        Singleton<LevelServeOnFly>::Destroy();
        m_gl = TovuGLRecorder::Install();
        // Log() reads through m_gl, so the recorder has to be installed first.
        s_sceneryLog = &Log();
        Singleton<SingleCompositeFactory>::Instance()->Add("probe", &MakeProbeScenery);
        // Empty, because the probe scenery loads without looking at the contents.
        m_files.Write("ground.probe", "");
        // The two rooms differ just in the third line: 1 for the outdoor room, 0 for the indoor
        // one.
        m_files.Write("outdoor.room", DataFile("light.lite\nground.probe\n1\n0\n"));
        m_files.Write("indoor.room", DataFile("light.lite\nground.probe\n0\n0\n"));
        Engine()->SetViewport(640, 480);
        m_state = new EngineRunningBase;
        Engine()->RegisterEngineState("running", m_state.GetPtr());
        Engine()->ChangeState("running", 1);
    }
    ~EngineRunningBaseTest() override
    {
        // The factory outlives the fixture, so the maker put in by the constructor is replaced by
        // null here.
        Singleton<SingleCompositeFactory>::Instance()->Add("probe", nullptr);
        // The level goes while the recorder still exists, because its scenery keeps a pointer to
        // the recorder's list of calls. Members are destroyed only after this body has run.
        Singleton<LevelServeOnFly>::Destroy();
        s_sceneryLog = nullptr;
    }

    SingleEngine* Engine() const { return m_files.Engine(); }
    std::vector<std::string>& Log() { return m_gl->Calls(); }

    // Builds a level of the rooms (the last is current) through the level
    // server.
    void LoadLevel(const std::vector<std::string>& rooms)
    {
        std::string body = "1\nadd_room\n" + std::to_string(rooms.size()) + "\n";
        for (const std::string& room : rooms)
            body += room + "\n";
        m_files.Write("test.tovu2", FactoryText(body));
        // A result of 2 means that loading is not finished and Load has to be called again;
        // starting with 2 lets the loop begin. Ten calls are the limit, so a load that never ends
        // fails the check below instead of hanging the test.
        int result = 2;
        Printed([&] {
            for (int i = 0; result == 2 && i < 10; ++i)
                result = Singleton<LevelServeOnFly>::Instance()->Load("test.tovu2", false, kLevelId, false);
        });
        // A failed ASSERT leaves this helper only, not the test that called it; the test is marked
        // as failed but runs on.
        ASSERT_EQ(result, 1);
    }

    // Hands the object over to the engine in a SharedPtr and returns the bare pointer with its own
    // type, so that a test can go on setting it up. The pointer must not be deleted by the test.
    template <class T>
    T* Add(T* object, int room = 0)
    {
        Engine()->AddGameObject(kLevelId, room, SharedPtr<GameObject>(object));
        return object;
    }
    ProbeVisible* AddVisible(int id, int room = 0) { return Add(new ProbeVisible(&Log(), id), room); }
    ProbePlatform* AddPlatform(int id) { return Add(new ProbePlatform(&Log(), id)); }

    // One whole-window screen with a camera "cam".
    ProbeCamera* AddScreenWithCamera()
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        // The fractions run from 0 to 1 on both axes, so the viewport comes out as the full 640 by
        // 480.
        screen->SetRect(0, 0, 1, 1);
        ProbeCamera* camera = new ProbeCamera(&Log(), "cam");
        screen->SetCamera(camera);
        m_state->AddPlayerScreen(screen);
        return camera;
    }
    void InstallSky() { Engine()->SetSky(SharedPtr<DayNightSkyBase>(new ProbeSky(&Log()))); }

    // The state told of the new room (after LoadLevel, which empties the
    // registry, and after the objects were added), the log emptied.
    void EnterRoom()
    {
        m_state->OnNewRoom();
        // Entering a room makes the objects log OnRoomEntry and RecalcCollisionVolume, which would
        // otherwise stand before the calls a test looks at.
        Log().clear();
    }

    LevelFiles m_files;
    SharedPtr<TovuGLRecorder> m_gl;
    // Declared after the recorder and therefore released before it, as the cameras and control
    // styles given to the state write into the recorder's list.
    SharedPtr<EngineRunningBase> m_state;
};

// Each object stands for one reason to be drawn, postponed or left out; 1 and 7 are the plain
// ones, at both ends of the list, so a skipped object in between cannot stop the pass.
TEST_F(EngineRunningBaseTest, DrawsViewSkySceneryObjectsShadowsThenTheDrawLastObjects)
{
    LoadLevel({"outdoor.room"});
    AddScreenWithCamera();
    InstallSky();
    AddVisible(1);
    AddVisible(2)->SetDrawLast(true);
    Add(new ProbeVisible(&Log(), 3, true));   // early pass
    AddVisible(4)->SetState(GameObject::kStateHidden);
    AddVisible(5)->PlaceAt(50, 0, 0);          // outside the view
    AddVisible(6)->isVisible = false;
    AddVisible(7);
    EnterRoom();

    m_state->Draw();
    // The sky is drawn under the camera's sky view, pushed and popped.
    ASSERT_GE(Log().size(), 7u);
    // Compared unfiltered, since the pushes, pops and the viewport would be lost in Probes. The
    // size check before it keeps begin() + 7 within the log.
    EXPECT_EQ(std::vector<std::string>(Log().begin(), Log().begin() + 7),
              (std::vector<std::string>{"PushMatrix()", "Viewport(0,0,640,480)", "cam:Update", "PushMatrix()",
                                        "cam:SetView", "sky:Draw", "PopMatrix()"}));
    // Objects 2 and 3 cast shadows along with 1 and 7 although the main pass does not draw them: 2
    // follows after the shadows, and 3 is not drawn at all here. Objects 4, 5 and 6 leave neither
    // a drawing nor a shadow.
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"cam:Update", "cam:SetView", "sky:Draw", "cam:Draw",
                                                       "sky:SetLighting", "scenery:DrawVisible", "1:Draw",
                                                       "7:Draw", "1:Shadow", "2:Shadow", "3:Shadow", "7:Shadow",
                                                       "2:Draw"}));
}

TEST_F(EngineRunningBaseTest, EachObjectIsDrawnBetweenAMatrixPushAndPop)
{
    LoadLevel({"outdoor.room"});
    AddScreenWithCamera();
    AddVisible(1);
    EnterRoom();
    // The first argument picks the draw-last objects, the second those of the early pass; false
    // for both gives the plain ones.
    m_state->DrawObjects(false, false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"PushMatrix()", "1:Draw", "PopMatrix()"}));
}

TEST_F(EngineRunningBaseTest, EarlyPassObjectsAreLeftToTheDerivedState)
{
    LoadLevel({"outdoor.room"});
    AddScreenWithCamera();
    Add(new ProbeVisible(&Log(), 1, true));
    Add(new ProbeVisible(&Log(), 2, true))->SetDrawLast(true);
    AddVisible(3);
    EnterRoom();
    // Both flags have to match: object 1 comes with the first call, object 2, early and draw-last,
    // with the second, and the plain object 3 with neither.
    m_state->DrawObjects(false, true);
    m_state->DrawObjects(true, true);
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"1:Draw", "2:Draw"}));
}

TEST_F(EngineRunningBaseTest, DrawFirstSetFromOutsideMovesAnObjectBetweenThePasses)
{
    LoadLevel({"outdoor.room"});
    AddScreenWithCamera();
    ProbeVisible* first = Add(new ProbeVisible(&Log(), 1));
    // Built without the early flag, so this call alone puts object 1 into the early pass; object 2
    // keeps the default and stays out of it.
    first->SetDrawFirst(true);
    AddVisible(2);
    EnterRoom();
    m_state->DrawObjects(false, true);
    EXPECT_EQ(Probes(Log()), std::vector<std::string>{"1:Draw"});
    Log().clear();
    first->SetDrawFirst(false);
    m_state->DrawObjects(false, true);
    m_state->DrawObjects(false, false);
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"1:Draw", "2:Draw"}));
}

TEST_F(EngineRunningBaseTest, IndoorsTheRoomLightsTheSceneAndNoSkyIsDrawn)
{
    LoadLevel({"indoor.room"});
    AddScreenWithCamera();
    // The sky is installed on purpose: its absence from the log then comes from the room being
    // indoors and not from there being no sky.
    InstallSky();
    AddVisible(1);
    EnterRoom();
    m_state->Draw();
    // The room's lighting is a renderer call without a colon, so it needs the prefix to be kept.
    // It stands where "sky:SetLighting" stands outdoors.
    EXPECT_EQ(Probes(Log(), {"DrawLighting"}),
              (std::vector<std::string>{"cam:Update", "cam:SetView", "cam:Draw",
                                        // light.lite of the level test files.
                                        "DrawLighting(0.9,0.6,0.6,0,0,0,1,1,1,1,1,1,1,1,1)",
                                        "scenery:DrawVisible", "1:Draw", "1:Shadow"}));
}

TEST_F(EngineRunningBaseTest, WithoutASkyTheSkyIsSkippedAndTheRestRuns)
{
    LoadLevel({"outdoor.room"});
    AddScreenWithCamera();
    AddVisible(1);
    EnterRoom();
    m_state->Draw();
    m_state->Update();
    // One log covers both calls: the drawing ends with "1:Shadow" and the update begins with
    // "scenery:Update".
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"cam:Update", "cam:SetView", "cam:Draw", "scenery:DrawVisible",
                                                       "1:Draw", "1:Shadow", "scenery:Update", "1:RefreshHeights",
                                                       "1:Update"}));
}

TEST_F(EngineRunningBaseTest, WithoutALevelNothingIsUpdatedOrDrawn)
{
    // Camera, sky, control style and object are all present, so anything that runs without a level
    // would show in the log.
    AddScreenWithCamera();
    InstallSky();
    m_state->AddControlStyle(SharedPtr<ControlStyle>(new ProbeControlStyle(&Log(), "style")));
    AddVisible(1);
    // No level has been loaded: the game starts all the same.
    Engine()->StartGame(false);
    EXPECT_EQ(m_state->GetLevel(), nullptr);
    Log().clear();

    m_state->Update();
    m_state->Draw();
    m_state->PrepareScene();
    m_state->DrawScene();
    m_state->UpdateObjects();
    m_state->CollideAllObjects();
    EXPECT_EQ(Probes(Log()), std::vector<std::string>());
    // What is left is the bare frame of the one screen: push, its viewport, pop, and then the
    // whole window again.
    EXPECT_EQ(Log(), (std::vector<std::string>{"PushMatrix()", "Viewport(0,0,640,480)", "PopMatrix()",
                                               "Viewport(0,0,640,480)"}));
}

TEST_F(EngineRunningBaseTest, UpdateMovesPlatformsFirstAndLeavesHiddenObjectsAlone)
{
    LoadLevel({"outdoor.room"});
    InstallSky();
    m_state->AddControlStyle(SharedPtr<ControlStyle>(new ProbeControlStyle(&Log(), "style")));
    AddVisible(1);
    AddPlatform(2);
    AddPlatform(3)->SetState(GameObject::kStateHidden);
    AddVisible(4)->SetState(GameObject::kStateHidden);
    // Object 5 is hidden and also has isVisible off, and it still gets its Update, while object 4,
    // hidden with isVisible on, gets none. With isVisible off, 5 and 6 are updated without
    // RefreshHeights.
    ProbeVisible* hiddenUnseen = AddVisible(5);
    hiddenUnseen->isVisible = false;
    hiddenUnseen->SetState(GameObject::kStateHidden);
    AddVisible(6)->isVisible = false;
    AddPlatform(7);
    EnterRoom();

    m_state->Update();
    // Platforms 2 and 7 come before object 1, which was added first, so objects are updated after
    // the platforms have moved. The hidden platform 3 is left out.
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"style:Update", "sky:Update", "scenery:Update", "2:Update",
                                                       "7:Update", "1:RefreshHeights", "1:Update", "5:Update",
                                                       "6:Update"}));
}

TEST_F(EngineRunningBaseTest, CameraInWaterTintsTheWholeSceneAndTheColourStackEndsWhereItBegan)
{
    const struct { bool inWater; std::vector<std::string> drawn; } kCases[] = {
        {true, {"SetColour(1,1,1,1)", "cam:Update", "cam:SetView", "sky:Draw", "cam:Draw", "sky:SetLighting",
                "SetColour(0.5,0.5,1,1)", "scenery:DrawVisible", "1:Draw", "1:Shadow", "2:Shadow", "2:Draw",
                "SetColour(1,1,1,1)"}},
        {false, {"SetColour(1,1,1,1)", "cam:Update", "cam:SetView", "sky:Draw", "cam:Draw", "sky:SetLighting",
                 "scenery:DrawVisible", "1:Draw", "1:Shadow", "2:Shadow", "2:Draw"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.inWater);
        LoadLevel({"outdoor.room"});
        // The state keeps its screens across a level load; without this the second case would draw
        // two of them.
        m_state->ClearPlayers();
        ProbeCamera* camera = AddScreenWithCamera();
        // Never loaded or drawn: only whether there is water counts here.
        Water water;
        // The water is a local of this pass of the loop and outlives the drawing below.
        camera->SetWater(c.inWater ? &water : nullptr);
        InstallSky();
        AddVisible(1);
        AddVisible(2)->SetDrawLast(true);
        EnterRoom();

        // Drawn through the engine, whose current state is m_state, with the printed text kept so
        // that it can be searched for the colour stack message.
        std::string printed = Printed([&] { Engine()->Draw(); });
        EXPECT_EQ(printed.find("Colour stack error"), std::string::npos) << printed;
        EXPECT_EQ(Probes(Log(), {"SetColour"}), c.drawn);
    }
}

TEST_F(EngineRunningBaseTest, NewRoomEntersTheLevelsCurrentRoomAndSetsUpItsObjects)
{
    LoadLevel({"indoor.room", "outdoor.room"});
    AddVisible(1, 0);
    ProbeVisible* inCurrent = AddVisible(2, 1);
    AddVisible(3, 1)->SetState(GameObject::kStateHidden);
    Log().clear();
    // Called directly, because EnterRoom would empty the log of the very entries compared here.
    m_state->OnNewRoom();
    ASSERT_NE(m_state->GetLevel(), nullptr);
    EXPECT_EQ(m_state->GetLevel(), Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr());
    EXPECT_EQ(m_state->GetLevel()->GetRoomId(), 1);
    // The level has two rooms and the last, index 1, is current. Object 1 belongs to room 0 and is
    // told nothing; for 2 and 3 all room entries come before the first collision volume is worked
    // out.
    EXPECT_EQ(inCurrent->GetLevel(), m_state->GetLevel());
    // Hidden objects are set up too.
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"2:OnRoomEntry", "3:OnRoomEntry", "2:RecalcCollisionVolume",
                                                       "3:RecalcCollisionVolume"}));
}

TEST_F(EngineRunningBaseTest, SetRoomUsesTheNumberAsTheRoomIndexAndTellsTheObjectsRegisteredUnderIt)
{
    LoadLevel({"indoor.room", "outdoor.room"});
    // The rows depend on their order: room 5 does not exist, and the state stays in room 1 because
    // the row before it went there.
    const struct { int room; int currentAfter; const char* entered; } kCases[] = {
        {0, 0, "1:OnRoomEntry"},
        {1, 1, "2:OnRoomEntry"},
        // No such room: the room stays, its objects are told all the same.
        {5, 1, "3:OnRoomEntry"},
    };
    AddVisible(1, 0);
    AddVisible(2, 1);
    ProbeVisible* nowhere = AddVisible(3, 5);
    EnterRoom();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        Log().clear();
        m_state->SetRoom(c.room);
        EXPECT_EQ(m_state->GetLevel()->GetRoomId(), c.currentAfter);
        EXPECT_EQ(Probes(Log()), std::vector<std::string>{c.entered});
    }
    EXPECT_EQ(nowhere->GetLevel(), m_state->GetLevel());
}

TEST_F(EngineRunningBaseTest, RoomSetUpStandsEachObjectOnTheLastPlatformItsSphereMeets)
{
    // The object at (0, 1, 0); platforms 2 and 3 with a floor under it or
    // not, their spheres meeting it or far away. 0 is no platform.
    const struct {
        // The name labels a failing row; platform is the id expected under the object afterwards.
        // In the second row platform 2 has a floor under the object, yet the result is 0, because
        // 3 is met later and its answer replaces the earlier one.
        const char* name;
        bool floorUnder2, meets2, floorUnder3, meets3;
        int platform;
    } kCases[] = {
        {"both meet, the later carries", true, true, true, true, 3},
        {"both meet, the later does not carry", true, true, false, true, 0},
        {"only the earlier meets", true, true, true, false, 2},
        {"none meets", true, false, true, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LoadLevel({"outdoor.room"});
        ProbeVisible* object = AddVisible(1);
        object->PlaceAt(0, 1, 0);
        ProbePlatform* platforms[2] = {AddPlatform(2), AddPlatform(3)};
        const bool floors[2] = {c.floorUnder2, c.floorUnder3};
        const bool meets[2] = {c.meets2, c.meets3};
        for (int i = 0; i < 2; ++i) {
            platforms[i]->PlaceAt(meets[i] ? 0.0f : 40.0f, 0, 0);
            // The floor square reaches from -1 to 1, under the object at x = 0, or from 19 to 21,
            // well beside it. Its height of 0.5 is below the object's 1.
            const float x = floors[i] ? 0.0f : 20.0f;
            AddFloorSquare(platforms[i]->CollisionVolume(), x - 1, x + 1, -1, 1, 0.5f);
        }
        // Standing on a platform from before is forgotten.
        object->SetPlatform(platforms[0]);
        EnterRoom();
        const int platform = object->GetPlatform() ? object->GetPlatform()->GetId() : 0;
        EXPECT_EQ(platform, c.platform);
    }
}

TEST_F(EngineRunningBaseTest, ContactTestsTellTheEarlierOfEachMeetingPairOnce)
{
    LoadLevel({"outdoor.room"});
    // 1 meets 2, 2 meets 4, 1 and 4 are too far apart; 3 is hidden on 1.
    AddVisible(1)->PlaceAt(0, 0, 0);
    // Neighbours are 1.5 apart and meet, while 1 and 4 are 3 apart and do not.
    AddVisible(2)->PlaceAt(1.5f, 0, 0);
    ProbeVisible* hidden = AddVisible(3);
    hidden->PlaceAt(0, 0, 0);
    hidden->SetState(GameObject::kStateHidden);
    AddVisible(4)->PlaceAt(3, 0, 0);
    EnterRoom();

    m_state->CollideAllObjects();
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"1:Meets(2)", "2:Meets(4)"}));
    Log().clear();
    m_state->CollideObject(Engine()->GetGameObject(2).GetPtr());
    // Tested alone, object 2 is told of both neighbours, also of 1, which comes before it; in the
    // test of all objects that pair was told to 1. Hidden object 3 appears in neither.
    EXPECT_EQ(Probes(Log()), (std::vector<std::string>{"2:Meets(1)", "2:Meets(4)"}));
}

}
}
