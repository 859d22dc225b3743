// The title and the start of a game drawn for real on a hidden window over
// the build's data, in the pet game's look, at 640 by 480 and at 1280 by
// 1024: the title's 3-D letters, the mascot, the start button with its
// word and the exit button's red plate in the corner; a click on the start
// button opens the main menu, one on the exit button quits. The start
// screen shows its welcome over the loading bar while the first zoo
// loads, and fades into the zoo. The pictures go into the build folder as
// "pet-title-<w>x<h>.png" and "pet-start-<w>x<h>.png".
#include "gameflow/states/EsPetStartGame.h"
#include "gameflow/states/EsPetTitle.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/text/FontManager.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "gui/styles/ScreenStyle.h"
#include "zoo/lookup/ZooLookup.h"
#include "gameflow/states/EsPetMain.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gameflow/states/DrawnScreenTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/ZooPlayReset.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrameSeconds = 1.0 / 25;

int s_quitRequests = 0;

void CountQuitRequest()
{
    ++s_quitRequests;
}

class FrontEndDrawn : public DrawnScreenTest, public testing::WithParamInterface<WindowSize> {
protected:
    FrontEndDrawn() : DrawnScreenTest(GetParam().width, GetParam().height, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ResetZooPlay();
        UseConfigGravity();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        m_isFrameOutputHidden = true;
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        s_quitRequests = 0;
        m_engine->SetQuitRequester(&CountQuitRequest);
        m_engine->RegisterEngineState(kZooPlayStateName, m_zoo = new EsPetMain);
        m_engine->RegisterEngineState(EsPetTitle::kStateName, m_title = new EsPetTitle);
        m_engine->RegisterEngineState(EsPetMainMenu::kStateName, m_mainMenu = new EsPetMainMenu);
        m_engine->RegisterEngineState(EsPetStartGame::kStateName, m_start = new EsPetStartGame);
        ASSERT_TRUE(BasicShadow::Init());
        const std::string printed = Printed([&] {
            // The zoo-play state installs the pet game's look.
            EXPECT_TRUE(m_zoo->Load());
            EXPECT_TRUE(m_title->Load());
            EXPECT_TRUE(m_mainMenu->Load());
            EXPECT_TRUE(m_start->Load());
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


    EsPetMain* m_zoo = nullptr;             // owned by the engine
    EsPetTitle* m_title = nullptr;          // owned by the engine
    EsPetMainMenu* m_mainMenu = nullptr;    // owned by the engine
    EsPetStartGame* m_start = nullptr;      // owned by the engine
};

bool IsWhite(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

// The exit button's plate: a strong red.
bool IsPlateRed(int r, int g, int b)
{
    return r > 110 && r > 2 * g && r > 2 * b;
}

TEST_P(FrontEndDrawn, TheTitleShowsItsLettersMascotAndButtonsAndTheStartButtonOpensTheMainMenu)
{
    Printed([&] { m_engine->ChangeState(EsPetTitle::kStateName, 1); });
    // Two seconds: the mascot has moved on in its animation.
    RunFrames(50);
    ASSERT_TRUE(IsCurrent(EsPetTitle::kStateName));
    const std::vector<unsigned char> title = DrawFrame("pet-title-" + Size() + ".png");

    // The start button, rows 12 to 14 and columns 8.25 to 16, with "Start"
    // in white; the exit button's red plate with its cream cross in the
    // cell at row 1, column 1.
    EXPECT_GT(CountInCells(title, 12.2f, 8.5f, 13.8f, 15.8f, IsWhite), CellPixels(1.6f, 7.3f) / 30);
    EXPECT_GT(CountInCells(title, 1.0f, 1.0f, 2.0f, 2.0f, IsPlateRed), CellPixels(1, 1) / 3);
    EXPECT_GT(CountInCells(title, 1.3f, 1.3f, 1.7f, 1.7f, IsWhite), 0);
    // The title's letters stand in the middle of the screen, between the
    // heading rows and the button: far more than the style's hearts light.
    const SharedPtr<ScreenStyle> style = GetScreenStyle();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const std::vector<unsigned char> plain = DrawFrame();
    SetScreenStyle(style);
    auto isLit = [](int r, int g, int b) { return r + g + b > 150; };
    EXPECT_GT(CountInCells(plain, 3.0f, 2.0f, 11.5f, 22.0f, isLit), CellPixels(8.5f, 20) / 20);

    ClickAt(AtCell(13.0f, 12.1f));
    EXPECT_TRUE(IsCurrent(EsPetMainMenu::kStateName));
    EXPECT_EQ(s_quitRequests, 0);

    // Back on the title, the exit button quits.
    Printed([&] { m_engine->ChangeState(EsPetTitle::kStateName, 1); });
    RunFrames(2);
    ClickAt(AtCell(1.5f, 1.5f));
    EXPECT_EQ(s_quitRequests, 1);
    EXPECT_TRUE(IsCurrent(EsPetTitle::kStateName));
}

TEST_P(FrontEndDrawn, TheStartScreenWelcomesTheNewPlayerOverTheBarAndFadesIntoTheZoo)
{
    SetUpNewGamePlayers(1);
    m_engine->GetGameState()->GetPlayer(0)->SetName("kiwi");
    Printed([&] { m_engine->ChangeState(EsPetStartGame::kStateName, 1); });
    // A few frames load the zoo; the first of the fade still shows the
    // screen bright enough to read.
    for (int frame = 0; frame < 100 && m_start->IsWaitingToStart(); ++frame)
        RunFrames(1);
    ASSERT_FALSE(m_start->IsWaitingToStart());
    const std::vector<unsigned char> start = DrawFrame("pet-start-" + Size() + ".png");
    // The welcome on row 6 and the wait on row 6.75, centred; the bar's
    // track on rows 13 to 14, columns 5 to 19, full.
    EXPECT_GT(CountInCells(start, 6.0f, 6.0f, 7.5f, 18.0f, IsWhite), CellPixels(1.5f, 12) / 40);
    auto isDark = [](int r, int g, int b) { return r + g + b < 120; };
    auto isGold = [](int r, int g, int b) { return r > 150 && g > 80 && b < 120 && r > b + 80; };
    EXPECT_GT(CountInCells(start, 13.3f, 5.5f, 13.7f, 18.5f, isGold), CellPixels(0.4f, 13) / 2);
    EXPECT_EQ(CountInCells(start, 13.3f, 5.5f, 13.7f, 18.5f, isDark), 0);

    // The fade takes two seconds, then the zoo plays.
    RunFrames(60);
    EXPECT_TRUE(IsCurrent(kZooPlayStateName));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontEndDrawn, testing::Values(WindowSize{640, 480}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}
}
