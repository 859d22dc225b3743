#include "gameflow/states/EsPetPaused.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/screens/EngineStateOptions.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/achievements/EsAchievements.h"
#include "gameflow/online/EsPetUpload.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/states/EsPetMain.h"
#include "tests/gameflow/states/PetMenuTestSupport.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/ZooTestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A state that runs a probe when it becomes current.
class ProbeState : public EngineState {
public:
    explicit ProbeState(std::function<void()> probe) : m_probe(std::move(probe)) {}
    void SetActive(bool active) override
    {
        EngineState::SetActive(active);
        if (active)
            m_probe();
    }
    void Draw() override {}

private:
    std::function<void()> m_probe;
};

// The shell's message box, as the tests see it.
std::vector<std::string>& ShownBoxes()
{
    static std::vector<std::string> s_boxes;
    return s_boxes;
}

void RecordBox(const std::string& title, const std::string& text)
{
    ShownBoxes().push_back(title + "|" + text);
}

// The pause menu over a zoo of the build's data: the zoo-play state loaded
// as "pet-main" (the game not yet started), the real options and
// achievements screens, a recording title, the settings' "server" at a zoo
// test server and a fresh online client. A fresh engine with a save folder
// of its own, a recording renderer and a 640 by 480 window.
class EsPetPausedTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ASSERT_TRUE(m_server.IsListening());
        ResetZooPlay();
        SetGameConfigDefaults();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        ASSERT_TRUE(Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt"));
        TovuGLRecorder::Install();
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        m_engine->SetViewport(640, 480);
        m_engine->GetGameState()->Set("server", m_server.ServerSetting(), false);
        Singleton<PetOnline>::Destroy();
        m_engine->RegisterEngineState(kZooPlayStateName, m_zoo = new EsPetMain);
        m_engine->RegisterEngineState(EsPetPaused::kStateName, m_paused = new EsPetPaused);
        m_engine->RegisterEngineState(EngineStateOptions::kStateName, m_options = new EngineStateOptions);
        m_engine->RegisterEngineState(EsAchievements::kStateName, m_achievements = new EsAchievements);
        m_engine->RegisterEngineState(kUploadStateName, m_upload = new EsPetUpload);
        m_engine->RegisterEngineState("pet-title", new RecordingState(&m_log, "pet-title"));
        const std::string printed = Printed([&] {
            EXPECT_TRUE(m_zoo->Load());
            EXPECT_TRUE(m_paused->Load());
            EXPECT_TRUE(m_options->Load());
            EXPECT_TRUE(m_achievements->Load());
        });
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    }
    void TearDown() override
    {
        m_engine->SetMessageBoxShower(nullptr);
        Singleton<PetOnline>::Destroy();
        m_engine->ClearGameObjects();
        ResetZooPlay();
        ReleaseZooOverlay();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
    }

    // A new game in the first zoo, played, then paused with the escape
    // button's action.
    void PlayAndPause()
    {
        bool isStarted = false;
        Printed([&] {
            isStarted = StartNewZoo([this] {
                m_time += 0.04;
                m_engine->SetTime(m_time);
            });
        });
        ASSERT_TRUE(isStarted);
        ASSERT_EQ(Current(), kZooPlayStateName);
        Frame();
        Printed([] { PauseGame(); });
        ASSERT_EQ(Current(), EsPetPaused::kStateName);
    }
    void Frame(double dt = 0.04)
    {
        m_time += dt;
        m_engine->SetTime(m_time);
        Printed([&] {
            m_engine->Draw();
            m_engine->Update();
        });
    }
    void Choose(int item)
    {
        Printed([&] { m_paused->GetMenu()->GetChild(item)->ExecuteCommand(); });
    }
    void Quit()
    {
        Printed([] { RequestQuit(); });
    }
    std::string Current() const { return CurrentStateName(*m_engine.operator->()); }
    std::string ZooFile() const
    {
        const auto* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
        return info ? info->GetZooFileName() : std::string();
    }
    bool IsZooSaved() const { return std::filesystem::is_regular_file(ZooFile()); }
    static PetOnline* Online() { return Singleton<PetOnline>::Instance(); }
    // Polls the client as a waiting state does until every request it holds
    // has been handled.
    static bool Settle()
    {
        return WaitUntil(
            [] {
                Online()->Update();
                return Online()->GetRequests().GetNumReqs() == 0;
            },
            8000);
    }

    FreshEngine m_engine;
    ZooTestServer m_server;
    ScopedHttpLimits m_limits{2000, 1024 * 1024};
    EsPetMain* m_zoo = nullptr;                  // owned by the engine
    EsPetPaused* m_paused = nullptr;             // owned by the engine
    EngineStateOptions* m_options = nullptr;     // owned by the engine
    EsAchievements* m_achievements = nullptr;    // owned by the engine
    EsPetUpload* m_upload = nullptr;             // owned by the engine
    std::vector<std::string> m_log;
    double m_time = 0;
};

