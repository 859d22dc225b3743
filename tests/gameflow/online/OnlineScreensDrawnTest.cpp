// The zoo list and the load-failed screen drawn for real on a hidden window
// over the build's data, in the pet game's look, at 640 by 480 and at 1280
// by 1024, against the zoo test server with six zoos published. The main
// menu's fifth tile opens the list (clicked in the smaller window); once
// the list has come, four zoo
// buttons stand on the first page with their keepers' names; a click on
// the next-page button slides them out to the left while the last two
// come in from the right; the back button returns to the main menu. The
// load-failed screen shows its words, where the zoo was kept and its OK
// button, which goes to the title. The pictures go into the build folder as
// "zoo-list-<w>x<h>.png", "zoo-list-turning-<w>x<h>.png",
// "zoo-list-page-2-<w>x<h>.png" and "load-failed-<w>x<h>.png".
#include "gameflow/online/EsPetListOnlineZoos.h"
#include "gameflow/states/EsPetLoadFailed.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/DrawnScreenTest.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/ZooTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr double kFrameSeconds = 1.0 / 25;

const char* const kKeepers[] = {"kiwi", "Ann", "Bartholomew", "Mia", "Olu", "Zed"};

class OnlineScreensDrawn : public DrawnScreenTest, public testing::WithParamInterface<WindowSize> {
protected:
    OnlineScreensDrawn() : DrawnScreenTest(GetParam().width, GetParam().height, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsListening());
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_isFrameOutputHidden = true;
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        Singleton<PetOnline>::Destroy();
        m_engine->GetGameState()->Set("server", m_server.ServerSetting(), false);
        for (int i = 0; i < 6; ++i)
            m_server.Publish(17 + i, kKeepers[i], "// File version\n11\n\n0\n");
        for (const char* name : {"pet-title", "pet-main"})
            m_engine->RegisterEngineState(name, new RecordingState(&m_log, name));
        m_engine->RegisterEngineState(EsPetMainMenu::kStateName, m_mainMenu = new EsPetMainMenu);
        m_engine->RegisterEngineState(kZooListStateName, m_zooList = new EsPetListOnlineZoos);
        m_engine->RegisterEngineState(EsPetLoadFailed::kStateName, m_loadFailed = new EsPetLoadFailed);
        const std::string printed = Printed([&] {
            EXPECT_TRUE(m_mainMenu->Load());
            EXPECT_TRUE(m_loadFailed->Load());
        });
        EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
        SharedPtr<PetStyle> style(new PetStyle);
        Printed([&] { style->Load(); });
        SetScreenStyle(style);
    }
    void TearDown() override
    {
        m_engine->OnMousePos(-1000, -1000);
        SetScreenStyle(SharedPtr<ScreenStyle>());
        Singleton<PetOnline>::Destroy();
        ReleaseZooOverlay();
        CloseDemoData();
    }

    // The pixels of the cells from (top, left) to (bottom, right) that
    // differ between two frames.
    int ChangedInCells(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, float top,
                       float left, float bottom, float right) const
    {
        const WindowPoint from = AtCell(top, left);
        const WindowPoint to = AtCell(bottom, right);
        int changed = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const unsigned char* p = Pixel(a, {x, y});
                const unsigned char* q = Pixel(b, {x, y});
                changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        }
        return changed;
    }
    ZooTestServer m_server;
    EsPetMainMenu* m_mainMenu = nullptr;           // owned by the engine
    EsPetListOnlineZoos* m_zooList = nullptr;      // owned by the engine
    EsPetLoadFailed* m_loadFailed = nullptr;       // owned by the engine
    std::vector<std::string> m_log;
};

