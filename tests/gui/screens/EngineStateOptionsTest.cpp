/*
 * Follows the options screen from its loading to the way out: the menu and the flight of its
 * items, the paused clock, the switches for sound, music and full screen, the way back and the
 * handing on of a quit. The switches are run through the menu items or called directly, and their
 * effect is looked up in the live object, in the saved file or in both. Quits are traced through a
 * log that the recording states share. Loading and opening are separate steps, so that a test can
 * take either one alone.
 */
#include "gui/screens/EngineStateOptions.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/screens/OptionToggles.h"
#include "gui/screens/QuitToNextState.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The options screen over the shipped data, registered as "options" beside
// a screen that opens it; a silent sound player at full volume, the
// settings kept in "gs.cfg" of the test's save folder.
class EngineStateOptionsTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        // A fatal assertion only returns from the function it stands in; the wrapper makes a
        // failure in the base class end this function too.
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        // Here the assertion leaves only the lambda and the rest of SetUp still runs, but
        // GoogleTest does not start the test body after a fatal failure in SetUp.
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        ASSERT_TRUE(LoadLocaliseStringTable("english.txt"));
        m_engine->SetViewport(640, 480);
        m_player = new SoundPlayer;
        m_engine->SetSoundPlayer(m_player);
        // The file name comes before any switch is used, as each switch saves. The defaults have
        // "fullscreen" at "y", on which the restart test builds: its first click gives "n".
        m_engine->GetGameState()->SetFileName("gs.cfg");
        m_engine->GetGameState()->SetDefaults();
        m_engine->RegisterEngineState("pet-main-menu", new RecordingState(&m_log, "pet-main-menu"));
        // The plain pointer is kept for the tests' use only and must not be deleted here.
        m_engine->RegisterEngineState(EngineStateOptions::kStateName, m_screen = new EngineStateOptions);
    }
    void TearDown() override
    {
        // Takes the player out of the engine before the base class tears down; m_player still
        // holds it until the fixture itself goes.
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        // The fonts hold textures that the caches' clearing frees.
        Singleton<FontManager>::Destroy();
        TextScreenTest::TearDown();
    }
    // Returns the result instead of asserting it, so that the failure tests can use it too, and
    // keeps the printed text in m_printed for them.
    bool LoadScreen()
    {
        bool isLoaded = false;
        m_printed = Printed([&] { isLoaded = m_screen->Load(); });
        return isLoaded;
    }
    void Open()
    {
        m_engine->ChangeState(EngineStateOptions::kStateName, 1);
        // Callers wrap Open in ASSERT_NO_FATAL_FAILURE, without which they would run on with
        // another state current.
        ASSERT_EQ(m_engine->GetCurrentState().GetPtr(), m_screen);
    }
    // Items go by their place in the menu: 0 is sound, 1 music, 2 full screen and 3 back.
    void Click(int item) { m_screen->GetMenu()->GetChild(item)->ExecuteCommand(); }
    // The settings as the next start of the program reads them.
    static GameState SettingsAfterRestart()
    {
        // A fresh object knows only what the file holds, so a value changed in the engine's
        // settings but not saved shows up as a failure.
        GameState settings;
        settings.SetFileName("gs.cfg");
        EXPECT_TRUE(settings.Load());
        return settings;
    }

    EngineStateOptions* m_screen = nullptr;   // owned by the engine
    SharedPtr<SoundPlayer> m_player;
    std::vector<std::string> m_log;
    std::string m_printed;
};

TEST_F(EngineStateOptionsTest, LoadsTheShippedMenuOfFourFlyingItemsAtRowThreeColumnSeven)
{
    ASSERT_TRUE(LoadScreen());
    GuiMenu* menu = m_screen->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetNumChildren(), 4);
    float top = 0.0f;
    float left = 0.0f;
    menu->GetAbsPos(top, left);
    EXPECT_FLOAT_EQ(top, 3.0f);
    EXPECT_FLOAT_EQ(left, 7.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each menu item is a wrapper that does the flying, with exactly one child inside that has
        // the visible size.
        auto* item = dynamic_cast<GuiSendable*>(menu->GetChild(i).GetPtr());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetNumChildren(), 1);
        EXPECT_FLOAT_EQ(item->GetChild(0)->GetWidth(), 11.0f);
        EXPECT_FLOAT_EQ(item->GetChild(0)->GetHeight(), 2.0f);
    }
}

