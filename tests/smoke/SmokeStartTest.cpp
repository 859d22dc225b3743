// The program's start and end as a player meets them: start-up messages,
// frames in the window, a key and a click, the logo fading in and the
// loading bar filling, quitting by closing the window, by Ctrl+Q or by a
// signal, a second copy on the same save folder, the text-entry screen and
// full screen. The start-up failures are in SmokeStartupFailureTest.cpp.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// A way to end the game from its window, and whether the program says the
// window was closed on the way out.
struct QuitWay {
    const char* name;
    void (*quit)(SmokeDisplay& display, unsigned long window);
    bool printsWindowClose;
};

const QuitWay kQuitWays[] = {
    {"WindowClose", [](SmokeDisplay& display, unsigned long window) { display.SendClose(window); }, true},
    {"ControlQ",
     [](SmokeDisplay&, unsigned long window) {
         EXPECT_EQ(0, Shell("xdotool windowfocus " + std::to_string(window) + " >/dev/null 2>&1"));
         EXPECT_EQ(0, Shell("xdotool key ctrl+q >/dev/null 2>&1"));
     },
     false},
};

void PrintTo(const QuitWay& way, std::ostream* out)
{
    *out << way.name;
}

class SmokeQuit : public Smoke, public ::testing::WithParamInterface<QuitWay> {};

