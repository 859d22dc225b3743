/*
 * Runs the pause menu against button files and pictures written to a temporary folder. The fixture
 * registers the menu and a recording game state with the engine; the tests load the menu, open it
 * by a change of state and run the commands of its buttons. The effects are read from the sound
 * player's volumes, the saved settings, the engine's paused state and a counter raised by the quit
 * action.
 */
#include "gui/screens/EnginePaused.h"

#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// All five button files hold this same text, so the buttons differ only in file name and in the
// place the menu gives them.
const char* const kButtonFile = "// File version\n11\n1\nface.bmp\n0\n4\n1\n0\n0\n";
const char* const kButtonFiles[] = {"vant-resume-button.txt", "vant-quit-game.txt", "vant-sound.txt",
                                    "vant-music.txt", "vant-fullscreen.txt"};

// At file scope because the action is a free function; SetUp sets it back to 0 for each test.
int s_quitGames = 0;

void QuitGame()
{
    ++s_quitGames;
}

// The engine's pause menu over files of the test's own (no game ships
// them), with a recording state registered as "pet-main", a silent sound
// player at full volume and the settings in the test's save folder.
class EnginePausedTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        // Stops here if the base set-up failed, since the lines below use the engine it provides.
        ASSERT_NO_FATAL_FAILURE(TextScreenTest::SetUp());
        for (const char* name : kButtonFiles)
            m_files.Write(name, kButtonFile);
        m_files.Write("face.bmp", SolidBmp(8, 8, {200, 120, 40}));
        m_files.Write("sound.bmp", SolidBmp(8, 8, {40, 200, 40}));
        m_files.Write("no-sound.bmp", SolidBmp(8, 8, {120, 120, 120}));
        m_files.Write("vant-exit-a.bmp", SolidBmp(8, 8, {255, 255, 255}));
        // Naming an archive that does not exist leaves the archive shut, so the files come from
        // the folder set as root on the next line.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(m_files.Path(), "/");
        m_player = new SoundPlayer;
        m_engine->SetSoundPlayer(m_player);
        m_engine->GetGameState()->SetFileName("gs.cfg");
        m_engine->GetGameState()->SetDefaults();
        // The raw pointers are kept for the tests while the engine takes the states over.
        m_engine->RegisterEngineState("pet-main", m_game = new RecordingState(&m_log, "pet-main"));
        m_engine->RegisterEngineState("paused", m_menu = new EnginePaused);
        s_quitGames = 0;
    }
    void TearDown() override
    {
        // The engine lets go of its share of the player before the base class tears down; m_player
        // still holds one until the fixture goes.
        m_engine->SetSoundPlayer(SharedPtr<SoundPlayer>());
        TextScreenTest::TearDown();
    }
    bool LoadMenu()
    {
        bool isLoaded = false;
        // Printed returns the captured output, which is dropped here, so the result of Load leaves
        // through the captured variable.
        Printed([&] { isLoaded = m_menu->Load(); });
        return isLoaded;
    }
    void Open()
    {
        m_engine->ChangeState("paused", 1);
        // A failed ASSERT leaves only this function, which is why callers wrap Open in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(m_engine->GetCurrentState().GetPtr(), m_menu);
    }
    // Runs the command directly, with no mouse position involved. The button must have been
    // loaded, as GetButton gives null for one whose file was missing.
    void Click(EnginePaused::Button button) { m_menu->GetButton(button)->ExecuteCommand(); }

    TestTempDir m_files;
    EnginePaused* m_menu = nullptr;   // owned by the engine
    RecordingState* m_game = nullptr;
    SharedPtr<SoundPlayer> m_player;
    std::vector<std::string> m_log;
};

