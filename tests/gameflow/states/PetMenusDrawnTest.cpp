// The main menu and the pause menu drawn for real on a hidden window over
// the build's data, in the pet game's look, at 640 by 480 and at 1280 by
// 1024: once the tiles have flown in, each shows its face and its word,
// and a click where a tile is drawn does what the tile says. The pause
// menu shows the zoo behind it, frozen and tinted blue. The pictures go
// into the build folder as "pet-main-menu-<w>x<h>.png" and
// "pet-pause-menu-<w>x<h>.png".
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/states/EsPetPaused.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/Time.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/screens/EngineStateOptions.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/sky/PetDayNightSky.h"
#include "gameflow/achievements/EsAchievements.h"
#include "gameflow/states/EsPetMain.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gameflow/states/PetMenuTestSupport.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/gameflow/states/ZooStart.h"
#include "tests/gameflow/states/DrawnScreenTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrameSeconds = 1.0 / 25;

int QuitRequests = 0;

void CountQuitRequest()
{
    ++QuitRequests;
}

// Draws the zoo-play state's 3-D pass and nothing else: the zoo as the
// pause menu shows it behind its tiles, without the tint.
class ZooSceneOnly : public EngineState {
public:
    explicit ZooSceneOnly(EngineState* zoo) : m_zoo(zoo) {}
    void Draw() override { m_zoo->Draw(); }

private:
    EngineState* m_zoo;   // owned by the engine
};