TEST_P(SmokeQuit, RunsDrawsTakesInputAndQuits)
{
    const QuitWay& way = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string started = m_game->Output();
    EXPECT_TRUE(Contains(started, "Glue file is enabled.\n")) << started;
    EXPECT_TRUE(Contains(started, "Opened glue file ok.\n")) << started;

    // Frames are drawn: the window shows more than one colour.
    size_t colours = 0;
    for (double end = Now() + 30; Now() < end && colours < 2 && m_game->IsRunning();) {
        colours = m_display.CountColours(m_window);
        if (colours < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(colours, 2u) << "the window stays blank";

    // A key and a click leave the game running.
    const std::string id = std::to_string(m_window);
    EXPECT_EQ(0, Shell("xdotool windowfocus " + id + " >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool key a Left space >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " 100 100 click 1 >/dev/null 2>&1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(m_game->IsRunning()) << m_game->Output();

    way.quit(m_display, m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(way.printsWindowClose,
              Contains(output, "Got window Close message..(can't get this in full screen, right ?)\n"))
        << output;
    ExpectCleanQuit(*m_game);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeQuit, ::testing::ValuesIn(kQuitWays),
                         [](const ::testing::TestParamInfo<QuitWay>& info) { return std::string(info.param.name); });

// The signals that end a session or a program from outside quit as the
// window's close button does: the clean shut-down, status 0.
struct QuitSignal {
    const char* name;
    int signal;
};

const QuitSignal kQuitSignals[] = {{"Hangup", SIGHUP}, {"Terminate", SIGTERM}, {"Interrupt", SIGINT}};

void PrintTo(const QuitSignal& quit, std::ostream* out)
{
    *out << quit.name;
}

class SmokeSignal : public Smoke, public ::testing::WithParamInterface<QuitSignal> {};

TEST_P(SmokeSignal, QuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    ASSERT_EQ(0, kill(m_game->Pid(), GetParam().signal));
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    ExpectCleanQuit(*m_game);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeSignal, ::testing::ValuesIn(kQuitSignals),
                         [](const ::testing::TestParamInfo<QuitSignal>& info) { return std::string(info.param.name); });

// After the logo the loading screen runs the engine's start-up loading one
// step a frame, all of it, and hands over to the title.
TEST_F(Smoke, StartUpLoadingRunsEveryStepAndReachesTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());

    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    const std::string loaded = m_game->Output();
    const std::string done = "Start-up loading done in ";
    const size_t at = loaded.find(done);
    ASSERT_NE(at, std::string::npos) << loaded;
    // Every registered state loads in a step of its own (at least "logo",
    // "pet-load", "pet-main", "pet-start" and "pet-title"), beside the
    // eight other steps and the call that finds the loading done.
    EXPECT_GE(std::atoi(loaded.c_str() + at + done.size()), 14) << loaded;
    EXPECT_FALSE(Contains(loaded, "Start-up loading stopped")) << loaded;
    EXPECT_FALSE(Contains(loaded, "No callback for progress bar.")) << loaded;
    EXPECT_FALSE(Contains(loaded, "Failed to load")) << loaded;

    // The title goes on drawing until the window is closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(m_game->IsRunning()) << m_game->Output();
    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    ExpectNoSanitizerReport(output);
}

// TOVU_START_STATE naming the running zoo does not skip the start-up
// loading, without which the zoo's level finds no keeper and a player's
// save would be taken for one that cannot be read: the name is reported
// and the logo and the loading run as usual.
TEST_F(Smoke, StartStateNamingTheZooIsRefusedAndLoadingRuns)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({"TOVU_START_STATE=pet-main"}));
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_TRUE(Contains(output, "TOVU_START_STATE names no screen that can be started: pet-main.\n")) << output;
    EXPECT_FALSE(Contains(output, "Bad mesh name")) << output;
    EXPECT_FALSE(Contains(output, "Failed to load level.")) << output;
    ExpectNoSanitizerReport(output);
}

// The loading bar of the start-up loading screen in its 640 by 480 window,
// whose 3:2 picture stands between bars of 27 lines above and 26 below, by
// the overlay's mapping x = 25.75 c + 0.7, y = 25.77 r + 29.2: its fill
// covers rows 11.7 to 12.3 and columns 5.2 to 18.8 at full (y 331 to 346,
// x 135 to 485) inside the track's light frame (rows 11.5 to 12.5, columns
// 5 to 19). The fill is a warm gold, the empty track nearly black.
constexpr int kBarMiddleY = 338;
constexpr int kBarLeft = 120;
constexpr int kBarRight = 500;

bool IsBarFill(int r, int g, int b)
{
    return r > 200 && g > 110 && b < 120 && r - b > 100;
}

bool IsEmptyTrack(int r, int g, int b)
{
    return r < 70 && g < 80 && b < 110;
}

// The gold pixels along the bar's middle row and the rightmost of them
// (-1 without any).
struct BarFill {
    int pixels = 0;
    int right = -1;
    int emptyPixels = 0;
};

BarFill MeasureBar(const SmokeDisplay::Picture& picture)
{
    BarFill fill;
    if (picture.width != 640 || picture.height != 480)
        return fill;
    for (int x = kBarLeft; x < kBarRight; ++x) {
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(kBarMiddleY) * picture.width + x) * 3];
        if (IsBarFill(p[0], p[1], p[2])) {
            ++fill.pixels;
            fill.right = x;
        } else if (IsEmptyTrack(p[0], p[1], p[2])) {
            ++fill.emptyPixels;
        }
    }
    return fill;
}

// The title picture's pink heart above the bar: rows 4.5 to 10.5, columns
// 9.5 to 15.5 (y 145 to 300, x 245 to 400).
bool IsHeartPink(int r, int g, int b)
{
    return r > 180 && g < 140 && b > 70 && b < 190 && r - g > 80;
}