TEST_F(EngineStateOptionsTest, ItemsFlyUpFromRowTwentyAndArriveOneAfterAnother)
{
    ASSERT_TRUE(LoadScreen());
    ASSERT_NO_FATAL_FAILURE(Open());
    // Item i flies from row 20 to row 2.3 i in 0.1 i + 0.25 seconds.
    const struct {
        int item;
        // The way divided by the time, negative because rows count downwards and the items fly up.
        // For item 1 that is (2.3 - 20) / 0.35 = -50.571429, for item 3 (6.9 - 20) / 0.55 =
        // -23.818182.
        float rowsPerSecond;
        float targetRow;
    } kCases[] = {{0, -80.0f, 0.0f}, {1, -50.571429f, 2.3f}, {2, -34.222222f, 4.6f}, {3, -23.818182f, 6.9f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.item);
        auto* item = dynamic_cast<GuiSendable*>(m_screen->GetMenu()->GetChild(c.item).GetPtr());
        ASSERT_NE(item, nullptr);
        float top = 0.0f;
        float left = 0.0f;
        item->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 20.0f);
        EXPECT_FLOAT_EQ(left, 0.0f);
        float columns = 0.0f;
        float rows = 0.0f;
        // The columns come first here, whereas GetLocalPos gives the row first.
        item->GetVelocity(columns, rows);
        EXPECT_FLOAT_EQ(columns, 0.0f);
        EXPECT_NEAR(rows, c.rowsPerSecond, 1e-3);
    }
    // Two seconds on, every item rests where it was sent.
    for (int frame = 0; frame < 50; ++frame) {
        // Fifty steps of 0.04 make the two seconds. The slowest item needs 0.55, so all four have
        // long arrived.
        Step(0.04);
        m_screen->Draw2d();
    }
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.item);
        auto* item = dynamic_cast<GuiSendable*>(m_screen->GetMenu()->GetChild(c.item).GetPtr());
        float top = 0.0f;
        float left = 0.0f;
        item->GetLocalPos(top, left);
        // An item that has finished its flight reports stage 3.
        EXPECT_EQ(item->GetStage(), 3);
        EXPECT_NEAR(top, c.targetRow, 1e-4);
    }
}

TEST_F(EngineStateOptionsTest, TheGameClockIsPausedWhileTheOptionsAreShown)
{
    ASSERT_TRUE(LoadScreen());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(m_engine->IsPaused());
    // The pause must end with any change to another state, not just with the menu's own way back.
    m_engine->ChangeState("pet-main-menu", 1);
    EXPECT_FALSE(m_engine->IsPaused());
}

TEST_F(EngineStateOptionsTest, SoundAndMusicItemsSwitchTheirVolumeAndKeepItInGsCfg)
{
    ASSERT_TRUE(LoadScreen());
    const struct {
        int item;
        const char* key;
        // A pointer to the getter lets one loop check both volumes. The call needs the outer
        // parentheses, since a call binds more tightly than the member pointer operator.
        float (SoundPlayer::*volume)() const;
    } kCases[] = {{0, "sound", &SoundPlayer::GetWavMaxVolume}, {1, "music", &SoundPlayer::GetSongMaxVolume}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(((*m_player).*c.volume)(), 1.0f);
        Click(c.item);
        EXPECT_EQ(((*m_player).*c.volume)(), 0.0f);
        // The file is read after each click, so the switch has to save at once and not when the
        // screen is left.
        EXPECT_EQ(SettingsAfterRestart().GetFloat(c.key), 0.0f);
        Click(c.item);
        EXPECT_EQ(((*m_player).*c.volume)(), 1.0f);
        EXPECT_EQ(SettingsAfterRestart().GetFloat(c.key), 1.0f);
    }
    // Each switch leaves the other's setting alone.
    Click(0);
    // Both settings stood at 1 after the loop. Only sound has been switched since, so music must
    // still be 1 in the file and in the player.
    EXPECT_EQ(SettingsAfterRestart().GetFloat("music"), 1.0f);
    EXPECT_EQ(m_player->GetSongMaxVolume(), 1.0f);
}

TEST_F(EngineStateOptionsTest, AHalfVolumeCountsAsOnAndTheSwitchTurnsItOff)
{
    // The switch goes by whether the volume is above zero: 0.5 becomes 0 and not 1. The functions
    // are called directly, so no screen needs to be loaded.
    m_player->SetWavMaxVolume(0.5f);
    m_player->SetSongMaxVolume(0.5f);
    ToggleSound();
    ToggleMusic();
    EXPECT_EQ(m_player->GetWavMaxVolume(), 0.0f);
    EXPECT_EQ(m_player->GetSongMaxVolume(), 0.0f);
    const GameState settings = SettingsAfterRestart();
    EXPECT_EQ(settings.GetFloat("sound"), 0.0f);
    EXPECT_EQ(settings.GetFloat("music"), 0.0f);
}

TEST_F(EngineStateOptionsTest, FullScreenSwitchAsksForARestartUntilSwitchedBack)
{
    ASSERT_TRUE(LoadScreen());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Localise("$$$5"), "Restart the game to change the screen mode.");
    // Drawing must neither raise the notice, as checked here, nor take it down, as checked after
    // the first click.
    m_screen->Draw2d();
    EXPECT_FALSE(m_screen->IsRestartNoticeShown());
    Click(2);
    EXPECT_EQ(m_engine->GetGameState()->Get("fullscreen"), "n");
    EXPECT_EQ(SettingsAfterRestart().Get("fullscreen"), "n");
    EXPECT_TRUE(m_screen->IsRestartNoticeShown());
    m_screen->Draw2d();
    EXPECT_TRUE(m_screen->IsRestartNoticeShown());
    // The setting is back at the "y" it started with, so no restart is needed and the notice goes.
    Click(2);
    EXPECT_EQ(SettingsAfterRestart().Get("fullscreen"), "y");
    EXPECT_FALSE(m_screen->IsRestartNoticeShown());
}