TEST_F(EsPetPausedTest, TheTilesTenByTwoAtRowFiveColumnEightFlyInTogetherInAFifthOfASecond)
{
    GuiMenu* menu = m_paused->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetNumChildren(), 5);
    float top = 0;
    float left = 0;
    menu->GetAbsPos(top, left);
    EXPECT_FLOAT_EQ(top, 5.0f);
    EXPECT_FLOAT_EQ(left, 8.0f);
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    // Tile i flies from row 20 to row 2.125 i in 0.2 s.
    const struct {
        int tile;
        float rowsPerSecond;
        float targetRow;
    } kCases[] = {
        {0, -100.0f, 0.0f}, {1, -89.375f, 2.125f}, {2, -78.75f, 4.25f}, {3, -68.125f, 6.375f}, {4, -57.5f, 8.5f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tile);
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(c.tile).GetPtr());
        ASSERT_NE(tile, nullptr);
        EXPECT_FLOAT_EQ(tile->GetChild(0)->GetWidth(), 10.0f);
        EXPECT_FLOAT_EQ(tile->GetChild(0)->GetHeight(), 2.0f);
        tile->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 20.0f);
        EXPECT_FLOAT_EQ(left, 0.0f);
        float columns = 0;
        float rows = 0;
        tile->GetVelocity(columns, rows);
        EXPECT_FLOAT_EQ(columns, 0.0f);
        EXPECT_NEAR(rows, c.rowsPerSecond, 1e-3);
    }
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tile);
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(c.tile).GetPtr());
        tile->GetLocalPos(top, left);
        EXPECT_EQ(tile->GetStage(), 3);
        EXPECT_NEAR(top, c.targetRow, 1e-4);
    }
}

TEST_F(EsPetPausedTest, TheZooStandsStillWhileTheServersRepliesAreHandled)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    const auto* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    ASSERT_NE(info, nullptr);
    const float playTime = info->GetPlayTime();
    ASSERT_TRUE(Online()->ListZoos());
    ASSERT_TRUE(m_server.WaitForRequests(1));
    ASSERT_TRUE(WaitUntil([&] {
        Frame();
        return Online()->GetRequests().GetNumReqs() == 0;
    }, 8000));
    EXPECT_EQ(Current(), EsPetPaused::kStateName);
    EXPECT_FLOAT_EQ(info->GetPlayTime(), playTime);
    // Resumed, the same zoo plays on, not loaded again.
    const Level* level = m_zoo->GetLevel();
    Choose(0);
    EXPECT_EQ(Current(), kZooPlayStateName);
    EXPECT_EQ(m_zoo->GetLevel(), level);
    Frame();
    EXPECT_GT(info->GetPlayTime(), playTime);
}

TEST_F(EsPetPausedTest, OptionsAchievementsAndTheUploadReturnToThePauseMenu)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    m_options->SetNextState("pet-main-menu");
    Choose(1);
    EXPECT_EQ(Current(), EngineStateOptions::kStateName);
    EXPECT_EQ(m_options->GetNextState(), EsPetPaused::kStateName);
    Printed([&] { m_options->GetMenu()->GetChild(3)->ExecuteCommand(); });
    EXPECT_EQ(Current(), EsPetPaused::kStateName);

    Choose(3);
    EXPECT_EQ(Current(), EsAchievements::kStateName);
    EXPECT_EQ(m_achievements->GetNextState(), EsPetPaused::kStateName);

    Printed([&] { m_achievements->GetLayout()->GetElementByName("ok-button")->ExecuteCommand(); });
    ASSERT_EQ(Current(), EsPetPaused::kStateName);
    m_upload->SetNextState("pet-main-menu");
    Choose(4);
    EXPECT_EQ(Current(), kUploadStateName);
    EXPECT_EQ(m_upload->GetNextState(), EsPetPaused::kStateName);
    // Once the zoo is online the upload screen fades back.
    EXPECT_TRUE(WaitUntil([&] {
        Frame();
        return Current() == EsPetPaused::kStateName;
    }, 8000));
    EXPECT_TRUE(m_upload->IsPublished());
}

