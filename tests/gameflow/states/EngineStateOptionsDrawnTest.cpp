// The options screen drawn for real on a hidden 640 by 480 window over the
// build's data, in the pet game's look: once its items have flown in, a
// click where the sound item is drawn turns the effects off, the icon
// beside it turns from the green speaker to the grey one, and "gs.cfg"
// keeps the choice. The frames before and after go into the build folder.
#include "gui/screens/EngineStateOptions.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "gui/styles/ScreenStyle.h"
#include "gameflow/styles/PetStyle.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/gameflow/states/DrawnScreenTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 25;

class EngineStateOptionsDrawn : public DrawnScreenTest {
protected:
    EngineStateOptionsDrawn() : DrawnScreenTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_isFrameOutputHidden = true;
        m_player = new SoundPlayer;
        m_engine->SetSoundPlayer(m_player);
        GameState* settings = m_engine->GetGameState();
        settings->SetFileName("gs.cfg");
        settings->SetDefaults();
        SharedPtr<PetStyle> style(new PetStyle);
        Printed([&] { style->Load(); });
        SetScreenStyle(style);
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(-100, -100);
        m_engine->RegisterEngineState("pet-main-menu", new RecordingState(&m_log, "pet-main-menu"));
        m_engine->RegisterEngineState(EngineStateOptions::kStateName, m_screen = new EngineStateOptions);
        EXPECT_EQ(Printed([&] { ASSERT_TRUE(m_screen->Load()); }), "");
        m_screen->SetNextState("pet-main-menu");
    }
    void TearDown() override
    {
        m_engine->OnMousePos(-1000, -1000);
        SetScreenStyle(SharedPtr<ScreenStyle>());
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        ReleaseZooOverlay();
        CloseDemoData();
    }

    EngineStateOptions* m_screen = nullptr;   // owned by the engine
    SharedPtr<SoundPlayer> m_player;
    std::vector<std::string> m_log;
};

TEST_F(EngineStateOptionsDrawn, AClickOnTheDrawnSoundItemTurnsTheEffectsOffAndTheIconGrey)
{
    m_engine->ChangeState(EngineStateOptions::kStateName, 1);
    // Two seconds: every item has flown in and come to rest.
    RunFrames(50);
    const std::vector<unsigned char> before = DrawFrame("options-screen.png");

    // The sound item spans rows 3 to 5 and columns 7 to 18; its icon rows
    // 3.1 to 5.1 and columns 18.5 to 20.5. The button face is drawn where
    // the click goes: it differs from the same point with the screen
    // style alone.
    const WindowPoint item = AtCell(4.0f, 12.5f);
    const WindowPoint icon = AtCell(4.1f, 19.7f);
    const SharedPtr<ScreenStyle> style = GetScreenStyle();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const std::vector<unsigned char> plain = DrawFrame();
    SetScreenStyle(style);
    const unsigned char* face = Pixel(plain, item);
    EXPECT_GT(int(face[0]) + face[1] + face[2], 60) << "no button face at the sound item";
    // On: the icon is the green plate.
    const unsigned char* on = Pixel(plain, icon);
    EXPECT_GT(int(on[1]), int(on[0]) + 40);

    ClickAt(item);
    EXPECT_EQ(m_player->GetWavMaxVolume(), 0.0f);
    EXPECT_EQ(m_player->GetSongMaxVolume(), 1.0f);
    GameState restarted;
    restarted.SetFileName("gs.cfg");
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.GetFloat("sound"), 0.0f);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_screen);

    DrawFrame("options-sound-off.png");
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const std::vector<unsigned char> after = DrawFrame();
    SetScreenStyle(style);
    // Off: the grey plate, no colour stronger than another by much.
    const unsigned char* off = Pixel(after, icon);
    EXPECT_LT(std::abs(int(off[1]) - int(off[0])), 25) << int(off[0]) << " " << int(off[1]) << " " << int(off[2]);
    EXPECT_LT(std::abs(int(off[2]) - int(off[1])), 25);
    // The music icon, rows 5.35 to 7.35, stays on.
    const unsigned char* music = Pixel(after, AtCell(6.35f, 19.7f));
    EXPECT_GT(int(music[1]), int(music[0]) + 40);
}

TEST_F(EngineStateOptionsDrawn, TheFullScreenItemShowsTheRestartNoticeOnRowFifteen)
{
    m_engine->ChangeState(EngineStateOptions::kStateName, 1);
    RunFrames(50);
    const SharedPtr<ScreenStyle> style = GetScreenStyle();
    SetScreenStyle(SharedPtr<ScreenStyle>());
    const std::vector<unsigned char> before = DrawFrame();
    // The full-screen item spans rows 7.6 to 9.6.
    ClickAt(AtCell(8.6f, 12.5f));
    EXPECT_EQ(m_engine->GetGameState()->Get("fullscreen"), "n");
    const std::vector<unsigned char> after = DrawFrame();
    SetScreenStyle(style);
    DrawFrame("options-restart-notice.png");
    // Letters appear on the notice's row (printed at 15, standing on row
    // 16) and nowhere below the menu otherwise.
    int changedOnRow = 0;
    int changedElsewhere = 0;
    for (const FramePixel& p : ChangedPixels(before, after, kWidth)) {
        const int fromTop = kHeight - 1 - p.y;
        if (fromTop >= AtCell(14.5f, 0).y && fromTop < AtCell(16.5f, 0).y)
            ++changedOnRow;
        else if (fromTop > AtCell(10.5f, 0).y)
            ++changedElsewhere;
    }
    EXPECT_GT(changedOnRow, 200);
    EXPECT_EQ(changedElsewhere, 0);
}

}
}
