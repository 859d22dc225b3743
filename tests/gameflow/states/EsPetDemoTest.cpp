#include "gameflow/states/EsPetDemo.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/running/PlayerScreen.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/controls/ControlStyleDemo.h"
#include "zoo/houses/Occluder.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

// The build's data archive with the named members put out of reach: each
// keeps its bytes under a name no one asks for ("x" for its first letter).
std::string ArchiveWithout(const std::set<std::string>& names)
{
    std::string bytes = ReadBytes(DemoBuildDir() + "/data.glue");
    const uint32_t count = ReadU32(bytes, 0);
    size_t at = ReadU32(bytes, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = ReadU32(bytes, at);
        if (names.count(bytes.substr(at + 4, length)))
            bytes[at + 4] = 'x';
        at += 4 + length + 4;
    }
    return bytes;
}

// A new game of "level0.tovu2" for a new player ("name1"), as the start
// state starts one, without changing state: the level loaded whole afresh,
// its box maps built and the game started (every state hears of it). False
// when the level did not load.
bool StartNewZoo()
{
    SetUpNewGamePlayers(1);
    PetTakeable::ClearActivatedTypes();
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    server->ClearCache();
    int result = 2;
    for (int call = 0; result == 2 && call < 100000; ++call)
        result = server->Load("level0.tovu2", false, 0, false);
    if (result != 1)
        return false;
    BuildBoxMaps();
    Singleton<SingleEngine>::Instance()->StartGame(false);
    return true;
}

// Every file under the folder, by its path inside it.
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.insert(std::filesystem::relative(it->path(), folder, error).string());
    }
    return files;
}