class PetMenusDrawn : public DrawnScreenTest, public testing::WithParamInterface<WindowSize> {
protected:
    PetMenusDrawn() : DrawnScreenTest(GetParam().width, GetParam().height, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ResetZooPlay();
        UseConfigGravity();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_isFrameOutputHidden = true;
        m_engine->GetGameState()->SetFileName("gs.cfg");
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        for (const char* name : {"choose-player", "get-name", "player-maint", "pet-title"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
        m_engine->RegisterEngineState(EngineStateOptions::kStateName, m_options = new EngineStateOptions);
        m_engine->RegisterEngineState(EsAchievements::kStateName, m_achievements = new EsAchievements);
        m_engine->RegisterEngineState(EsPetMainMenu::kStateName, m_mainMenu = new EsPetMainMenu);
        m_engine->RegisterEngineState(EsPetPaused::kStateName, m_paused = new EsPetPaused);
        const std::string printed = Printed([&] {
            EXPECT_TRUE(m_options->Load());
            EXPECT_TRUE(m_achievements->Load());
            EXPECT_TRUE(m_mainMenu->Load());
            EXPECT_TRUE(m_paused->Load());
        });
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
    }
    void TearDown() override
    {
        m_engine->OnMousePos(-1000, -1000);
        m_engine->SetQuitRequester(nullptr);
        m_engine->ClearGameObjects();
        ForgetShadowTextures();
        ReleaseZooOverlay();
        ResetZooPlay();
        CloseDemoData();
    }

    // The pet game's look, as the zoo-play state's loading installs it.
    void InstallPetStyle()
    {
        SharedPtr<PetStyle> style(new PetStyle);
        Printed([&] { style->Load(); });
        SetScreenStyle(style);
    }
    // The zoo-play state loaded and a new game started in the first zoo,
    // played at noon.
    void PlayZoo()
    {
        ASSERT_TRUE(BasicShadow::Init());
        m_engine->RegisterEngineState(kZooPlayStateName, m_zoo = new EsPetMain);
        bool isStarted = false;
        Printed([&] {
            EXPECT_TRUE(m_zoo->Load());
            isStarted = StartNewZoo([this] { AdvanceTime(); });
        });
        ASSERT_TRUE(isStarted);
        ASSERT_NE(m_zoo->GetSky(), nullptr);
        Time noon;
        Printed([&] { noon = MakeTime(0, 0, 12, 15, 1, 2008); });
        m_zoo->GetSky()->SetClock([noon] { return noon; });
    }
    std::string Current() const { return CurrentStateName(*m_engine.operator->()); }

    // The pixels of the cells from (top, left) to (bottom, right) that
    // differ between two frames of the window's size. Only the cells are
    // looked at: a whole 1280 by 1024 frame took a good part of the test.
    int ChangedInCells(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, float top,
                       float left, float bottom, float right) const
    {
        const WindowPoint from = AtCell(top, left);
        const WindowPoint to = AtCell(bottom, right);
        int changed = 0;
        for (int y = std::max(from.y, 0); y < std::min(to.y, m_height); ++y) {
            for (int x = std::max(from.x, 0); x < std::min(to.x, m_width); ++x) {
                const unsigned char* p = Pixel(a, {x, y});
                const unsigned char* q = Pixel(b, {x, y});
                changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        }
        return changed;
    }

    EngineStateOptions* m_options = nullptr;    // owned by the engine
    EsAchievements* m_achievements = nullptr;   // owned by the engine
    EsPetMainMenu* m_mainMenu = nullptr;        // owned by the engine
    EsPetPaused* m_paused = nullptr;            // owned by the engine
    EsPetMain* m_zoo = nullptr;                 // owned by the engine
    std::vector<std::string> m_log;
};

TEST_P(PetMenusDrawn, TheMainMenusTilesShowTheirWordsAndAClickDoesWhatTheTileSays)
{
    InstallPetStyle();
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    // A second: every tile has flown in and come to rest (the last arrives
    // after 0.55 s and bounces for at most 0.15 s).
    RunFrames(25);
    DrawFrame("pet-main-menu-" + Size() + ".png");

    // Tile i spans rows 4 + 2.3 i to 6 + 2.3 i and columns 7 to 18. Each
    // face is drawn (the frame differs from the style alone), and each word
    // is written on it in white: a longer word, more white.
    const std::vector<unsigned char> menu = DrawPlainFrame();
    const SharedPtr<ScreenStyle> style = GetScreenStyle();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    Printed([&] { m_engine->ChangeState("pet-title", 1); });
    const std::vector<unsigned char> empty = DrawFrame();
    SetScreenStyle(style);
    const int tilePixels = (AtCell(0, 11).x - AtCell(0, 0).x) * (AtCell(2, 0).y - AtCell(0, 0).y);
    std::vector<int> white;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float top = 4.0f + 2.3f * float(i);
        EXPECT_GT(ChangedInCells(empty, menu, top + 0.2f, 7.2f, top + 1.8f, 17.8f), tilePixels * 3 / 4);
        white.push_back(WhiteInCells(menu, top, 7.0f, top + 2.0f, 18.0f));
        EXPECT_GT(white.back(), tilePixels / 50);
    }
    // Play, Players, Options, Quit.
    EXPECT_GT(white[1], white[0]);
    EXPECT_GT(white[2], white[3]);

    // Options, in the middle of the third tile: the options screen, which
    // returns here.
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    RunFrames(25);
    ClickAt(AtCell(9.6f, 12.5f));
    EXPECT_EQ(Current(), EngineStateOptions::kStateName);
    EXPECT_EQ(m_options->GetNextState(), EsPetMainMenu::kStateName);

    // Play, with no name in the roster: the name entry. Then Players, then
    // Quit.
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    RunFrames(25);
    ClickAt(AtCell(5.0f, 12.5f));
    EXPECT_EQ(Current(), "get-name");
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    RunFrames(25);
    ClickAt(AtCell(7.3f, 12.5f));
    EXPECT_EQ(Current(), "player-maint");
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    RunFrames(25);
    QuitRequests = 0;
    m_engine->SetQuitRequester(&CountQuitRequest);
    ClickAt(AtCell(11.9f, 12.5f));
    EXPECT_EQ(QuitRequests, 1);
    EXPECT_EQ(Current(), EsPetMainMenu::kStateName);
}

TEST_P(PetMenusDrawn, ThePauseMenuShowsTheZooTintedBlueAndItsTilesDoWhatTheySay)
{
    ASSERT_NO_FATAL_FAILURE(PlayZoo());
    // Three seconds of play, not drawn (the camera moves in the update):
    // the camera has looked down from the sky at the start of play to the
    // keeper in his zoo.
    Printed([&] {
        for (int frame = 0; frame < 75; ++frame) {
            m_time += m_frameSeconds;
            m_engine->SetTime(m_time);
            m_engine->Update();
        }
    });
    RunFrames(1);
    Printed([] { PauseGame(); });
    ASSERT_EQ(Current(), EsPetPaused::kStateName);
    RunFrames(10);
    DrawFrame("pet-pause-menu-" + Size() + ".png");
    const std::vector<unsigned char> paused = DrawPlainFrame();

    // Without the tint: the zoo state's own 3-D pass over the same frozen
    // zoo (the camera moves only in the zoo's update).
    Printed([&] { m_engine->ChangeState("pet-title", 1); });
    m_engine->RegisterEngineState("zoo-scene", new ZooSceneOnly(m_zoo));
    Printed([&] { m_engine->ChangeState("zoo-scene", 1); });
    const std::vector<unsigned char> zoo = DrawFrame();
    // Left of the tiles (columns 1 to 7, rows 3 to 14): red and green
    // halved, blue kept.
    int tinted = 0;
    int looked = 0;
    for (float row = 3; row <= 14; row += 1.0f) {
        for (float column = 1; column <= 7; column += 1.5f) {
            const unsigned char* p = Pixel(paused, AtCell(row, column));
            const unsigned char* z = Pixel(zoo, AtCell(row, column));
            ++looked;
            tinted += std::abs(int(p[0]) - z[0] / 2) <= 3 && std::abs(int(p[1]) - z[1] / 2) <= 3 &&
                      std::abs(int(p[2]) - z[2]) <= 3;
        }
    }
    EXPECT_EQ(tinted, looked);

    // Resume, in the middle of the first tile (rows 5 to 7, columns 8 to
    // 18): the same zoo plays on.
    Printed([] { PauseGame(); });
    RunFrames(10);
    ClickAt(AtCell(6.0f, 13.0f));
    EXPECT_EQ(Current(), kZooPlayStateName);
    // Achievements, the fourth tile: the achievements screen, which returns
    // to the pause menu.
    Printed([] { PauseGame(); });
    RunFrames(10);
    ClickAt(AtCell(12.375f, 13.0f));
    EXPECT_EQ(Current(), EsAchievements::kStateName);
    EXPECT_EQ(m_achievements->GetNextState(), EsPetPaused::kStateName);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PetMenusDrawn, testing::Values(WindowSize{640, 480}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}
}