TEST_F(EngineStateOptionsTest, FullScreenSwitchTurnsAnyOtherValueToYes)
{
    const struct {
        const char* before;
        // Only an exact lower-case "y" counts as on. An empty value and "Y" are both taken as off
        // and become "y".
        const char* after;
    } kCases[] = {{"y", "n"}, {"n", "y"}, {"", "y"}, {"Y", "y"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.before);
        m_engine->GetGameState()->Set("fullscreen", c.before, true);
        ToggleFullScreen();
        EXPECT_EQ(SettingsAfterRestart().Get("fullscreen"), c.after);
    }
}

TEST_F(EngineStateOptionsTest, BackGoesToTheNextStateAndIgnoresAnEmptyOrUnknownOne)
{
    ASSERT_TRUE(LoadScreen());
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
        const char* next;
        // The case that leaves has to stand last: after it the options are no longer current, and
        // a case expecting to stay would fail.
        bool isLeaving;
    } kCases[] = {{"", false}, {"no-such-state", false}, {"pet-main-menu", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.next);
        m_screen->SetNextState(c.next);
        std::string printed = Printed([&] { Click(3); });
        // An empty or unknown next state is passed over without a printed word.
        EXPECT_EQ(printed, "");
        EXPECT_EQ(m_engine->GetCurrentState().GetPtr() != m_screen, c.isLeaving);
    }
}

// A state whose quit is handed on to its next state, as the options screen
// hands on its own: a screen over the options, or under them in a ring.
class PassingState : public RecordingState {
public:
    using RecordingState::RecordingState;
    void OnQuit() override
    {
        // Logged before it is passed on, so the log keeps the order in which the quit travels.
        RecordingState::OnQuit();
        PassQuitToNextState(*this);
    }
};

TEST_F(EngineStateOptionsTest, TheProgramsQuitIsTheNextStatesQuitButNeverTheOptionsOwnTwice)
{
    m_engine->RegisterEngineState("ring", new PassingState(&m_log, "ring"));
    // Half of the ring; the other half is closed when a case makes "ring" the next state of the
    // options.
    m_engine->GetEngineState("ring")->SetNextState(EngineStateOptions::kStateName);
    const struct {
        const char* next;
        // What the recording states must log. The options screen does not write to this log, so an
        // empty list means that the quit went no further.
        std::vector<std::string> calls;
    } kCases[] = {
        {"", {}},
        {"no-such-state", {}},
        {EngineStateOptions::kStateName, {}},
        {"pet-main-menu", {"pet-main-menu:OnQuit"}},
        // The ring hands the quit back to the options, which stop there.
        {"ring", {"ring:OnQuit"}},
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.next);
        m_screen->SetNextState(c.next);
        // Cleared just before the quit, so that calls logged earlier do not count.
        m_log.clear();
        m_engine->OnQuit();
        EXPECT_EQ(m_log, c.calls);
        EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_screen);
    }
    // Quitting from the state the options return to, the quit goes round
    // the ring once.
    m_engine->ChangeState("ring", 1);
    // The same ring entered from the other side: "ring" logs its quit and hands it to the options,
    // whose next state is "ring" again, and there it must stop. A second round would log a second
    // entry.
    m_screen->SetNextState("ring");
    m_log.clear();
    m_engine->OnQuit();
    EXPECT_EQ(m_log, (std::vector<std::string>{"ring:OnQuit"}));
}

TEST_F(EngineStateOptionsTest, LoadFailsWithoutTheMenuFileOrWithFewerThanFourItems)
{
    // Plain files of a folder of the test's own instead of the archive.
    TestTempDir dir;
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(dir.Path(), "/");
    EXPECT_FALSE(LoadScreen());
    EXPECT_NE(m_printed.find("Couldn't open Options menu file"), std::string::npos) << m_printed;

    // With this file in place, the failures below come from the menu file alone.
    dir.Write("player-name-button.txt", "// File version\n11\n0\n4\n1\n2\n1\nX\ncheri-1.0\n2\n");
    // A complete file with the wrong count: it announces three items and has three.
    dir.Write("options-menu.txt", "// File version\n11\n3\nSound\nMusic\nFull screen\n");
    EXPECT_FALSE(LoadScreen());
    EXPECT_NE(m_printed.find("Expected 4 items in the Options menu file"), std::string::npos) << m_printed;

    // The right count but too few lines: four are announced and one follows, so the reading itself
    // fails and the message differs.
    dir.Write("options-menu.txt", "// File version\n11\n4\nSound\n");
    EXPECT_FALSE(LoadScreen());
    EXPECT_NE(m_printed.find("Failed to load Options menu file"), std::string::npos) << m_printed;
}

}
}