// The attract mode over the build's data (or a copy of it with members put
// out of reach), as start-up leaves it: the zoo-play state ("pet-main") and
// the demo ("pet-demo") loaded, the characters and fonts loaded, a 640 by
// 480 window, and recording states for the title, the main menu and the
// start state, the title current. A fresh engine with a save folder of its
// own; the zoo's singletons made new before and after.
class EsPetDemoTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ResetZooPlay();
        SetGameConfigDefaults();
        // The world's physics as the start-up loading sets it.
        m_oldGravity = FreeMovingGameObject::GetDefaultGravity();
        FreeMovingGameObject::SetDefaultGravity(m_engine->GetConfigFloat("gravity"));
        Controller::LoadSettings();
        ASSERT_NO_FATAL_FAILURE(UseData(DemoBuildDir() + "/"));
        m_gl = TovuGLRecorder::Install();
        m_engine->SetViewport(kWidth, kHeight);
        for (const char* name : {"pet-title", "pet-main-menu", "pet-start"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
        Printed([&] { m_engine->ChangeState("pet-title", 1); });
        ASSERT_NO_FATAL_FAILURE(LoadStates());
    }
    // New zoo-play and demo states, loaded as start-up loads them.
    void LoadStates()
    {
        m_engine->RegisterEngineState("pet-main", m_zoo = new EsPetMain);
        m_engine->RegisterEngineState(EsPetDemo::kStateName, m_demo = new EsPetDemo);
        bool isLoaded = false;
        Printed([&] { isLoaded = m_zoo->Load() && m_demo->Load(); });
        ASSERT_TRUE(isLoaded);
    }
    void TearDown() override
    {
        m_engine->ClearGameObjects();
        ResetZooPlay();
        ReleaseZooOverlay();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        FreeMovingGameObject::SetDefaultGravity(m_oldGravity);
    }

    // The data of the archive in the folder, its characters and fonts
    // loaded as start-up loads them.
    void UseData(const std::string& folder)
    {
        ClearSceneCaches();
        File::SetRoot(folder, "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        ASSERT_TRUE(LoadDataFonts());
    }
    // The build's data without the named members, from a copy in a folder
    // of the test's own.
    // The program is started anew on it: the zoo's pieces made from the
    // build's data go first.
    void UseDataWithout(const std::set<std::string>& names)
    {
        WriteBytes(m_dataCopy.Path() + "data.glue", ArchiveWithout(names));
        m_engine->ClearGameObjects();
        ResetZooPlay();
        ReleaseZooOverlay();
        m_engine->RegisterEngineState("pet-main", new RecordingState(&m_log, "pet-main"));
        m_engine->RegisterEngineState(EsPetDemo::kStateName, new RecordingState(&m_log, "pet-demo"));
        ASSERT_NO_FATAL_FAILURE(UseData(m_dataCopy.Path()));
        ASSERT_NO_FATAL_FAILURE(LoadStates());
    }

    // Enters the demo with the random numbers seeded, once a fade under
    // way has ended (a change at once waits for it), and runs its frames
    // until its zoo has loaded; what that printed.
    std::string EnterDemo(unsigned seed = 1)
    {
        std::string printed;
        for (int frame = 0; frame < 100; ++frame) {
            std::srand(seed);
            printed += Printed([&] { m_engine->ChangeState(EsPetDemo::kStateName, 1); });
            if (Current() == EsPetDemo::kStateName) {
                for (int loading = 0; loading < 1000 && m_demo->IsLoading(); ++loading)
                    printed += Frame();
                EXPECT_FALSE(m_demo->IsLoading());
                return printed;
            }
            Frame();
        }
        ADD_FAILURE() << "The demo did not start";
        return printed;
    }
    // One frame of the program dt later; what it printed.
    std::string Frame(double dt = 0.04)
    {
        m_time += dt;
        return Printed([&] {
            m_engine->SetTime(m_time);
            m_engine->Draw();
            m_engine->Update();
        });
    }
    std::string Current() const
    {
        const SharedPtr<EngineState> current = m_engine->GetCurrentState();
        for (const char* name : {"pet-title", "pet-main-menu", "pet-start", "pet-main", EsPetDemo::kStateName}) {
            if (m_engine->GetEngineState(name).GetPtr() == current.GetPtr())
                return name;
        }
        return "<other>";
    }
    PetPlayer* Keeper() const { return dynamic_cast<PetPlayer*>(GetPlayerObject(0)); }
    Level* ServedLevel() const { return Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr(); }
    bool IsKeeperInRoom(int room) const
    {
        Level* level = ServedLevel();
        return level && m_engine->GetGameObjectsInRoom(level->GetId(), room).count(1) == 1;
    }
    ControlStyleDemo* DemoStyle() const
    {
        if (m_demo->GetNumControlStyles() == 0)
            return nullptr;
        return dynamic_cast<ControlStyleDemo*>(m_demo->GetControlStyle(0).GetPtr());
    }
    // A key released: back to the title.
    void LeaveDemo()
    {
        Printed([&] {
            m_engine->OnKey('a', true);
            m_engine->OnKey('a', false);
        });
    }
    void MouseToCell(float row, float column)
    {
        const PictureRect picture = m_engine->GetPicture();
        double fromLeft = 0.0;
        double fromTop = 0.0;
        OverlayCellInPicture(row, column, fromLeft, fromTop);
        m_engine->OnMousePos(picture.x + int(fromLeft * picture.width),
                             picture.TopIn(kHeight) + int(fromTop * picture.height));
    }
    void ClickCell(float row, float column)
    {
        MouseToCell(row, column);
        Frame();
        Printed([&] { m_engine->OnMouseButton(true, false, false); });
        Frame();
        Printed([&] { m_engine->OnMouseButton(false, false, false); });
    }
    // The renderer calls beginning with the text.
    std::vector<std::string> GlCallsOf(const std::string& start) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_gl->Calls())
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        return calls;
    }
    // The viewports the frame's 3-D pass set, in order.
    std::vector<std::string> Viewports() const
    {
        std::vector<std::string> viewports;
        for (const std::string& call : m_gl->Calls())
            if (call.rfind("Viewport(", 0) == 0)
                viewports.push_back(call);
        return viewports;
    }

    FreshEngine m_engine;
    TestTempDir m_dataCopy;
    SharedPtr<TovuGLRecorder> m_gl;
    EsPetMain* m_zoo = nullptr;   // owned by the engine
    EsPetDemo* m_demo = nullptr;  // owned by the engine
    std::vector<std::string> m_log;
    double m_time = 0;
    float m_oldGravity = 0;
};

