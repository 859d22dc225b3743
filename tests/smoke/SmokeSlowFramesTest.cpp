// The game at a frame rate the machine cannot reach, as on a slow machine:
// with "fixed_frame_rate 1000" every frame takes longer than its interval,
// and the game still answers its player. Clicks open the screens, a click
// made straight after a move from another button acts on the button under
// the pointer, typed keys name the player, and Ctrl+Q, the window's close
// button, SIGTERM and SIGHUP quit within a second.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <signal.h>
#include <string>
#include <thread>

namespace {

// The options screen's items (rows 3 + 2.3 i to 5 + 2.3 i, columns 7 to
// 18) in the 640 by 480 window, by their middles: the sound effects first,
// the way back fourth.
constexpr int kOptionsItemX = 322;
int OptionsItemY(int item)
{
    return static_cast<int>(25.77f * (4.0f + 2.3f * item) + 29.2f + 0.5f);
}

class SmokeSlowFrames : public Smoke {
protected:
    void StartAtAFrameRateItCannotReach()
    {
        WriteWhole(m_folder.Root() / "game.cfg",
                   ReadWhole(m_folder.Root() / "game.cfg") +
                       "// Frames slower than their interval.\nfixed_frame_rate 1000\n");
        StartGame();
    }
    // Waits for the program to read the quit asked at the time; the seconds
    // that took, once the program has ended cleanly.
    double SecondsToQuit(double asked)
    {
        while (Now() < asked + 30 && !Contains(m_game->Output(), "Got a Quit event\n") && m_game->IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double read = Now();
        EXPECT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
        ExpectCleanQuit(*m_game);
        return read - asked;
    }
    // The pointer over one place until the window has shown two new frames,
    // so that the game has found the button there; then moved to the other
    // and clicked in one go, with no wait between.
    void ClickStraightAfterAMove(int fromY, int x, int y)
    {
        const std::string id = std::to_string(m_window);
        Shell("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(fromY) +
              " >/dev/null 2>&1");
        WaitForFrames(2);
        Shell("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
              " click 1 >/dev/null 2>&1");
    }
};

}

TEST_F(SmokeSlowFrames, AtAFrameRateItCannotReachClicksKeysAndControlQAllAct)
{
    ASSERT_NO_FATAL_FAILURE(StartAtAFrameRateItCannotReach());
    // The title's start button.
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());

    // On the main menu, from Players straight to Options.
    ASSERT_TRUE(WaitForButton(kMenuTileX, 8.6f, 10.6f)) << "no Options tile";
    ClickStraightAfterAMove(MenuTileY(1), kMenuTileX, MenuTileY(2));
    ASSERT_TRUE(WaitForButton(kOptionsItemX, 9.9f, 11.9f)) << "no options screen\n" << m_game->Output();
    // On the options screen, from the way back straight to the sound
    // effects, which the settings file tells at once.
    ClickStraightAfterAMove(OptionsItemY(3), kOptionsItemX, OptionsItemY(0));
    const std::string settings = (m_folder.SaveDir() / "gs.cfg").string();
    for (double end = Now() + 10; Now() < end && !Contains(ReadWhole(settings), "sound 0.000000");)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Contains(ReadWhole(settings), "sound 0.000000")) << ReadWhole(settings);
    Click(kOptionsItemX, OptionsItemY(3));

    // Play, the name typed and Return: the zoo plays.
    ASSERT_NO_FATAL_FAILURE(ChoosePlayer("name1"));
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();

    // Ctrl+Q in the running zoo.
    Shell("xdotool windowfocus " + std::to_string(m_window) + " >/dev/null 2>&1");
    const double asked = Now();
    ASSERT_EQ(0, Shell("xdotool key ctrl+q >/dev/null 2>&1"));
    const double seconds = SecondsToQuit(asked);
    std::printf("Ctrl+Q in the zoo at 1000 frames a second: read after %.3f s\n", seconds);
    EXPECT_LT(seconds, 1.0);
}

// The other ways to quit, at the title.
struct SlowQuit {
    const char* name;
    void (*quit)(SmokeDisplay& display, unsigned long window, pid_t pid);
};

const SlowQuit kSlowQuits[] = {
    {"WindowClose", [](SmokeDisplay& display, unsigned long window, pid_t) { display.SendClose(window); }},
    {"Terminate", [](SmokeDisplay&, unsigned long, pid_t pid) { kill(pid, SIGTERM); }},
    {"Hangup", [](SmokeDisplay&, unsigned long, pid_t pid) { kill(pid, SIGHUP); }},
};

void PrintTo(const SlowQuit& quit, std::ostream* out)
{
    *out << quit.name;
}

class SmokeSlowFramesQuit : public SmokeSlowFrames, public ::testing::WithParamInterface<SlowQuit> {};

TEST_P(SmokeSlowFramesQuit, AtAFrameRateItCannotReachTheTitleQuitsWithinASecond)
{
    ASSERT_NO_FATAL_FAILURE(StartAtAFrameRateItCannotReach());
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    WaitForFrames(2);
    const double asked = Now();
    GetParam().quit(m_display, m_window, m_game->Pid());
    const double seconds = SecondsToQuit(asked);
    std::printf("%s at the title at 1000 frames a second: read after %.3f s\n", GetParam().name, seconds);
    EXPECT_LT(seconds, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeSlowFramesQuit, ::testing::ValuesIn(kSlowQuits),
                         [](const ::testing::TestParamInfo<SlowQuit>& info) { return std::string(info.param.name); });