TEST_F(EnginePausedTest, FiveButtonsStandInAColumnAtColumnEight)
{
    ASSERT_TRUE(LoadMenu());
    const struct {
        EnginePaused::Button button;
        // The tops are 2.25 apart, from 2.3 to 2.3 + 4 * 2.25 = 11.3; with a height of 2 that
        // leaves a gap of 0.25 between buttons.
        float top;
    } kCases[] = {{EnginePaused::Resume, 2.3f},
                  {EnginePaused::QuitGame, 4.55f},
                  {EnginePaused::Sound, 6.8f},
                  {EnginePaused::Music, 9.05f},
                  {EnginePaused::FullScreen, 11.3f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        GuiElement* button = m_menu->GetButton(c.button);
        ASSERT_NE(button, nullptr);
        float top = 0.0f;
        float left = 0.0f;
        button->GetAbsPos(top, left);
        EXPECT_FLOAT_EQ(top, c.top);
        EXPECT_FLOAT_EQ(left, 8.0f);
        EXPECT_FLOAT_EQ(button->GetWidth(), 8.0f);
        EXPECT_FLOAT_EQ(button->GetHeight(), 2.0f);
    }
}

TEST_F(EnginePausedTest, TheButtonsResumeQuitTheGameAndSwitchSoundMusicAndFullScreen)
{
    m_menu->SetQuitGameAction(QuitGame);
    ASSERT_TRUE(LoadMenu());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(m_engine->IsPaused());
    m_menu->Draw2d();

    Click(EnginePaused::Sound);
    EXPECT_EQ(m_player->GetWavMaxVolume(), 0.0f);
    Click(EnginePaused::Music);
    EXPECT_EQ(m_player->GetSongMaxVolume(), 0.0f);
    EXPECT_FALSE(m_menu->IsRestartNoticeShown());
    Click(EnginePaused::FullScreen);
    EXPECT_TRUE(m_menu->IsRestartNoticeShown());
    // A second GameState reads the file from disk, which shows that the clicks were saved and not
    // only kept in memory.
    GameState settings;
    settings.SetFileName("gs.cfg");
    ASSERT_TRUE(settings.Load());
    EXPECT_EQ(settings.GetFloat("sound"), 0.0f);
    EXPECT_EQ(settings.GetFloat("music"), 0.0f);
    EXPECT_EQ(settings.Get("fullscreen"), "n");
    // The second click undoes the first, so no restart is needed and the notice goes away.
    Click(EnginePaused::FullScreen);
    EXPECT_FALSE(m_menu->IsRestartNoticeShown());

    Click(EnginePaused::QuitGame);
    EXPECT_EQ(s_quitGames, 1);
    // Resume comes last because it leaves the menu.
    Click(EnginePaused::Resume);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_game);
    EXPECT_FALSE(m_engine->IsPaused());
}

TEST_F(EnginePausedTest, AQuitGameActionGivenAfterLoadingIsTheButtons)
{
    ASSERT_TRUE(LoadMenu());
    // A click with no action set must pass without effect; the click after SetQuitGameAction then
    // shows that a button loaded earlier still gets the new action.
    Click(EnginePaused::QuitGame);
    EXPECT_EQ(s_quitGames, 0);
    m_menu->SetQuitGameAction(QuitGame);
    Click(EnginePaused::QuitGame);
    EXPECT_EQ(s_quitGames, 1);
}

TEST_F(EnginePausedTest, AMissingButtonIsLeftOutAndAMissingIconFailsTheLoad)
{
    std::remove((m_files.Path() + "vant-music.txt").c_str());
    ASSERT_TRUE(LoadMenu());
    // The missing button leaves a null in its own place and does not shift the one after it.
    EXPECT_EQ(m_menu->GetButton(EnginePaused::Music), nullptr);
    ASSERT_NE(m_menu->GetButton(EnginePaused::FullScreen), nullptr);
    ASSERT_NO_FATAL_FAILURE(Open());
    m_menu->Draw2d();
    // Drawing, a press and a release all have to pass over the null button.
    m_menu->OnMouseButton(true, false, false);
    m_menu->OnMouseButton(false, false, false);

    std::remove((m_files.Path() + "no-sound.bmp").c_str());
    // The first menu has already loaded this picture, and a cached copy could stand in for the
    // deleted file.
    ClearSceneCaches();
    EnginePaused menu;
    Printed([&] { EXPECT_FALSE(menu.Load()); });
}

}
}