TEST_F(EsPetDemoTest, LoadsTheTitlePictureAndALayoutWhoseStartButtonOpensTheMainMenu)
{
    ASSERT_NE(m_demo->GetLayout(), nullptr);
    const SharedPtr<GuiElement> start = m_demo->GetLayout()->GetElementByName("start-button");
    ASSERT_TRUE(start);
    EnterDemo();
    Printed([&] { start->ExecuteCommand(); });
    EXPECT_EQ(Current(), "pet-main-menu");
    EXPECT_FALSE(m_engine->IsLetterboxed());
}

TEST_F(EsPetDemoTest, EachVisitPlaysTheDemoZooAsATemporaryPlayerInARoomChosenAtRandom)
{
    std::set<int> rooms;
    for (unsigned seed = 1; seed < 40 && rooms.size() < 4; ++seed) {
        SCOPED_TRACE(seed);
        const std::string printed = EnterDemo(seed);
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
        ASSERT_EQ(Current(), EsPetDemo::kStateName);
        EXPECT_NE(printed.find("Playing the demo in room " + std::to_string(m_demo->GetChosenRoom()) + ".\n"),
                  std::string::npos)
            << printed;
        EXPECT_TRUE(IsDemoMode());
        EXPECT_TRUE(m_engine->IsLetterboxed());
        // The players are the one who never saves.
        ASSERT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
        const auto* player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetName(), "game over");
        EXPECT_TRUE(player->IsNoSave());
        // The demo zoo, its keeper in the chosen room at (0, 2, 0), with the
        // room's script.
        Level* level = ServedLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetId(), 1);
        EXPECT_EQ(level->GetNumRooms(), 4);
        const int room = m_demo->GetChosenRoom();
        ASSERT_GE(room, 0);
        ASSERT_LT(room, 4);
        rooms.insert(room);
        EXPECT_EQ(level->GetRoomId(), room);
        EXPECT_TRUE(IsKeeperInRoom(room));
        ASSERT_NE(Keeper(), nullptr);
        EXPECT_EQ(Keeper()->GetPosition(), VertexBase(0, 2, 0));
        EXPECT_FLOAT_EQ(Keeper()->GetOrientation()->GetYRot(), 0);
        ASSERT_NE(DemoStyle(), nullptr);
        EXPECT_FALSE(DemoStyle()->GetKeyFrames().empty());
        ASSERT_EQ(m_demo->GetNumPlayerScreens(), 1);
        // Every type counts as activated meanwhile: a new player has none.
        EXPECT_TRUE(PetTakeable::IsTypeActivated("pet-block"));

        Frame();
        LeaveDemo();
        EXPECT_EQ(Current(), "pet-title");
        EXPECT_FALSE(IsDemoMode());
        EXPECT_FALSE(m_engine->IsLetterboxed());
        // Nothing of the demo zoo is kept by the demo.
        EXPECT_EQ(m_demo->GetNumPlayerScreens(), 0);
        EXPECT_EQ(m_demo->GetLevel(), nullptr);
        EXPECT_FALSE(PetTakeable::IsTypeActivated("pet-block"));
    }
    EXPECT_EQ(rooms, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(EsPetDemoTest, TheScriptWalksTheKeeperAndPressesTheHudForHim)
{
    // Room 0's script: the keeper shakes a fruit off the tree at (-6, -4),
    // carries a crate from (-9, 0) to (-5, -1) and hatches the dog's egg.
    for (unsigned seed = 1; seed < 40; ++seed) {
        EnterDemo(seed);
        if (m_demo->GetChosenRoom() == 0)
            break;
        LeaveDemo();
    }
    ASSERT_EQ(m_demo->GetChosenRoom(), 0);
    GameObject* fruit = m_engine->GetGameObject(6001).GetPtr();
    GameObject* crate = m_engine->GetGameObject(201).GetPtr();
    auto* egg = dynamic_cast<Pet*>(m_engine->GetGameObject(5002).GetPtr());
    ASSERT_NE(fruit, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(egg, nullptr);
    ASSERT_EQ(fruit->GetState(), GameObject::kStateFrozen);
    ASSERT_TRUE(egg->IsEgg());
    bool isCrateCarried = false;
    bool isEggCarried = false;
    for (int frame = 0; frame < 25 * 29 && Current() == EsPetDemo::kStateName; ++frame) {
        Frame();
        isCrateCarried = isCrateCarried || crate->GetState() == PetTakeable::kStateCarried;
        isEggCarried = isEggCarried || egg->GetState() == PetTakeable::kStateCarried;
    }
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    EXPECT_EQ(fruit->GetState(), 0);
    EXPECT_TRUE(isCrateCarried);
    EXPECT_EQ(crate->GetState(), 0);
    EXPECT_NEAR(crate->GetOrientation()->GetX(), -5, 0.5);
    EXPECT_NEAR(crate->GetOrientation()->GetZ(), -1, 0.5);
    EXPECT_TRUE(isEggCarried);
    EXPECT_FALSE(egg->IsEgg());
}

// The demo zoo loads over the frames after the demo's entry, at most a
// frame's share of loading each (ZooBeginning), the letterbox, the title
// picture and the start button drawn meanwhile; its game starts once the
// zoo has loaded. A key released meanwhile leaves, and nothing of the
// half-loaded zoo plays.
TEST_F(EsPetDemoTest, TheDemoZooLoadsOverFramesWithTheTitleShownMeanwhile)
{
    std::srand(1);
    std::string printed = Printed([&] { m_engine->ChangeState(EsPetDemo::kStateName, 1); });
    ASSERT_EQ(Current(), EsPetDemo::kStateName);
    EXPECT_TRUE(m_demo->IsLoading());
    EXPECT_EQ(printed.find("Playing the demo"), std::string::npos) << printed;
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 0);
    EXPECT_TRUE(m_engine->IsLetterboxed());
    m_gl->ClearCalls();
    printed = Frame();
    // The title picture and the start button over the bars.
    EXPECT_FALSE(GlCallsOf("ClearRect(0,26,640,53,0,0,0)").empty());
    EXPECT_FALSE(GlCallsOf("DrawQuad").empty());
    int frames = 1;
    for (; frames < 1000 && m_demo->IsLoading(); ++frames)
        printed += Frame();
    EXPECT_FALSE(m_demo->IsLoading());
    EXPECT_NE(printed.find("Playing the demo in room " + std::to_string(m_demo->GetChosenRoom()) + ".\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 1);
    LeaveDemo();

    // Left while it loads.
    Printed([&] { m_engine->ChangeState(EsPetDemo::kStateName, 1); });
    ASSERT_TRUE(m_demo->IsLoading());
    LeaveDemo();
    EXPECT_EQ(Current(), "pet-title");
    EXPECT_FALSE(m_demo->IsLoading());
    Frame();
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 0);
    EXPECT_FALSE(m_engine->IsLetterboxed());
}

TEST_F(EsPetDemoTest, AfterDemoMaxTimeItFadesToTheTitleCountingFromEachEntry)
{
    m_engine->SetConfigValue("demo-max-time", "3");
    EnterDemo();
    // 2 seconds, out and in again: the count starts anew.
    for (int frame = 0; frame < 50; ++frame)
        Frame();
    LeaveDemo();
    EnterDemo();
    for (int frame = 0; frame < 74; ++frame)
        Frame();
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    // Past 3 seconds: the fade out, then the title, the letterbox off.
    Frame();
    Frame();
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    int frames = 0;
    for (; frames < 100 && Current() == EsPetDemo::kStateName; ++frames)
        Frame();
    EXPECT_EQ(Current(), "pet-title");
    EXPECT_GT(frames, 3);
    EXPECT_FALSE(m_engine->IsLetterboxed());
}

TEST_F(EsPetDemoTest, AKeyReleaseLeavesAtOnceWhilePressesAndClicksBesideTheButtonDoNothing)
{
    EnterDemo();
    // Held keys, the action button held, a click in the zoo.
    Printed([&] {
        m_engine->OnKey('q', true);
        m_engine->OnKey(27, true);
        m_engine->OnButton1(true);
    });
    ClickCell(8, 12);
    ClickCell(15, 12);
    for (int frame = 0; frame < 25; ++frame)
        Frame();
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    Printed([&] { m_engine->OnKey(27, false); });
    EXPECT_EQ(Current(), "pet-title");

    // The action button's release leaves too.
    EnterDemo();
    Printed([&] { m_engine->OnButton1(true); });
    Frame();
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    Printed([&] { m_engine->OnButton1(false); });
    EXPECT_EQ(Current(), "pet-title");

    // A click on the start button opens the main menu.
    EnterDemo();
    ClickCell(13, 12);
    EXPECT_EQ(Current(), "pet-main-menu");
}

TEST_F(EsPetDemoTest, TheZooIsDrawnInsideTheLetterboxWhileTheDemoPlays)
{
    EnterDemo();
    m_gl->ClearCalls();
    Frame();
    // The window's 3:2 picture is 640 by 427 from pixel row 26; the zoo
    // takes its middle three quarters, 320 rows from row 79, between black
    // bars of 53 and 54 rows.
    const std::vector<std::string> bars = GlCallsOf("ClearRect(");
    EXPECT_NE(std::find(bars.begin(), bars.end(), "ClearRect(0,26,640,53,0,0,0)"), bars.end());
    EXPECT_NE(std::find(bars.begin(), bars.end(), "ClearRect(0,399,640,54,0,0,0)"), bars.end());
    const std::vector<std::string> viewports = Viewports();
    ASSERT_GE(viewports.size(), 3u);
    EXPECT_EQ(viewports[0], "Viewport(0,79,640,320)");
    EXPECT_EQ(viewports[1], "Viewport(0,79,640,320)");
    EXPECT_EQ(viewports[2], "Viewport(0,26,640,427)");

    LeaveDemo();
    m_gl->ClearCalls();
    Frame();
    const std::vector<std::string> after = Viewports();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Viewport(0,79,640,320)"), after.end());
    const std::vector<std::string> noBars = GlCallsOf("ClearRect(");
    EXPECT_EQ(std::find(noBars.begin(), noBars.end(), "ClearRect(0,26,640,53,0,0,0)"), noBars.end());
}

TEST_F(EsPetDemoTest, NoFileIsWrittenInTheSaveFolderDuringOrAfterTheDemo)
{
    const std::set<std::string> before = FilesUnder(m_engine.Dir());
    m_engine->SetConfigValue("demo-max-time", "4");
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        EnterDemo(seed);
        for (int frame = 0; frame < 300 && Current() == EsPetDemo::kStateName; ++frame)
            Frame();
        EXPECT_EQ(Current(), "pet-title");
    }
    // Quitting during the demo saves nothing either.
    EnterDemo(5);
    Frame();
    Printed([&] { m_engine->OnQuit(); });
    LeaveDemo();
    EXPECT_EQ(FilesUnder(m_engine.Dir()), before);
}

TEST_F(EsPetDemoTest, AFailedDemoLevelIsReportedAndTheDemoGoesOnWithWhatThereIs)
{
    ASSERT_NO_FATAL_FAILURE(UseDataWithout({"demo.tovu2"}));
    m_engine->SetConfigValue("demo-max-time", "2");
    const std::string printed = EnterDemo();
    EXPECT_NE(printed.find("Failed to load demo level"), std::string::npos) << printed;
    EXPECT_NE(ReadBytes(GetSaveDir() + "errors.txt").find("Failed to load demo level"), std::string::npos);
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    // Nothing to play: no screens, and the demo still ends in its time.
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 0);
    for (int frame = 0; frame < 200 && Current() == EsPetDemo::kStateName; ++frame)
        Frame();
    EXPECT_EQ(Current(), "pet-title");

    // With the player's zoo in the level server, the demo plays that,
    // saving nothing of it.
    ASSERT_TRUE(Printed([] { ASSERT_TRUE(StartNewZoo()); }).find("Failed") == std::string::npos);
    EnterDemo();
    ASSERT_NE(ServedLevel(), nullptr);
    EXPECT_EQ(ServedLevel()->GetId(), 0);
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 1);
    Frame();
    LeaveDemo();
    EXPECT_EQ(Current(), "pet-title");
}