TEST_P(OnlineScreensDrawn, TheZooListShowsAPageOfZoosAndTurnsItWhenClicked)
{
    const std::vector<unsigned char> empty = DrawPlainFrame();
    // The main menu's fifth tile, rows 13.2 to 15.2 once the tiles rest
    // (after 0.65 s and a bounce of at most 0.15 s); the larger window,
    // slower to draw, opens the list at once.
    Printed([&] { m_engine->ChangeState(EsPetMainMenu::kStateName, 1); });
    if (m_width == 640) {
        RunFrames(21);
        ClickAt(AtCell(14.2f, 12.5f));
    } else {
        Printed([&] { m_engine->ChangeState(kZooListStateName, 1); });
    }
    ASSERT_TRUE(IsCurrent(kZooListStateName));
    m_engine->OnMousePos(-100, -100);
    ASSERT_TRUE(WaitUntil([&] {
        RunFrames(1);
        return m_zooList->GetNumZoos() == 6;
    }, 8000));
    RunFrames(5);
    DrawFrame("zoo-list-" + Size() + ".png");
    const std::vector<unsigned char> first = DrawPlainFrame();

    // Zoo i of the page spans rows 3 + 2i to 5 + 2i and columns 7.5 to
    // 17.5, its keeper's name in white on it; below the page, nothing.
    const int buttonPixels = CellPixels(2, 10);
    std::vector<int> white;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float top = 3.0f + 2.0f * float(i);
        EXPECT_GT(ChangedInCells(empty, first, top + 0.2f, 7.7f, top + 1.8f, 17.3f), buttonPixels * 2 / 3);
        white.push_back(WhiteInCells(first, top, 7.5f, top + 2.0f, 17.5f));
        EXPECT_GT(white.back(), buttonPixels / 60);
    }
    // kiwi, Ann, Bartholomew (the longest name), Mia.
    EXPECT_GT(white[2], white[0]);
    EXPECT_GT(white[2], white[3]);
    EXPECT_EQ(ChangedInCells(empty, first, 11.1f, 7.7f, 11.9f, 17.3f), 0);
    // The back button and the page buttons, rows 12 to 14; the line above
    // the list.
    const int smallPixels = CellPixels(2, 4);
    for (float left : {0.0f, 7.0f, 20.0f}) {
        SCOPED_TRACE(left);
        EXPECT_GT(ChangedInCells(empty, first, 12.2f, left + 0.2f, 13.8f, left + 3.8f), smallPixels * 2 / 3);
    }
    EXPECT_GT(WhiteInCells(first, 0.0f, 4.0f, 2.5f, 20.0f), CellPixels(1, 1));

    // The next page, in the bottom right corner; a picture mid-way.
    ClickAt(AtCell(13.0f, 22.0f));
    DrawFrame("zoo-list-turning-" + Size() + ".png");
    RunFrames(5);
    DrawFrame("zoo-list-page-2-" + Size() + ".png");
    const std::vector<unsigned char> second = DrawPlainFrame();
    EXPECT_EQ(m_zooList->GetFirst(), 4);
    // Olu and Zed on the first two places, nothing on the other two.
    for (int i = 0; i < 2; ++i) {
        const float top = 3.0f + 2.0f * float(i);
        EXPECT_GT(ChangedInCells(empty, second, top + 0.2f, 7.7f, top + 1.8f, 17.3f), buttonPixels * 2 / 3);
        EXPECT_GT(ChangedInCells(first, second, top, 7.5f, top + 2.0f, 17.5f), 0);
    }
    EXPECT_EQ(ChangedInCells(empty, second, 7.2f, 7.7f, 10.8f, 17.3f), 0);

    // Back to the first page, then back to the main menu.
    ClickAt(AtCell(13.0f, 2.0f));
    RunFrames(5);
    EXPECT_EQ(m_zooList->GetFirst(), 0);
    EXPECT_GT(ChangedInCells(empty, DrawPlainFrame(), 9.2f, 7.7f, 10.8f, 17.3f), buttonPixels * 2 / 3);
    ClickAt(AtCell(13.0f, 9.0f));
    EXPECT_TRUE(IsCurrent(EsPetMainMenu::kStateName));
}

TEST_P(OnlineScreensDrawn, TheLoadFailedScreenSaysWhatHappenedAndItsOkButtonGoesToTheTitle)
{
    const std::vector<unsigned char> empty = DrawPlainFrame();
    Printed([&] { m_engine->ChangeState(EsPetLoadFailed::kStateName, 1); });
    m_loadFailed->SetKeptZoo("kiwi-kept-1.tovu2");
    RunFrames(5);
    DrawFrame("load-failed-" + Size() + ".png");
    const std::vector<unsigned char> shown = DrawPlainFrame();
    // The two lines of the layout, the three on the kept zoo, and the OK
    // button at rows 10.6 to 12.2, columns 10 to 14.
    for (float row : {2.5f, 4.0f, 6.2f, 7.2f, 8.2f}) {
        SCOPED_TRACE(row);
        EXPECT_GT(WhiteInCells(shown, row, 2.0f, row + 1.0f, 22.0f), CellPixels(1, 1) / 2);
    }
    EXPECT_GT(ChangedInCells(empty, shown, 10.8f, 10.2f, 12.0f, 13.8f), CellPixels(1.2f, 3.6f) * 2 / 3);
    // A click beside the button does nothing; on it, the title.
    ClickAt(AtCell(11.4f, 17.0f));
    EXPECT_TRUE(IsCurrent(EsPetLoadFailed::kStateName));
    ClickAt(AtCell(11.4f, 12.0f));
    EXPECT_TRUE(IsCurrent("pet-title"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OnlineScreensDrawn, testing::Values(WindowSize{640, 480}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}
}