TEST_F(EsPetPausedTest, SaveAndLeaveSavesShowsTheAchievementsOnTheWayToTheTitleThenSendsTheStatistics)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    ASSERT_FALSE(IsZooSaved());
    Online()->SetPlayerId(17);
    // What holds when the achievements screen opens.
    std::vector<std::string> seen;
    m_engine->RegisterEngineState(EsAchievements::kStateName, new ProbeState([&] {
        seen.push_back(std::string(IsZooSaved() ? "saved" : "not saved") + ", " +
                       std::to_string(Online()->GetRequests().GetNumReqs()) + " requests");
    }));
    Choose(2);
    EXPECT_EQ(seen, std::vector<std::string>{"saved, 0 requests"});
    EXPECT_EQ(Current(), EsAchievements::kStateName);
    EXPECT_EQ(m_engine->GetEngineState(EsAchievements::kStateName)->GetNextState(), "pet-title");
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 1);
    ASSERT_TRUE(Settle());
    // A new zoo: one rabbit's egg, nothing counted, no hearts.
    EXPECT_EQ(m_server.Stats(), std::vector<std::string>{"17 100:0,101:0,102:0,103:0,200:0"});
}

// Quitting the program while the pause menu, or a screen it opened, shows
// over a running zoo saves the zoo, as quitting from the zoo does.
TEST_F(EsPetPausedTest, QuittingFromThePauseMenuOrAScreenItOpenedSavesTheZoo)
{
    const struct {
        const char* what;
        std::vector<int> items;   // chosen in the pause menu, in order
        const char* shown;        // what shows at the quit
    } kCases[] = {
        {"the pause menu", {}, EsPetPaused::kStateName},
        {"the options", {1}, EngineStateOptions::kStateName},
        {"the achievements", {3}, EsAchievements::kStateName},
        {"the upload", {4}, kUploadStateName},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(PlayAndPause());
        std::filesystem::remove(ZooFile());
        for (int item : c.items)
            Choose(item);
        ASSERT_EQ(Current(), c.shown);
        Quit();
        EXPECT_TRUE(IsZooSaved());
        std::filesystem::remove(ZooFile());
    }
}

TEST_F(EsPetPausedTest, AfterSaveAndLeaveTheQuitSavesNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    Choose(2);
    ASSERT_TRUE(IsZooSaved());
    std::filesystem::remove(ZooFile());
    ASSERT_EQ(Current(), EsAchievements::kStateName);
    Quit();
    EXPECT_FALSE(IsZooSaved());
    // Nor at the title, where the achievements go.
    Printed([&] { m_engine->ChangeState("pet-title", 1); });
    Quit();
    EXPECT_FALSE(IsZooSaved());
}

TEST_F(EsPetPausedTest, ASaveAndLeaveThatStaysForWantOfTheAchievementsIsNotSavedAgainAtTheQuit)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    m_engine->RegisterEngineState(EsAchievements::kStateName, nullptr);
    Choose(2);
    ASSERT_TRUE(IsZooSaved());
    EXPECT_EQ(Current(), EsPetPaused::kStateName);
    std::filesystem::remove(ZooFile());
    Quit();
    EXPECT_FALSE(IsZooSaved());
}

TEST_F(EsPetPausedTest, AZooThatNeverStartedIsNotSaved)
{
    m_engine->GetGameState()->AddPlayer(CreatePetPlayerInfo(0, "Ann", false, false));
    Printed([&] { m_engine->ChangeState(EsPetPaused::kStateName, 1); });
    Quit();
    Choose(2);
    EXPECT_FALSE(IsZooSaved());
}

// A save and leave whose save fails leaves nothing unsaid and the zoo not
// left: the player is told in a message box, the menu stays and no
// statistics are sent; the quit tries the save again.
TEST_F(EsPetPausedTest, ASaveAndLeaveThatCannotSaveTellsThePlayerAndStays)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    std::filesystem::create_directory(ZooFile());
    ShownBoxes().clear();
    m_engine->SetMessageBoxShower(&RecordBox);
    Choose(2);
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Tovu Kolbrin couldn't save the zoo|The zoo of name1 could "
                                                     "not be saved. The file errors.txt in " +
                                                     GetSaveDir() + " says why."});
    EXPECT_EQ(Current(), EsPetPaused::kStateName);
    EXPECT_EQ(Online()->GetRequests().GetNumReqs(), 0);

    std::filesystem::remove(ZooFile());
    ShownBoxes().clear();
    Quit();
    EXPECT_TRUE(IsZooSaved());
    EXPECT_TRUE(ShownBoxes().empty());
}

}
}