// The loading screen as the player sees it at start-up: the title picture
// over a framed bar that fills from the left as the loading steps run. In
// test mode ("load_test" y) the screen stays once loading is done and goes
// on counting a step a frame, so with a maximum of 600 the bar fills slowly
// enough for two pictures at two fills ("loading-bar-1.png" and
// "loading-bar-2.png"). "Loaded ok." is reported once however long it
// stays.
TEST_F(Smoke, LoadingBarFillsDuringStartUp)
{
    WriteWhole(m_folder.Root() / "game.cfg",
               ReadWhole(m_folder.Root() / "game.cfg") + "// Keep the loading screen.\nload_test y\nmax_progress 600\n");
    ASSERT_NO_FATAL_FAILURE(StartGame());

    // The first picture of the loading screen once the bar shows some fill
    // and is far from full. The logo comes before it, and its gold letters
    // on their dark plate would pass for a bar.
    SmokeDisplay::Picture first;
    BarFill firstFill;
    for (double end = Now() + 90; Now() < end && m_game->IsRunning();) {
        first = m_display.Capture(m_window);
        firstFill = MeasureBar(first);
        if (firstFill.pixels >= 3 && firstFill.emptyPixels > 150 &&
            CountPixels(first, 245, 145, 400, 300, IsHeartPink) > 500)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/loading-bar-1.png", first));
    ASSERT_GE(firstFill.pixels, 3) << m_game->Output();
    ASSERT_GT(firstFill.emptyPixels, 150);
    // Filled from the bar's left end.
    EXPECT_LT(std::abs(firstFill.right - firstFill.pixels - 134), 6) << firstFill.right << " " << firstFill.pixels;
    EXPECT_GT(CountPixels(first, 245, 145, 400, 300, IsHeartPink), 500);

    // The second once the fill has grown by 40 pixels.
    SmokeDisplay::Picture second;
    BarFill secondFill;
    for (double end = Now() + 90; Now() < end && m_game->IsRunning();) {
        second = m_display.Capture(m_window);
        secondFill = MeasureBar(second);
        if (secondFill.right >= firstFill.right + 40)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/loading-bar-2.png", second));
    EXPECT_GE(secondFill.right, firstFill.right + 40) << m_game->Output();
    EXPECT_GT(secondFill.pixels, firstFill.pixels + 30);
    EXPECT_LT(secondFill.right, 486);

    const std::string output = m_game->Output();
    EXPECT_FALSE(Contains(output, "Bad timer file.")) << output;
    EXPECT_FALSE(Contains(output, "Failed to load")) << output;
    const size_t loaded = output.find("Loaded ok.\n");
    ASSERT_NE(loaded, std::string::npos) << output;
    EXPECT_EQ(output.find("Loaded ok.", loaded + 1), std::string::npos) << output;
    EXPECT_FALSE(Contains(output, "on to pet-title")) << output;

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    const std::string log = ReadWhole(m_folder.SaveDir() / "errors.txt");
    const size_t logged = log.find(": Loaded ok.\n");
    ASSERT_NE(logged, std::string::npos) << log;
    EXPECT_EQ(log.find("Loaded ok.", logged + 3), std::string::npos) << log;
    ExpectNoSanitizerReport(m_game->Output());
}

// The logo screen in the 640 by 480 window: letterboxed, the state draws
// into a strip of 320 lines from y 81 to 401 under a projection of aspect
// 1.8, where the logo's place, rows 4.5 to 14.5 and columns 7 to 18 of the
// overlay, shows from x 207 to 437 and y 172 to 358. Its brightest parts
// are the cream letters and paw (255, 244, 214 at full brightness).
constexpr int kLogoLeft = 215;
constexpr int kLogoTop = 180;
constexpr int kLogoRight = 430;
constexpr int kLogoBottom = 350;

// The brightest grey level inside the logo's place, 0 to 255.
int LogoLevel(const SmokeDisplay::Picture& picture)
{
    int level = 0;
    if (picture.width != 640 || picture.height != 480)
        return -1;
    for (int y = kLogoTop; y < kLogoBottom; ++y) {
        for (int x = kLogoLeft; x < kLogoRight; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            level = std::max(level, (p[0] + p[1] + p[2]) / 3);
        }
    }
    return level;
}

// The emblem's teal disc: green and blue well above red.
bool IsTeal(int r, int g, int b)
{
    return g > r + 25 && b > r + 25;
}

// The program opens on the studio's logo, fading in from black over a black
// screen: two pictures at two brightnesses on the way up ("logo-1.png",
// "logo-2.png"), with everything outside the logo's place black; then the
// loading screen follows.
TEST_F(Smoke, LogoFadesInBeforeTheLoadingScreen)
{
    WriteWhole(m_folder.Root() / "game.cfg",
               ReadWhole(m_folder.Root() / "game.cfg") + "// Keep the loading screen.\nload_test y\nmax_progress 600\n");
    ASSERT_NO_FATAL_FAILURE(StartGame());

    // The first picture in which the logo shows, still dim.
    SmokeDisplay::Picture first;
    int firstLevel = -1;
    for (double end = Now() + 60; Now() < end && m_game->IsRunning();) {
        first = m_display.Capture(m_window);
        firstLevel = LogoLevel(first);
        if (firstLevel >= 20)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/logo-1.png", first));
    ASSERT_GE(firstLevel, 20) << m_game->Output();
    EXPECT_LT(firstLevel, 170);

    // The brightest picture a little later, once it has grown clearly
    // brighter.
    SmokeDisplay::Picture second;
    int secondLevel = -1;
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        SmokeDisplay::Picture picture = m_display.Capture(m_window);
        const int level = LogoLevel(picture);
        if (level < secondLevel)
            break;
        second = std::move(picture);
        secondLevel = level;
        if (level >= 235)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/logo-2.png", second));
    EXPECT_GE(secondLevel, firstLevel + 40) << firstLevel;
    EXPECT_GT(CountPixels(second, kLogoLeft, kLogoTop, kLogoRight, kLogoBottom, IsTeal), 500);
    // Black around it: the letterbox's bars and the cleared screen.
    auto isLit = [](int r, int g, int b) { return r + g + b > 30; };
    EXPECT_EQ(CountPixels(second, 0, 0, 640, 165, isLit), 0);
    EXPECT_EQ(CountPixels(second, 0, 365, 640, 480, isLit), 0);
    EXPECT_EQ(CountPixels(second, 0, 0, 200, 480, isLit), 0);
    EXPECT_EQ(CountPixels(second, 445, 0, 640, 480, isLit), 0);

    // Then the loading screen with its title picture.
    bool isLoadingShown = false;
    for (double end = Now() + 60; Now() < end && m_game->IsRunning() && !isLoadingShown;) {
        isLoadingShown = CountPixels(m_display.Capture(m_window), 245, 145, 400, 300, IsHeartPink) > 500;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(isLoadingShown) << m_game->Output();

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    EXPECT_FALSE(Contains(m_game->Output(), "Couldn't open .BMP file: logo5")) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// xclip serving the text as the X clipboard, in the foreground so that the
// test knows its process and ends it.
class ClipboardOwner {
public:
    ClipboardOwner(const fs::path& folder, const std::string& text) : m_textPath(folder / "clipboard.txt")
    {
        WriteWhole(m_textPath, text);
        m_pid = fork();
        if (m_pid == 0) {
            const int in = open(m_textPath.c_str(), O_RDONLY);
            if (in >= 0)
                dup2(in, 0);
            const int out = open("/dev/null", O_WRONLY);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execlp("xclip", "xclip", "-quiet", "-selection", "clipboard", static_cast<char*>(nullptr));
            _exit(127);
        }
        // xclip owns the selection once it has read its input.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~ClipboardOwner()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool IsServing()
    {
        return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
    }

private:
    fs::path m_textPath;
    pid_t m_pid = -1;
};

// The text-entry try-out's letters are lit yellow and orange; its
// background is dark blue and its cursor a grey to white bar.
bool IsTypedLetter(int r, int, int b)
{
    return r > 120 && r > b + 60;
}

bool IsCursor(int r, int g, int b)
{
    return r > 110 && std::abs(r - g) < 24 && std::abs(g - b) < 24;
}

// The columns a test holds pixels in, from the leftmost to the rightmost
// (-1, -1 for none) and how many pixels.
struct Span {
    int left = -1;
    int right = -1;
    int pixels = 0;
};

Span SpanOf(const SmokeDisplay::Picture& picture, bool (*test)(int r, int g, int b))
{
    Span span;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (!test(p[0], p[1], p[2]))
                continue;
            ++span.pixels;
            span.left = span.left < 0 ? x : std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    }
    return span;
}

// The text-entry screen alone, asked for through TOVU_START_STATE: keys
// typed with xdotool and a Ctrl+V paste from the X clipboard enter only
// letters, digits and spaces, at most 10 (config "enter-text-max" 9 + 1),
// drawn as 3-D letters with the cursor after them. The pictures stay beside
// the test program as "text-entry-typed.png" and "text-entry-pasted.png".
TEST_F(Smoke, TextEntryScreenTakesTypedKeysAndAFilteredPaste)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({"TOVU_START_STATE=enter-text-try-out"}));
    const std::string id = std::to_string(m_window);
    // The screen's first frames: the dark blue background.
    size_t colours = 0;
    for (double end = Now() + 30; Now() < end && colours < 2 && m_game->IsRunning();) {
        colours = m_display.CountColours(m_window);
        if (colours < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GE(colours, 2u) << m_game->Output();
    EXPECT_EQ(0, Shell("xdotool windowfocus " + id + " >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool type --delay 60 'Bo/b.' >/dev/null 2>&1"));

    // A picture with the cursor lit: it fades out once a second.
    auto capture = [&](const std::string& name) {
        SmokeDisplay::Picture picture;
        for (double end = Now() + 10; Now() < end;) {
            picture = m_display.Capture(m_window);
            if (SpanOf(picture, IsCursor).pixels > 40)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string shot = BuildDir() + "/tests/smoke/" + name;
        EXPECT_TRUE(WritePng(shot, picture)) << shot;
        return picture;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SmokeDisplay::Picture typed = capture("text-entry-typed.png");
    ASSERT_EQ(640, typed.width);

    // The paste brings a path, a line end and a non-ASCII letter: only
    // "etcbobby" is allowed, and of that only "etcbobb" fits.
    ClipboardOwner clipboard(m_folder.Base(), "../etc\nbob\xc3\xa9" "by");
    ASSERT_TRUE(clipboard.IsServing()) << "xclip is missing (scripts/setup.sh installs it)";
    EXPECT_EQ(0, Shell("xdotool key ctrl+v >/dev/null 2>&1"));
    EXPECT_TRUE(m_game->WaitForOutput("Text too long.\n", 30)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const SmokeDisplay::Picture pasted = capture("text-entry-pasted.png");
    EXPECT_EQ(0, Shell("xdotool key Return >/dev/null 2>&1"));
    EXPECT_TRUE(m_game->WaitForOutput("Entered text: \"Bobetcbobb\".\n", 30)) << m_game->Output();

    // Three letters, then ten: the line is centred and grows to about
    // twice as wide on the screen (it also moves back by its length, so its
    // letters look smaller), with the cursor right of every letter.
    const Span typedLetters = SpanOf(typed, IsTypedLetter);
    const Span pastedLetters = SpanOf(pasted, IsTypedLetter);
    const Span typedCursor = SpanOf(typed, IsCursor);
    const Span pastedCursor = SpanOf(pasted, IsCursor);
    ASSERT_GT(typedLetters.pixels, 100);
    ASSERT_GT(pastedLetters.pixels, 100);
    const int typedWidth = typedLetters.right - typedLetters.left;
    const int pastedWidth = pastedLetters.right - pastedLetters.left;
    EXPECT_GT(pastedWidth, typedWidth * 3 / 2);
    EXPECT_LT(pastedWidth, typedWidth * 3);
    EXPECT_NEAR((pastedLetters.left + pastedLetters.right) / 2, 320, 40);
    EXPECT_GT(typedCursor.left, typedLetters.right);
    EXPECT_GT(pastedCursor.left, pastedLetters.right);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

TEST_F(Smoke, FullScreenTakesItsSizeFromTheSettingsAndStepsResolution)
{
    const std::string settings = "// File version\n11\n\nfullscreen y\nfullscreen-width 0\nmusic 1.000000\nsound 1.000000\n";
    WriteWhole(m_folder.SaveDir() / "gs.cfg", settings);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Set current context\n", 30)) << m_game->Output();
    const std::string id = std::to_string(m_window);
    EXPECT_EQ(0, Shell("xdotool windowfocus " + id + " >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool key equal >/dev/null 2>&1"));
    EXPECT_TRUE(m_game->WaitForOutput("Saving new full screen rez..\n", 30)) << m_game->Output();
    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_TRUE(Contains(output, "width: 0 in game state.\nheight: 0 in game state.\n")) << output;
    EXPECT_TRUE(Contains(output, "In SetupGLFullScreen... width: ")) << output;
    EXPECT_FALSE(Contains(output, "Unexpected resize in full screen mode.")) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    // The stepped size is kept for the run, not saved.
    EXPECT_EQ(settings, ReadWhole(m_folder.SaveDir() / "gs.cfg"));
    ExpectNoSanitizerReport(output);
}

// Each name in the folder with its size and time of change; not the error
// log, which the running game may add to at any time.
std::map<std::string, std::string> FolderState(const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() == "errors.txt")
            continue;
        struct stat info = {};
        stat(entry.path().c_str(), &info);
        state[entry.path().filename().string()] = std::to_string(info.st_size) + " " +
                                                  std::to_string(info.st_mtim.tv_sec) + "." +
                                                  std::to_string(info.st_mtim.tv_nsec);
    }
    return state;
}

// A second copy of the game on the same save folder says that the game is
// already running and stops with status 1, changing nothing in the folder.
// The first copy removed, when it started, the temporary file a crashed
// save left, and kept the one of a process that still runs.
TEST_F(Smoke, ASecondCopyOnTheSaveFolderStopsAndTheFirstRemovedStaleTemporaries)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const std::string stale = "name1.tovu2." + std::to_string(child) + ".tmp";
    const std::string running = "name1.tovu2." + std::to_string(getpid()) + ".tmp";
    WriteWhole(m_folder.SaveDir() / stale, "half a zoo");
    WriteWhole(m_folder.SaveDir() / running, "a zoo being saved");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    EXPECT_FALSE(fs::exists(m_folder.SaveDir() / stale));
    EXPECT_TRUE(fs::exists(m_folder.SaveDir() / running));
    EXPECT_TRUE(Contains(m_game->Output(), "Removed the temporary file " + (m_folder.SaveDir() / stale).string()))
        << m_game->Output();

    const std::map<std::string, std::string> before = FolderState(m_folder.SaveDir());
    RunningGame second(m_folder, true, {"TOVU_SKY_TIME=12:00"}, false, "second-output.txt");
    ASSERT_TRUE(second.WaitForExit(60)) << second.Output();
    EXPECT_EQ(1, second.Status()) << second.Output();
    EXPECT_TRUE(Contains(second.Output(), "Tovu Kolbrin is already running with the save folder " +
                                              m_folder.SaveDir().string() + "/.\n"))
        << second.Output();
    EXPECT_FALSE(Contains(second.Output(), "Root is ")) << second.Output();
    EXPECT_EQ(before, FolderState(m_folder.SaveDir()));
    EXPECT_FALSE(Contains(ReadWhole(m_folder.SaveDir() / "errors.txt"), "already running"));
    EXPECT_TRUE(m_game->IsRunning());
    ExpectNoSanitizerReport(second.Output());

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
}