TEST_F(EsPetDemoTest, AScriptThatCannotBeReadIsReportedAndTheKeeperStandsStill)
{
    ASSERT_NO_FATAL_FAILURE(
        UseDataWithout({"demo-script0.txt", "demo-script1.txt", "demo-script2.txt", "demo-script3.txt"}));
    const std::string printed = EnterDemo();
    const std::string script = ControlStyleDemo::GetScriptName(m_demo->GetChosenRoom());
    EXPECT_NE(printed.find("Failed to load demo script " + script), std::string::npos) << printed;
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    ASSERT_NE(DemoStyle(), nullptr);
    EXPECT_TRUE(DemoStyle()->GetKeyFrames().empty());
    for (int frame = 0; frame < 50; ++frame)
        Frame();
    EXPECT_EQ(Current(), EsPetDemo::kStateName);
    EXPECT_FALSE(Keeper()->IsWalking());
}

TEST_F(EsPetDemoTest, ARealGameAfterTenVisitsStartsAsItsOwnWithNothingOfTheDemosLeft)
{
    // The game's own start first, for what a zoo alone leaves in the
    // process-wide lists.
    Printed([&] { m_engine->ChangeState("pet-start", 1); });
    ASSERT_TRUE(Printed([] { ASSERT_TRUE(StartNewZoo()); }).find("Failed") == std::string::npos);
    const size_t zooOccluders = Occluder::GetAll().size();
    const int zooHerbivores = Pet::GetHerbivoreCount();
    ASSERT_GT(zooOccluders, 0u);

    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        EnterDemo(seed);
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        EXPECT_GT(Pet::GetHerbivoreCount(), zooHerbivores);
        LeaveDemo();
        ASSERT_EQ(Current(), "pet-title");
    }

    // The start state loads the player's zoo and starts the game.
    Printed([&] { m_engine->ChangeState("pet-start", 1); });
    ASSERT_TRUE(Printed([] { ASSERT_TRUE(StartNewZoo()); }).find("Failed") == std::string::npos);
    Level* level = ServedLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetId(), 0);
    EXPECT_EQ(level->GetRoomId(), 0);
    EXPECT_TRUE(IsKeeperInRoom(0));
    ASSERT_NE(Keeper(), nullptr);
    EXPECT_EQ(Keeper()->GetPosition(), VertexBase(5, 2, 10));
    // The zoo-play state follows the keeper with one camera; the demo has
    // no screens.
    EXPECT_EQ(m_zoo->GetNumPlayerScreens(), 1);
    EXPECT_EQ(m_demo->GetNumPlayerScreens(), 0);
    // Of the demo's zoo nothing is left: not its trees among the
    // occluders, nor its pets in the counts.
    EXPECT_EQ(Occluder::GetAll().size(), zooOccluders);
    EXPECT_EQ(Pet::GetHerbivoreCount(), zooHerbivores);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 0);
    const auto* player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetName(), "name1");
}

// The demo sets itself up for its own game only, whatever its name's place
// among the states': here a second one sorts after the zoo-play state, so
// that a real start reaches it last.
TEST_F(EsPetDemoTest, ADemoStateNamedAfterTheZooStateLeavesARealGameAlone)
{
    EsPetDemo* late = new EsPetDemo;
    m_engine->RegisterEngineState("zz-demo", late);
    Printed([&] { EXPECT_TRUE(late->Load()); });
    Printed([&] { m_engine->ChangeState("pet-start", 1); });
    std::srand(3);
    ASSERT_TRUE(Printed([] { ASSERT_TRUE(StartNewZoo()); }).find("Failed") == std::string::npos);
    EXPECT_EQ(late->GetNumPlayerScreens(), 0);
    EXPECT_EQ(late->GetChosenRoom(), -1);
    EXPECT_EQ(ServedLevel()->GetRoomId(), 0);
    EXPECT_EQ(Keeper()->GetPosition(), VertexBase(5, 2, 10));
    // One camera in the zoo: the zoo-play state's.
    int cameras = 0;
    for (const auto& entry : m_engine->GetGameObjects())
        cameras += dynamic_cast<PetCamera*>(entry.second.GetPtr()) != nullptr;
    EXPECT_EQ(cameras, 1);
}

}
}
