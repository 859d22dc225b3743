// Runs the real program with copies of the built data in a temporary
// resource root and a temporary save folder, under the X display the suite
// runs on: start-up messages, frames in the window, a key, a click, the
// keeper standing still while an arrow key is held and walking to a click
// on the ground, the HUD's button for an egg at hand picking it up when
// clicked, a picture of the zoo written on the camera's key, the logo fading
// in and the loading bar filling at start-up, quitting by closing the
// window, by Ctrl+Q or by a signal, and the start-up failures with their log
// line and message box.
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kGsCfgWindowed = "// File version\n11\n\nfullscreen n\nmusic 1.000000\nsound 1.000000\n";

std::string BuildDir()
{
    const char* dir = std::getenv("TOVU_BUILD_DIR");
    return dir ? dir : "";
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Seconds since an arbitrary start, for time-outs.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a command line through the shell; its exit status.
int Shell(const std::string& command)
{
    return std::system(command.c_str());
}

// A temporary resource root holding a copy of the program and the data, and
// a temporary save folder for XDG_DATA_HOME with windowed settings.
class GameFolder {
public:
    GameFolder()
    {
        char pattern[] = "/tmp/tovu-smoke-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made)
            m_base = made;
        fs::create_directories(Root());
        fs::create_directories(SaveDir());
        WriteWhole(SaveDir() / "gs.cfg", kGsCfgWindowed);
    }
    ~GameFolder()
    {
        std::error_code error;
        if (!m_base.empty())
            fs::remove_all(m_base, error);
    }

    fs::path Base() const { return m_base; }
    fs::path Root() const { return m_base / "root"; }
    fs::path DataHome() const { return m_base / "home"; }
    fs::path SaveDir() const { return DataHome() / "Tovu Kolbrin"; }
    fs::path Program() const { return Root() / "tovu-kolbrin"; }

    // Copies the program and the named files of the build folder.
    void CopyFromBuild(const std::vector<std::string>& names)
    {
        fs::copy_file(fs::path(BuildDir()) / "tovu-kolbrin", Program(), fs::copy_options::overwrite_existing);
        for (const std::string& name : names) {
            const fs::path from = fs::path(BuildDir()) / name;
            if (fs::exists(from))
                fs::copy_file(from, Root() / name, fs::copy_options::overwrite_existing);
        }
    }

private:
    fs::path m_base;
};

// The program running in the background, its standard output and error
// going to a file. Its environment is the test's, with the save folder and
// the display as asked, any extra "NAME=value" entries, no sky time but
// one asked for (the caller's shell must not pick the zoo's light), and no
// message box for a failed start-up unless one is asked for (it would wait
// for a click).
class RunningGame {
public:
    RunningGame(const GameFolder& folder, bool withDisplay, const std::vector<std::string>& extraEnv = {},
                bool showsMessageBox = false, const std::string& outputName = "output.txt")
        : m_outputPath(folder.Base() / outputName)
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_DATA_HOME=", 0) == 0 || text.rfind("HOME=", 0) == 0 ||
                text.rfind("SDL_AUDIODRIVER=", 0) == 0 || text.rfind("LP_NUM_THREADS=", 0) == 0 ||
                text.rfind("TOVU_NO_MESSAGE_BOX=", 0) == 0 || text.rfind("TOVU_SKY_TIME=", 0) == 0 ||
                (!withDisplay && text.rfind("DISPLAY=", 0) == 0))
                continue;
            env.push_back(text);
        }
        env.push_back("XDG_DATA_HOME=" + folder.DataHome().string());
        env.push_back("HOME=" + folder.Base().string());
        env.push_back("SDL_AUDIODRIVER=dummy");
        if (!showsMessageBox)
            env.push_back("TOVU_NO_MESSAGE_BOX=1");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        // Mesa's software rasteriser without worker threads, whose
        // allocations the leak check at exit would otherwise count.
        env.push_back("LP_NUM_THREADS=0");
        std::vector<char*> envp;
        for (std::string& text : env)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        const std::string program = folder.Program().string();
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The working directory is not the root: the program must find its
        // data beside itself.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, folder.Base().c_str());
        // The quitting signals reach the program with their default
        // handling, whatever the test runner ignores.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGHUP, SIGINT, SIGTERM})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~RunningGame()
    {
        if (m_pid > 0 && !m_hasExited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }
    bool IsRunning()
    {
        Poll();
        return m_pid > 0 && !m_hasExited;
    }

    // True once the program has ended within the time; Status() is then its
    // exit status (or 128 + signal).
    bool WaitForExit(double seconds)
    {
        const double end = Now() + seconds;
        while (Now() < end) {
            if (!IsRunning())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !IsRunning();
    }

    int Status() const { return m_status; }
    std::string Output() const { return ReadWhole(m_outputPath); }

    // Waits until the output holds the text; false after the time.
    bool WaitForOutput(const std::string& text, double seconds)
    {
        const double end = Now() + seconds;
        while (Now() < end) {
            if (Contains(Output(), text))
                return true;
            if (!IsRunning())
                return Contains(Output(), text);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    void Poll()
    {
        if (m_pid <= 0 || m_hasExited)
            return;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_hasExited = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }

    fs::path m_outputPath;
    pid_t m_pid = -1;
    bool m_hasExited = false;
    int m_status = -1;
};

unsigned long WaitForWindow(SmokeDisplay& display, RunningGame& game, double seconds)
{
    const double end = Now() + seconds;
    while (Now() < end && game.IsRunning()) {
        if (unsigned long window = display.FindWindow(game.Pid()))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

const std::vector<std::string> kAllData = {"data.glue", "music.glue", "game.cfg"};

bool HasBuiltData()
{
    return fs::exists(fs::path(BuildDir()) / "data.glue") && fs::exists(fs::path(BuildDir()) / "music.glue");
}

void ExpectNoSanitizerReport(const std::string& output)
{
    EXPECT_FALSE(Contains(output, "AddressSanitizer")) << output;
    EXPECT_FALSE(Contains(output, "runtime error:")) << output;
    EXPECT_FALSE(Contains(output, "LeakSanitizer")) << output;
}

}

// The program with all the built data, under the suite's X display. SetUp
// skips the test without a display and fills the game folder; StartGame
// runs the program and waits up to a minute for its window. The zoo's
// light and sky follow the clock, so every run plays at noon unless a test
// sets TOVU_SKY_TIME itself: the pictures must not depend on when the
// suite runs.
class Smoke : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_display.IsOpen())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(HasBuiltData());
        m_folder.CopyFromBuild(kAllData);
    }
    void StartGame(std::vector<std::string> extraEnv = {})
    {
        const bool isTimeSet = std::any_of(extraEnv.begin(), extraEnv.end(), [](const std::string& e) {
            return e.rfind("TOVU_SKY_TIME=", 0) == 0;
        });
        if (!isTimeSet)
            extraEnv.push_back("TOVU_SKY_TIME=12:00");
        m_game = std::make_unique<RunningGame>(m_folder, true, extraEnv);
        ASSERT_GT(m_game->Pid(), 0);
        m_window = WaitForWindow(m_display, *m_game, 60);
        ASSERT_NE(0u, m_window) << m_game->Output();
    }

    // Waits for each page of the tutorial box to stand whole, then clicks
    // the box's close button, until the box (and whatever waited behind its
    // message) is gone; false when it is still there after pages + 1
    // clicks. A page may also turn by itself, so the count is a bound, not
    // the number of pages.
    bool CloseTutorial(int pages);

    SmokeDisplay m_display;
    GameFolder m_folder;
    std::unique_ptr<RunningGame> m_game;
    unsigned long m_window = 0;
};

// The running zoo's 640 by 480 window shows its 3:2 picture, 640 by 427,
// between black bars of 27 lines above and 26 below.
constexpr int kPictureTop = 27;
constexpr int kPictureBottom = 454;

// The tutorial box over the running zoo in its 640 by 480 window: rows 11
// to 15 and columns 4 to 21 of the overlay, drawn from pixel x 104 to 541
// and y 313 to 416 (x = 25.75 c + 0.7 and y = 25.77 r + 29.2 under the
// program's view of aspect 1.5 in the picture). Its text stands left of its
// close button, which covers rows 13.8 to 14.8 and columns 18 to 20.5:
// x 464 to 529, y 385 to 411.
constexpr int kBoxLeft = 104;
constexpr int kBoxTop = 313;
constexpr int kBoxRight = 541;
constexpr int kBoxBottom = 416;
constexpr int kTextRight = 455;
constexpr int kCloseX = 496;
constexpr int kCloseY = 398;

// The pixels of the rectangle (right and bottom not included) that the test
// holds.
int CountPixels(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom,
                bool (*test)(int r, int g, int b))
{
    int count = 0;
    for (int y = top; y < bottom && y < picture.height; ++y) {
        for (int x = left; x < right && x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            count += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return count;
}

bool IsWhite(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

// The box's blue over the ground, which is green or sand without it.
bool IsBoxBlue(int r, int g, int b)
{
    return b > g && b > r + 30;
}

// The box's letters are white or, at their edges, grey; the day sky is
// as bright but clearly blue (blue some 50 over red), and it fills the
// text's place while the box is still opening.
bool IsLetter(int r, int g, int b)
{
    return IsWhite(r, g, b) && b - r < 25;
}

// The letters of the box.
int TextPixels(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 4, kTextRight, kBoxBottom - 20, IsLetter);
}

// The box is a little see-through: the zoo's floaters, small bright sparks,
// drift behind it and add a few white pixels of their own to its text.
// Two counts of the same text differ by no more than those.
bool IsSameText(int a, int b)
{
    return a > 0 && b > 0 && std::abs(a - b) <= std::max(12, std::max(a, b) / 20);
}

bool IsBoxShown(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 10, kBoxRight - 20, kBoxBottom - 10, IsBoxBlue) > 5000;
}

bool Smoke::CloseTutorial(int pages)
{
    const std::string id = std::to_string(m_window);
    // The box opens with the zoo's first frames.
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        if (IsBoxShown(m_display.Capture(m_window)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int page = 0; page <= pages && m_game->IsRunning(); ++page) {
        // The page is whole once its text stands still for a while.
        int last = -1;
        for (double end = Now() + 30; Now() < end;) {
            const SmokeDisplay::Picture picture = m_display.Capture(m_window);
            if (picture.width != 640)
                return false;
            if (!IsBoxShown(picture)) {
                // Gone, or opening again from its middle with the message
                // that waited: a moment later tells.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (!IsBoxShown(m_display.Capture(m_window)))
                    return true;
                last = -1;
                continue;
            }
            const int text = TextPixels(picture);
            if (IsSameText(text, last))
                break;
            last = text;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        Shell("xdotool mousemove --window " + id + " " + std::to_string(kCloseX) + " " + std::to_string(kCloseY) +
              " click 1 >/dev/null 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const SmokeDisplay::Picture picture = m_display.Capture(m_window);
    return picture.width == 640 && !IsBoxShown(picture);
}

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
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_EQ(way.printsWindowClose,
              Contains(output, "Got window Close message..(can't get this in full screen, right ?)\n"))
        << output;
    EXPECT_TRUE(Contains(output, "Got a Quit event\n...and we REALLY SHOULD EXIT NOW!\n")) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    ExpectNoSanitizerReport(output);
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
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    ASSERT_EQ(0, kill(m_game->Pid(), GetParam().signal));
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << output;
    EXPECT_TRUE(Contains(output, "Got a Quit event\n...and we REALLY SHOULD EXIT NOW!\n")) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    ExpectNoSanitizerReport(output);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeSignal, ::testing::ValuesIn(kQuitSignals),
                         [](const ::testing::TestParamInfo<QuitSignal>& info) { return std::string(info.param.name); });

// After the logo the loading screen runs the engine's start-up loading one
// step a frame, all of it, and hands over to the running zoo.
TEST_F(Smoke, StartUpLoadingRunsEveryStepAndReachesPetMain)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());

    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-main.\n", 90)) << m_game->Output();
    const std::string loaded = m_game->Output();
    const std::string done = "Start-up loading done in ";
    const size_t at = loaded.find(done);
    ASSERT_NE(at, std::string::npos) << loaded;
    // Every registered state loads in a step of its own (at least "logo",
    // "pet-load" and "pet-main"), beside the eight other steps and the call
    // that finds the loading done.
    EXPECT_GE(std::atoi(loaded.c_str() + at + done.size()), 12) << loaded;
    EXPECT_FALSE(Contains(loaded, "Start-up loading stopped")) << loaded;
    EXPECT_FALSE(Contains(loaded, "No callback for progress bar.")) << loaded;
    EXPECT_FALSE(Contains(loaded, "Failed to load")) << loaded;

    // The running zoo goes on drawing until the window is closed.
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
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-main.\n", 90)) << m_game->Output();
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
    EXPECT_FALSE(Contains(output, "on to pet-main")) << output;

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

// What the program printed last for the point under the mouse, as x, y, z;
// false when it printed none.
bool LastMousePoint(const std::string& output, float point[3])
{
    const std::string mark = "Mouse on the ground at ";
    const size_t at = output.rfind(mark);
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at + mark.size(), "%f, %f, %f.", &point[0], &point[1], &point[2]) == 3;
}

// Where the keeper shows in a picture: the pixels of the keeper's khaki
// shirt and hat (190, 170, 110 and 175, 150, 95 in its skin, give or take
// a tenth of shading), which neither the grass nor the path nor the sky
// have; their count and mean position. The yellow of a flower's heart or a
// floater may match a few pixels elsewhere, so only those within 40 pixels
// of the mean of all count, the mean taken again over them.
struct KeeperSpot {
    int count = 0;
    float x = 0;
    float y = 0;
    // The lowest row of the shirt: his trousers and boots start below it.
    int bottom = 0;
};

KeeperSpot FindKeeper(const SmokeDisplay::Picture& picture)
{
    auto isKhaki = [&](int x, int y) {
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        const int r = p[0], g = p[1], b = p[2];
        return r >= 150 && r <= 215 && g >= 125 && g <= 190 && b >= 75 && b <= 125 && r - g >= 10 &&
               r - g <= 40 && g - b >= 40 && g - b <= 85;
    };
    auto spotNear = [&](float cx, float cy, float radius) {
        KeeperSpot spot;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (std::abs(x - cx) > radius || std::abs(y - cy) > radius || !isKhaki(x, y))
                    continue;
                ++spot.count;
                spot.x += x;
                spot.y += y;
                spot.bottom = std::max(spot.bottom, y);
            }
        }
        if (spot.count > 0) {
            spot.x /= spot.count;
            spot.y /= spot.count;
        }
        return spot;
    };
    const KeeperSpot all = spotNear(0, 0, 1e6f);
    return all.count > 0 ? spotNear(all.x, all.y, 40) : all;
}

// Clicks the window at the point and answers the point of the ground the
// program printed for it; false when it printed none within the time.
bool ClickForGroundPoint(RunningGame& game, unsigned long window, int x, int y, float found[3])
{
    const std::string before = game.Output();
    if (Shell("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
              std::to_string(y) + " click 1 >/dev/null 2>&1") != 0)
        return false;
    for (double end = Now() + 30; Now() < end && game.IsRunning();) {
        const std::string output = game.Output();
        if (output.size() > before.size() && LastMousePoint(output.substr(before.size()), found))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The zoo camera comes to rest behind the keeper once he has landed and it
// has sunk to its lowest: two pictures half a second apart show him in the
// same place at the same size. Answers the last picture.
SmokeDisplay::Picture WaitForSettledKeeper(SmokeDisplay& display, RunningGame& game, unsigned long window)
{
    SmokeDisplay::Picture picture;
    KeeperSpot before;
    for (double end = Now() + 90; Now() < end && game.IsRunning();) {
        picture = display.Capture(window);
        const KeeperSpot spot = FindKeeper(picture);
        if (spot.count > 20 && before.count > 20 && std::abs(spot.y - before.y) < 0.5f &&
            std::abs(spot.x - before.x) < 0.5f && std::abs(spot.count - before.count) <= spot.count / 50)
            break;
        before = spot;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return picture;
}

// The zoo camera settles 8 above and 11.5 behind the keeper, who has fallen
// onto the middle of the zoo, looking at a point 1 above his feet: the
// middle of the window shows him, the textured grass fills the view round
// him, and the point under the mouse in the middle of the window is the
// path behind him (the ground is read before he is drawn). The screenshot
// stays in the build folder as "pet-main.png" beside the test program.
TEST_F(Smoke, RunningZooShowsTheGroundAndFindsThePointUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    // The welcome's tutorial box stands over the ground.
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture picture = WaitForSettledKeeper(m_display, *m_game, m_window);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    const std::string shot = BuildDir() + "/tests/smoke/pet-main.png";
    EXPECT_TRUE(WritePng(shot, picture)) << shot;
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            colours.insert(pixel(x, y));
    // A lit, textured scene, not a cleared or flat-shaded window.
    EXPECT_GT(colours.size(), 1000u);
    const KeeperSpot keeper = FindKeeper(picture);
    EXPECT_GT(keeper.count, 20);
    EXPECT_NEAR(keeper.x, 320, 8);
    EXPECT_NEAR(keeper.y, 240, 20);
    // Grass fills the view to the right of the keeper: green over red over
    // blue, in many shades of the texture's noise, but for the flowers and
    // floaters in it.
    std::set<std::array<int, 3>> greens;
    int pixels = 0;
    for (int y = 205; y < 245; ++y) {
        for (int x = 345; x < 415; ++x) {
            const std::array<int, 3> c = pixel(x, y);
            ++pixels;
            if (c[1] > c[0] && c[0] > c[2])
                greens.insert(c);
        }
    }
    int grass = 0;
    for (int y = 205; y < 245; ++y)
        for (int x = 345; x < 415; ++x)
            grass += greens.count(pixel(x, y)) ? 1 : 0;
    EXPECT_GT(grass, pixels * 9 / 10);
    EXPECT_GT(greens.size(), 50u);

    // The camera follows the keeper from behind (from +z), looking down at
    // him where he stands at his start place (5, 0, 10): the middle of the
    // window meets the ground just beyond him, on the same x, at most six
    // units further along -z. A point to the lower right lies on the flat
    // ground (height 0, or the paths' 0.02) inside the zoo's fences.
    const struct { int x, y; bool isMiddle; } kPoints[] = {{320, 240, true}, {500, 330, false}};
    for (const auto& point : kPoints) {
        SCOPED_TRACE(point.x);
        float found[3] = {};
        ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, point.x, point.y, found)) << m_game->Output();
        EXPECT_NEAR(found[1], 0, 0.05f);
        if (point.isMiddle) {
            EXPECT_NEAR(found[0], 5, 1.0f);
            EXPECT_TRUE(found[2] > 4 && found[2] < 10) << found[2];
        } else {
            EXPECT_TRUE(found[0] > 5 && found[0] < 24 && found[2] > -24 && found[2] < 16)
                << found[0] << " " << found[2];
        }
    }

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// A new game greets the player in the tutorial box: the welcome types
// itself in letter by letter, the box's close button turns to the second
// page, and three more clicks close the box: the welcome's third page and
// the two pages of the building note that follows it (each page would also
// turn by itself five seconds after it is whole). The hearts display stands in the top right
// corner meanwhile: a red heart over rows 0.3 to 1.7 (y 37 to 73) and a
// teal pet plate over rows 1.7 to 3.7 (y 73 to 124), columns 21 to 23
// (x 541 to 593). The screenshots
// stay beside the test program as "pet-main-welcome-typing.png",
// "pet-main-welcome.png" and "pet-main-welcome-closed.png".
TEST_F(Smoke, RunningZooTypesTheWelcomeIntoTheTutorialBoxWhoseButtonClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    const std::string dir = BuildDir() + "/tests/smoke/";

    // The letters grow in number until the page is whole.
    std::vector<int> counts;
    std::vector<double> times;
    SmokeDisplay::Picture picture;
    bool isTypingSaved = false;
    for (double end = Now() + 40; Now() < end && m_game->IsRunning();) {
        picture = m_display.Capture(m_window);
        ASSERT_EQ(picture.width, 640);
        const int text = TextPixels(picture);
        if (!counts.empty() && text < counts.back() && !IsSameText(text, counts.back()))
            ADD_FAILURE() << "the text shrank from " << counts.back() << " to " << text;
        counts.push_back(text);
        if (text > 0 && !isTypingSaved) {
            EXPECT_TRUE(WritePng(dir + "pet-main-welcome-typing.png", picture));
            isTypingSaved = true;
        }
        // Whole once it has stood still for a second (timed, not counted:
        // a busy machine takes its pictures slowly, and the page turns by
        // itself five seconds after it is whole).
        times.push_back(Now());
        size_t since = counts.size() - 1;
        while (since > 0 && IsSameText(counts[since - 1], text))
            --since;
        if (text > 0 && times.back() - times[since] >= 1.0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(counts.empty());
    EXPECT_TRUE(WritePng(dir + "pet-main-welcome.png", picture));
    EXPECT_TRUE(IsBoxShown(picture));
    const int whole = counts.back();
    EXPECT_GT(whole, 500);
    std::set<int> steps;
    int firstShown = 0;
    for (int text : counts) {
        if (text > 0 && text < whole)
            steps.insert(text);
        if (text > 0 && firstShown == 0)
            firstShown = text;
    }
    EXPECT_GE(steps.size(), 3u) << "the page did not type itself in";
    EXPECT_LT(firstShown * 2, whole);

    auto isRed = [](int r, int g, int b) { return r > 120 && g < 80 && b < 110; };
    auto isTeal = [](int r, int g, int b) { return g > r + 40 && b > r + 30 && r < 90; };
    EXPECT_GT(CountPixels(picture, 541, 37, 593, 73, isRed), 400);
    EXPECT_GT(CountPixels(picture, 541, 37, 593, 73, IsWhite), 20);
    EXPECT_GT(CountPixels(picture, 541, 74, 593, 124, isTeal), 1000);
    EXPECT_GT(CountPixels(picture, 541, 74, 593, 124, IsWhite), 40);

    // The close button turns the page: the second page types itself anew.
    // A busy machine may take a while to draw the next frames; the page
    // would turn by itself only five seconds after it was whole.
    const std::string id = std::to_string(m_window);
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " " + std::to_string(kCloseX) + " " +
                       std::to_string(kCloseY) + " click 1 >/dev/null 2>&1"));
    bool isTurned = false;
    for (double end = Now() + 3; Now() < end && !isTurned && m_game->IsRunning();) {
        picture = m_display.Capture(m_window);
        isTurned = IsBoxShown(picture) && TextPixels(picture) < whole / 2;
        if (!isTurned)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(isTurned) << TextPixels(picture) << " letter pixels of " << whole;
    // The welcome's last page and the building note's two close it (a page
    // may have turned by itself meanwhile).
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    picture = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(dir + "pet-main-welcome-closed.png", picture));
    // Only the odd floater's spark and the white of an egg shell behind
    // the box are left where the letters were, a small share of the text.
    EXPECT_LT(TextPixels(picture), whole / 20);
    EXPECT_LT(CountPixels(picture, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, IsBoxBlue), 200);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// The keeper walks where the player clicks, not with the arrow keys:
// holding the up arrow for a second and a half leaves him standing where he
// landed, seen as before. The screenshots stay beside the test program as
// "keeper.png" (standing) and "keeper-arrows.png" (after the key).
TEST_F(Smoke, RunningZooKeeperStandsStillWhileTheArrowKeysAreHeld)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture standing = WaitForSettledKeeper(m_display, *m_game, m_window);
    ASSERT_EQ(standing.width, 640);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/keeper.png", standing));
    const KeeperSpot before = FindKeeper(standing);
    EXPECT_GT(before.count, 20) << "no keeper in the picture";
    EXPECT_NEAR(before.x, 320, 8);
    EXPECT_NEAR(before.y, 240, 20);

    const std::string id = std::to_string(m_window);
    EXPECT_EQ(0, Shell("xdotool windowfocus " + id + " >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool keydown Up >/dev/null 2>&1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(0, Shell("xdotool keyup Up >/dev/null 2>&1"));

    const SmokeDisplay::Picture after = WaitForSettledKeeper(m_display, *m_game, m_window);
    ASSERT_EQ(after.width, 640);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/keeper-arrows.png", after));
    const KeeperSpot still = FindKeeper(after);
    EXPECT_NEAR(still.x, before.x, 3);
    EXPECT_NEAR(still.y, before.y, 3);
    EXPECT_NEAR(still.count, before.count, before.count / 10 + 2);
    // Nothing walked him: no click was made.
    EXPECT_EQ(m_game->Output().find("Mouse on the ground at"), std::string::npos);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// The mean colour of the top quarter of the picture (below the window's
// black bar), and how many of its pixels are bright (their channels adding
// up to more than 400): the stars, which the night's blue tint of the scene
// turns pale blue.
struct SkyBand {
    float r = 0, g = 0, b = 0;
    int bright = 0;
};

SkyBand TopBand(const SmokeDisplay::Picture& picture)
{
    SkyBand band;
    const int rows = (kPictureBottom - kPictureTop) / 4;
    double sums[3] = {};
    for (int y = kPictureTop; y < kPictureTop + rows && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            for (int i = 0; i < 3; ++i)
                sums[i] += p[i];
            band.bright += p[0] + p[1] + p[2] > 400 ? 1 : 0;
        }
    }
    const double n = double(rows) * picture.width;
    if (n > 0) {
        band.r = float(sums[0] / n);
        band.g = float(sums[1] / n);
        band.b = float(sums[2] / n);
    }
    return band;
}

// At the start of play the zoo camera looks up into the sky for two
// seconds, then down at the keeper. The sky follows the time of day, here
// fixed through TOVU_SKY_TIME: at noon the day box (blue, paler towards
// the horizon, with clouds), at half past eleven at night the night box
// (dark blue with stars). The pictures stay beside the test program as
// "sky-day.png" and "sky-night.png".
TEST_F(Smoke, RunningZooShowsTheSkyAtTheStartOfPlayByDayAndByNight)
{
    const struct { const char* time; const char* shot; bool isDay; } kTimes[] = {
        {"12:00", "sky-day.png", true},
        {"23:30", "sky-night.png", false},
    };
    for (const auto& t : kTimes) {
        SCOPED_TRACE(t.time);
        ASSERT_NO_FATAL_FAILURE(StartGame({std::string("TOVU_SKY_TIME=") + t.time}));
        // The first run plays the new zoo and saves it at the end; the
        // second plays the saved one.
        ASSERT_TRUE(m_game->WaitForOutput("Playing ", 90)) << m_game->Output();
        // The first pictures after the start; the loading screen may still
        // show in the very first.
        SmokeDisplay::Picture sky;
        SkyBand band;
        bool isSeen = false;
        for (double end = Now() + 10; Now() < end && !isSeen && m_game->IsRunning();) {
            sky = m_display.Capture(m_window);
            band = TopBand(sky);
            isSeen = t.isDay ? band.b > 180 && band.b > band.r + 50 && band.g > band.r
                             : band.r + band.g + band.b < 200 && band.b > band.r + 20 && band.bright >= 30;
            if (!isSeen)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + t.shot, sky));
        EXPECT_TRUE(isSeen) << "top of the window: " << band.r << " " << band.g << " " << band.b << ", "
                            << band.bright << " bright";
        // Then it looks down at the keeper: no more sky at the top.
        const SkyBand later = TopBand(WaitForSettledKeeper(m_display, *m_game, m_window));
        EXPECT_LT(later.b, later.g) << later.r << " " << later.g << " " << later.b;
        m_display.SendClose(m_window);
        ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
        EXPECT_EQ(0, m_game->Status()) << m_game->Output();
        ExpectNoSanitizerReport(m_game->Output());
    }
}

// The landed keeper, sent by a click on the ground to the upper right of him,
// walks there with the camera following: under way he stays near the middle
// of the window while the ground moves under him, and once the camera has
// come to rest behind him again the ground under his feet is the point
// clicked. The point under the mouse is read before any object is drawn, so
// a click on the keeper himself gives the ground he stands on. The
// screenshots stay beside the test program as "keeper-clicked.png" (under
// way) and "keeper-arrived.png".
TEST_F(Smoke, RunningZooKeeperWalksToAClickOnTheGroundFollowedByTheCamera)
{
    // From the lowest row of his shirt down to his boots' soles, seen from
    // the resting camera.
    const int kShirtToFeet = 22;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    // The welcome's tutorial box takes the clicks while it shows.
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const KeeperSpot before = FindKeeper(WaitForSettledKeeper(m_display, *m_game, m_window));
    ASSERT_GT(before.count, 20) << "no keeper in the picture";
    float feetBefore[3] = {};
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, int(before.x), before.bottom + kShirtToFeet, feetBefore))
        << m_game->Output();
    const KeeperSpot still = FindKeeper(WaitForSettledKeeper(m_display, *m_game, m_window));

    // A quick click, pressed and released before the game's next frame.
    float target[3] = {};
    // Up and to the right, on the path east of him, away from the eggs
    // (whose hint would stop him there): five twelfths of the way down the
    // picture, which starts below the window's bar.
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, 500, 205, target)) << m_game->Output();
    EXPECT_GT(std::hypot(target[0] - feetBefore[0], target[2] - feetBefore[2]), 2.0f);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const SmokeDisplay::Picture underWay = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/keeper-clicked.png", underWay));
    // Seen, if smaller while the camera catches up with him.
    const KeeperSpot walking = FindKeeper(underWay);
    EXPECT_GT(walking.count, 8);
    EXPECT_NEAR(walking.x, 320, 60);
    EXPECT_NEAR(walking.y, 240, 60);

    const SmokeDisplay::Picture arrived = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/keeper-arrived.png", arrived));
    const KeeperSpot there = FindKeeper(arrived);
    EXPECT_NEAR(there.x, still.x, 3);
    EXPECT_NEAR(there.y, still.y, 3);
    float feetAfter[3] = {};
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, int(there.x), there.bottom + kShirtToFeet, feetAfter))
        << m_game->Output();
    // He stops within half a unit of the point; his feet are found to a few
    // pixels.
    EXPECT_NEAR(feetAfter[0], target[0], 1.0f);
    EXPECT_NEAR(feetAfter[2], target[2], 1.0f);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// The smallest rectangle (right and bottom included) holding every pixel
// of the region that the test holds; false when none does.
bool FindBounds(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom,
                bool (*test)(int r, int g, int b), int box[4])
{
    box[0] = right;
    box[1] = bottom;
    box[2] = left - 1;
    box[3] = top - 1;
    for (int y = top; y < bottom && y < picture.height; ++y) {
        for (int x = left; x < right && x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (!test(p[0], p[1], p[2]))
                continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    return box[2] >= box[0];
}

// A HUD button's face: a deep blue that the grass, the path and the brick
// wall along the bottom of the view never have. The pale blue egg's shading
// has it too, but that egg lies higher in the window than any button.
bool IsFaceBlue(int r, int g, int b)
{
    return b > 100 && b > r + 60 && b > g + 30;
}

// Any pixel of a HUD button as drawn: its face's blue or its dark blue rim
// (some 12, 32, 78), which lies above the face's blue along the top edge.
bool IsButtonDrawn(int r, int g, int b)
{
    return b > r + 40 && b > g + 30;
}

// The first line from the row down whose pixel in the column is a button's;
// -1 when none is.
int DrawnTopEdge(const SmokeDisplay::Picture& picture, int x, int fromY)
{
    for (int y = fromY; y < picture.height; ++y) {
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        if (IsButtonDrawn(p[0], p[1], p[2]))
            return y;
    }
    return -1;
}

// The shell of the new zoo's rabbit egg, cream (some 230, 215, 180) with
// brown spots: only the cream counts, over a hundred pixels of the egg
// seen from the camera behind the keeper. The keeper's khaki is darker and
// yellower, the letters whiter; a floater's spark drifting by may add a few
// pixels anywhere.
bool IsEggCream(int r, int g, int b)
{
    return r > 195 && g > 175 && b > 135 && r - b >= 20 && r - b <= 70;
}

// The keeper is brought to the rabbit egg by a click on it: once the egg is
// at hand its hint shows first, the HUD hidden meanwhile; once the hint is
// closed the HUD's one button, "pick up egg", flies in and stands at rows
// 14 to 15.5, columns 9 to 16 of the overlay (x 232 to 412, y 390 to 428).
// A click 2 pixels inside the drawn top edge of the button that the window
// shows presses it: the egg leaves its place on the grass beside the keeper
// and rides 2 above him, over his hat, while he stays where he is (the
// click does not reach the ground), and the button's caption turns to the
// shorter "hatch". A
// click 3 pixels above the new button's top edge misses it: it reaches the
// ground, and the egg stays carried. The screenshots stay beside the test
// program as "hud-egg-at-hand.png", "hud-egg-carried.png" and
// "hud-egg-missed.png".
TEST_F(Smoke, RunningZooHudShowsAnEggsButtonWhoseClickPicksTheEggUp)
{
    const int kFaceLeft = 232;
    const int kFaceRight = 412;
    const int kFaceTop = 390;
    const int kFaceBottom = 428;
    // From row 13 down: where the button stands, lower in the window than
    // any egg in these views.
    const int kHudAreaTop = 364;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture start = WaitForSettledKeeper(m_display, *m_game, m_window);
    ASSERT_EQ(start.width, 640);
    const KeeperSpot landed = FindKeeper(start);
    ASSERT_GT(landed.count, 20) << "no keeper in the picture";
    // Nothing is at hand where he landed: no HUD.
    EXPECT_EQ(CountPixels(start, 0, kHudAreaTop, 640, 480, IsFaceBlue), 0);

    // The rabbit egg lies at (3, 9), two units to the left of his start
    // place (5, 10) and one ahead: seen left of him, lower than his shirt.
    int egg[4];
    ASSERT_TRUE(FindBounds(start, int(landed.x) - 120, int(landed.y), int(landed.x) - 20, int(landed.y) + 60,
                           IsEggCream, egg));
    float clicked[3] = {};
    ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, (egg[0] + egg[2]) / 2, (egg[1] + egg[3]) / 2, clicked))
        << m_game->Output();
    EXPECT_NEAR(clicked[0], 3, 1.0f);
    EXPECT_NEAR(clicked[2], 9, 1.0f);

    // He walks into the egg; its hint opens the tutorial box, and nothing
    // of the button shows below the box.
    SmokeDisplay::Picture hint;
    for (double end = Now() + 60; Now() < end && m_game->IsRunning();) {
        hint = m_display.Capture(m_window);
        if (IsBoxShown(hint))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(IsBoxShown(hint)) << "no hint for the egg";
    EXPECT_EQ(CountPixels(hint, kFaceLeft, kBoxBottom + 3, kFaceRight, 480, IsFaceBlue), 0);
    ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();

    // The button flies in and stands still: the same face in two pictures
    // half a second apart, once the camera has come to rest.
    WaitForSettledKeeper(m_display, *m_game, m_window);
    SmokeDisplay::Picture atHand;
    int face[4] = {};
    int lastFace[4] = {-1, -1, -1, -1};
    bool isFaceStill = false;
    for (double end = Now() + 30; Now() < end && !isFaceStill && m_game->IsRunning();) {
        atHand = m_display.Capture(m_window);
        isFaceStill = FindBounds(atHand, 0, kHudAreaTop, 640, 480, IsFaceBlue, face) &&
                      std::equal(face, face + 4, lastFace);
        std::copy(face, face + 4, lastFace);
        if (!isFaceStill)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/hud-egg-at-hand.png", atHand));
    ASSERT_TRUE(isFaceStill) << "no button standing still";
    EXPECT_NEAR(face[0], kFaceLeft, 4);
    EXPECT_NEAR(face[2], kFaceRight, 4);
    EXPECT_NEAR(face[1], kFaceTop, 4);
    EXPECT_NEAR(face[3], kFaceBottom, 4);
    // Its caption's white letters, measured across.
    int caption[4];
    ASSERT_TRUE(FindBounds(atHand, face[0], face[1], face[2], face[3], IsWhite, caption));
    const KeeperSpot keeper = FindKeeper(atHand);
    ASSERT_GT(keeper.count, 20);
    // The egg at hand beside his boots, on his left (he came from the
    // right), and the air over his hat.
    const int kx = int(keeper.x);
    const int ky = int(keeper.y);
    auto eggOnTheGrass = [&](const SmokeDisplay::Picture& p) {
        return CountPixels(p, kx - 70, ky, kx - 10, ky + 60, IsEggCream);
    };
    auto eggOverHisHat = [&](const SmokeDisplay::Picture& p) {
        return CountPixels(p, kx - 25, ky - 65, kx + 25, ky - 20, IsEggCream);
    };
    EXPECT_GT(eggOnTheGrass(atHand), 80);
    EXPECT_LT(eggOverHisHat(atHand), 30);

    // The mouse goes 2 pixels inside the button's drawn top edge (its rim,
    // above the face's blue) first, as a player's hand would, and stays
    // there while frames are drawn: the overlay finds what is under the
    // mouse as it draws. Then the click.
    const std::string id = std::to_string(m_window);
    const std::string before = m_game->Output();
    const int middle = (face[0] + face[2]) / 2;
    const int top = DrawnTopEdge(atHand, middle, kHudAreaTop);
    EXPECT_NEAR(top, kFaceTop, 1);
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " " + std::to_string(middle) + " " +
                       std::to_string(top + 2) + " >/dev/null 2>&1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(0, Shell("xdotool click 1 >/dev/null 2>&1"));
    SmokeDisplay::Picture carried;
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        carried = m_display.Capture(m_window);
        if (eggOverHisHat(carried) > 80)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The new caption has flown in too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    carried = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/hud-egg-carried.png", carried));
    EXPECT_GT(eggOverHisHat(carried), 80);
    EXPECT_LT(eggOnTheGrass(carried), 30);
    // He stands where he stood: the camera follows him, so a walk would
    // move the scenery; the house and the trees behind him stay put. (His
    // own spot's rows shift with his carrying pose and the egg's cream
    // over his head, so they do not tell.)
    const KeeperSpot still = FindKeeper(carried);
    EXPECT_NEAR(still.x, keeper.x, 15);
    long sceneryDifference = 0;
    for (int y = 30; y < 150; ++y) {
        for (int x = 100; x < 600; ++x) {
            const size_t at = (static_cast<size_t>(y) * carried.width + x) * 3;
            for (int c = 0; c < 3; ++c)
                sceneryDifference += std::abs(int(carried.rgb[at + c]) - int(atHand.rgb[at + c]));
        }
    }
    // Below 4 levels a pixel on average (the floaters drift across it).
    EXPECT_LT(sceneryDifference, 4L * 500 * 120 * 3);
    EXPECT_FALSE(Contains(m_game->Output().substr(before.size()), "Mouse on the ground at"))
        << m_game->Output().substr(before.size());
    int hatch[4];
    ASSERT_TRUE(FindBounds(carried, 0, kHudAreaTop, 640, 480, IsFaceBlue, face));
    ASSERT_TRUE(FindBounds(carried, face[0], face[1], face[2], face[3], IsWhite, hatch));
    EXPECT_LT(hatch[2] - hatch[0] + 20, caption[2] - caption[0])
        << "caption " << caption[0] << " to " << caption[2] << ", then " << hatch[0] << " to " << hatch[2];

    // 3 pixels above the drawn top edge of the "hatch" button a click
    // misses it and goes to the ground behind; the egg stays carried. The
    // edge is read with the mouse away, where the button is drawn at rest
    // (hovered, it is drawn a little larger); the mouse waits on the spot
    // for frames to be drawn before it clicks, as for the first click.
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " 320 100 >/dev/null 2>&1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const SmokeDisplay::Picture resting = m_display.Capture(m_window);
    const int restingTop = DrawnTopEdge(resting, middle, kHudAreaTop);
    EXPECT_NEAR(restingTop, kFaceTop, 1);
    const std::string beforeMiss = m_game->Output();
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " " + std::to_string(middle) + " " +
                       std::to_string(restingTop - 3) + " >/dev/null 2>&1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(0, Shell("xdotool click 1 >/dev/null 2>&1"));
    float ground[3] = {};
    bool isGroundClicked = false;
    for (double end = Now() + 30; Now() < end && !isGroundClicked && m_game->IsRunning();) {
        isGroundClicked = LastMousePoint(m_game->Output().substr(beforeMiss.size()), ground);
        if (!isGroundClicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(isGroundClicked) << m_game->Output().substr(beforeMiss.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const SmokeDisplay::Picture missed = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/hud-egg-missed.png", missed));
    const KeeperSpot walked = FindKeeper(missed);
    EXPECT_GT(CountPixels(missed, int(walked.x) - 25, int(walked.y) - 65, int(walked.x) + 25, int(walked.y) - 20,
                          IsEggCream),
              80);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

// A window made another shape keeps the picture's 3:2 shape: 1280 by 600
// shows it 900 by 600 between black bars 190 wide beside it, 600 by 800
// shows it 600 by 400 between black bars 200 high above and below it. The
// keeper stands in the middle of the picture, and a click there finds the
// ground just beyond him, as in the 640 by 480 window: the mouse goes
// through the same picture. The screenshots stay beside the test program
// as "shape-1280x600.png" and "shape-600x800.png".
TEST_F(Smoke, RunningZooKeepsThePicturesShapeInAWindowOfAnotherShape)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);
    const struct {
        int width, height;
        // The picture: left, top, right and bottom edges (right and bottom
        // not included).
        int left, top, right, bottom;
        const char* shot;
        // Where along z the point in the middle may lie: first beyond his
        // start place (5, 10), then beyond wherever that click took him.
        float nearZ, farZ;
    } kShapes[] = {
        {1280, 600, 190, 0, 1090, 600, "shape-1280x600.png", 4, 10},
        {600, 800, 0, 200, 600, 600, "shape-600x800.png", -2, 10},
    };
    const std::string id = std::to_string(m_window);
    // The display reads only windows that lie wholly on the screen.
    EXPECT_EQ(0, Shell("xdotool windowmove " + id + " 0 0 >/dev/null 2>&1"));
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(shape.shot);
        EXPECT_EQ(0, Shell("xdotool windowsize " + id + " " + std::to_string(shape.width) + " " +
                           std::to_string(shape.height) + " >/dev/null 2>&1"));
        SmokeDisplay::Picture picture;
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            picture = m_display.Capture(m_window);
            if (picture.width == shape.width && picture.height == shape.height)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(picture.width, shape.width);
        ASSERT_EQ(picture.height, shape.height);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        picture = WaitForSettledKeeper(m_display, *m_game, m_window);
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + shape.shot, picture));
        auto isNotBlack = [](int r, int g, int b) { return r + g + b > 0; };
        // The bars: nothing drawn there.
        EXPECT_EQ(CountPixels(picture, 0, 0, shape.left, shape.height, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, shape.right, 0, shape.width, shape.height, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, 0, 0, shape.width, shape.top, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, 0, shape.bottom, shape.width, shape.height, isNotBlack), 0);
        // The zoo fills the picture to its edges.
        const int inside = (shape.right - shape.left) * (shape.bottom - shape.top);
        EXPECT_GT(CountPixels(picture, shape.left, shape.top, shape.right, shape.bottom, isNotBlack), inside * 99 / 100);
        const int middleX = (shape.left + shape.right) / 2;
        const int middleY = (shape.top + shape.bottom) / 2;
        const KeeperSpot keeper = FindKeeper(picture);
        EXPECT_GT(keeper.count, 20);
        EXPECT_NEAR(keeper.x, middleX, 12);
        EXPECT_NEAR(keeper.y, middleY, 30);
        float found[3] = {};
        ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, middleX, middleY, found)) << m_game->Output();
        EXPECT_NEAR(found[1], 0, 0.05f);
        EXPECT_NEAR(found[0], 5, 1.0f);
        EXPECT_TRUE(found[2] > shape.nearZ && found[2] < shape.farZ) << found[2];
        // He walks there and the camera follows; he comes to rest in the
        // middle again before the next shape.
        WaitForSettledKeeper(m_display, *m_game, m_window);
    }

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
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

// The progress file of a new player, as the game writes it.
std::string NewPlayerProgress()
{
    std::string zeros;
    for (int i = 0; i < 100; ++i)
        zeros += "0\n";
    return "// File version\n1\n\n0\n0\n0\n0\n0.000000\n-1\n0\n0\n" + zeros + "// Pic info\n-1\n0\n" + zeros;
}

// The mean colour of a rectangle of the picture.
std::array<double, 3> MeanColour(const SmokeDisplay::Picture& picture, int left, int top, int right,
                                 int bottom)
{
    std::array<double, 3> sums = {};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int i = 0; i < 3; ++i)
                sums[i] += picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3 + i];
    const double n = double(right - left) * (bottom - top);
    for (double& sum : sums)
        sum /= n;
    return sums;
}

// A picture of the running zoo: 'z' while the keeper uses nothing writes
// "name1-img-0.png" in the save folder (a stand-in for the camera
// artefact's 'z', which is not built yet). It is the 640 by 480 window
// halved to 320 by 240, upright, in the colours a screenshot of the window
// shows: each 40 by 40 cell of the window has the mean colour of its 20 by
// 20 cell of the picture, within what the zoo's moving pets and sparks
// change between the two. The quit lists the picture in the progress file.
// Both stay in the build folder as "zoo-picture.png" and
// "zoo-picture-window.png" beside the test program.
TEST_F(Smoke, RunningZooWritesAPictureOfItselfOnTheCameraKey)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture before = WaitForSettledKeeper(m_display, *m_game, m_window);
    ASSERT_EQ(before.width, 640);
    const fs::path path = m_folder.SaveDir() / "name1-img-0.png";
    EXPECT_FALSE(fs::exists(path));

    EXPECT_EQ(0, Shell("xdotool windowfocus " + std::to_string(m_window) + " >/dev/null 2>&1"));
    EXPECT_EQ(0, Shell("xdotool key z >/dev/null 2>&1"));
    // The file appears under its name only when it is whole.
    for (double end = Now() + 30; Now() < end && m_game->IsRunning() && !fs::exists(path);)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const SmokeDisplay::Picture after = m_display.Capture(m_window);
    ASSERT_TRUE(fs::exists(path)) << m_game->Output();
    const SmokeDisplay::Picture picture = ReadPng(path.string());
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 240);
    ASSERT_EQ(after.width, 640);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/zoo-picture.png", picture));
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/zoo-picture-window.png", after));

    int matching = 0;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 16; ++column) {
            const int x = column * 20;
            const int y = row * 20;
            const std::array<double, 3> taken = MeanColour(picture, x, y, x + 20, y + 20);
            bool isMatch = false;
            for (const SmokeDisplay::Picture* window : {&before, &after}) {
                const std::array<double, 3> seen = MeanColour(*window, 2 * x, 2 * y, 2 * x + 40, 2 * y + 40);
                bool isNear = true;
                for (int i = 0; i < 3; ++i)
                    isNear = isNear && std::abs(taken[i] - seen[i]) < 12;
                isMatch = isMatch || isNear;
            }
            matching += isMatch ? 1 : 0;
        }
    }
    EXPECT_GE(matching, 180) << "of 192 cells";

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "name1-prog.txt"), "name1-img-0.png"));
    ExpectNoSanitizerReport(m_game->Output());
}

// A saved zoo cut short: the player does not face a dark screen. The zoo
// is kept aside, a new one starts, and the tutorial box says so (the
// screenshot "pet-main-zoo-kept.png" shows it); the quit saves the new zoo
// and leaves the kept one.
TEST_F(Smoke, RunningZooKeepsASavedZooCutShortAsideAndSaysSo)
{
    const std::string shipped = ReadWhole(fs::path(BuildDir()) / "gen/levels/level0.tovu2");
    ASSERT_GT(shipped.size(), 1000u);
    const std::string cut = shipped.substr(0, shipped.size() / 2);
    WriteWhole(m_folder.SaveDir() / "name1.tovu2", cut);
    WriteWhole(m_folder.SaveDir() / "name1-prog.txt", NewPlayerProgress());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
    const std::string output = m_game->Output();
    EXPECT_TRUE(Contains(output, "Failed to load level.\n")) << output;
    EXPECT_EQ(cut, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    EXPECT_EQ(NewPlayerProgress(), ReadWhole(m_folder.SaveDir() / "name1-kept-1-prog.txt"));
    // The save and progress messages reach the log too.
    const std::string log = ReadWhole(m_folder.SaveDir() / "errors.txt");
    EXPECT_TRUE(Contains(log, ": Failed to load level.\n")) << log;
    EXPECT_TRUE(Contains(log, ": The save of name1 that could not be read is kept as ")) << log;

    // The box opens with the zoo's first frames and types its page in.
    // Whole once its letters have stood still for two seconds (a busy
    // machine draws few frames).
    SmokeDisplay::Picture picture;
    int last = -1;
    double since = Now();
    for (double end = Now() + 40; Now() < end && m_game->IsRunning();) {
        picture = m_display.Capture(m_window);
        ASSERT_EQ(picture.width, 640);
        const int text = IsBoxShown(picture) ? TextPixels(picture) : 0;
        if (!IsSameText(text, last)) {
            last = text;
            since = Now();
        } else if (text > 500 && Now() - since >= 2.0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/pet-main-zoo-kept.png", picture));
    EXPECT_TRUE(IsBoxShown(picture));
    EXPECT_GT(TextPixels(picture), 500);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    // The new zoo as played for a few seconds: whole, and the kept one as
    // it was.
    const std::string saved = ReadWhole(m_folder.SaveDir() / "name1.tovu2");
    EXPECT_GT(saved.size(), cut.size());
    EXPECT_EQ(shipped.substr(0, 64), saved.substr(0, 64));
    EXPECT_EQ(shipped.substr(shipped.size() - 64), saved.substr(saved.size() - 64));
    EXPECT_EQ(cut, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    ExpectNoSanitizerReport(m_game->Output());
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
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 90)) << m_game->Output();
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

// Writes into the root a data.glue made from the built one's bytes: cut
// short, or replaced outright.
void WriteDataGlueFromBuilt(const GameFolder& folder, std::string (*change)(const std::string& built))
{
    const std::string built = ReadWhole(fs::path(BuildDir()) / "data.glue");
    ASSERT_GT(built.size(), 16u);
    WriteWhole(folder.Root() / "data.glue", change(built));
}

// One way for start-up to fail: what the resource root holds, and what the
// program prints before it ends with status 1. In the texts, "<root>"
// stands for the resource root.
struct StartupFailure {
    const char* name;
    // Under the X display: the music archive is opened only once the window
    // is up. The failures before the window run without one, so that any
    // attempt at a window would fail differently.
    bool withDisplay;
    bool needsBuiltData;
    std::vector<std::string> copiedFromBuild;
    // Puts the data.glue under test into the root; null leaves it missing.
    void (*makeDataGlue)(const GameFolder& folder);
    std::vector<std::string> printed;
    std::vector<std::string> notPrinted;
    // The failure's line in "errors.txt", after the time and ": ".
    std::string logged;
    // "NAME=value" entries added to the program's environment.
    std::vector<std::string> env = {};
};

const StartupFailure kStartupFailures[] = {
    {"MissingStringTable", false, false, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteWhole(folder.Base() / "readme.txt", "// File version\n11\n\nnothing\n");
         const std::string pack = BuildDir() + "/tools/gluepack/gluepack";
         ASSERT_EQ(0, Shell("'" + pack + "' '" + (folder.Root() / "data.glue").string() + "' '" +
                            (folder.Base() / "readme.txt").string() + "' >/dev/null"));
     },
     {"Opened glue file ok.\n", "No localise string table.\n"},
     {"AGL:", "Disposing.."}, "No localise string table."},
    {"MissingDataGlue", false, false, {"music.glue", "game.cfg"}, nullptr,
     {"Glue file is enabled.\nFailed to open glue file.\nPath: <root>\n"}, {}, "Failed to open glue file. Path: <root>"},
    {"DataGlueCutInHalf", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string& built) { return built.substr(0, built.size() / 2); });
     },
     {"Failed to open glue file.\n"}, {}, "Failed to open glue file. Path: <root>"},
    {"DataGlueLastBytesCut", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string& built) { return built.substr(0, built.size() - 3); });
     },
     {"Failed to open glue file.\n"}, {}, "Failed to open glue file. Path: <root>"},
    {"DataGlueGarbage", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string&) { return std::string(4096, '\xff'); });
     },
     {"Failed to open glue file.\n"}, {}, "Failed to open glue file. Path: <root>"},
    {"DataGlueEmpty", false, true, {"music.glue", "game.cfg"},
     [](const GameFolder& folder) {
         WriteDataGlueFromBuilt(folder, [](const std::string&) { return std::string(); });
     },
     {"Failed to open glue file.\n"}, {}, "Failed to open glue file. Path: <root>"},
    {"MissingMusicGlue", true, true, {"data.glue", "game.cfg"}, nullptr,
     {"Opened glue file ok.\n", "Failed to open music glue file.\n"}, {}, "Failed to open music glue file."},
    // No display at all: SDL would fall back to a driver that draws off
    // screen, and the game would run unseen.
    {"NoDisplay", false, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: no display"}, {"Failed to initialise GLEW!", "Disposing.."},
     "Can't open the game's window: no display"},
    {"OffscreenVideoDriver", true, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: no display (only SDL's \"offscreen\" video driver)."},
     {"Failed to initialise GLEW!", "Disposing.."}, "Can't open the game's window: no display",
     {"SDL_VIDEODRIVER=offscreen"}},
    // No GL to be had for the window.
    {"NoOpenGLLibrary", true, true, {"data.glue", "music.glue", "game.cfg"}, nullptr,
     {"Can't open the game's window: "}, {"Failed to initialise GLEW!", "Disposing.."},
     "Can't open the game's window: ", {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"}},
};

std::string WithRoot(std::string text, const GameFolder& folder)
{
    const std::string mark = "<root>";
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), folder.Root().string());
    return text;
}

void PrintTo(const StartupFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class SmokeStartupFailure : public ::testing::TestWithParam<StartupFailure> {};

TEST_P(SmokeStartupFailure, EndsWithStatus1)
{
    const StartupFailure& failure = GetParam();
    std::unique_ptr<SmokeDisplay> display;
    if (failure.withDisplay) {
        display = std::make_unique<SmokeDisplay>();
        if (!display->IsOpen())
            GTEST_SKIP() << "no X display";
    }
    if (failure.needsBuiltData) {
        ASSERT_TRUE(HasBuiltData());
    }
    GameFolder folder;
    folder.CopyFromBuild(failure.copiedFromBuild);
    if (failure.makeDataGlue) {
        ASSERT_NO_FATAL_FAILURE(failure.makeDataGlue(folder));
    }
    RunningGame game(folder, failure.withDisplay, failure.env);
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    for (const std::string& text : failure.printed)
        EXPECT_TRUE(Contains(output, WithRoot(text, folder))) << text << "\n" << output;
    for (const std::string& text : failure.notPrinted)
        EXPECT_FALSE(Contains(output, WithRoot(text, folder))) << text << "\n" << output;
    // A player who started the game from a menu sees no standard output:
    // the failure is logged, one line after the time.
    const std::string log = ReadWhole(folder.SaveDir() / "errors.txt");
    EXPECT_TRUE(Contains(log, ": " + WithRoot(failure.logged, folder))) << log;
    ExpectNoSanitizerReport(output);
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeStartupFailure, ::testing::ValuesIn(kStartupFailures),
                         [](const ::testing::TestParamInfo<StartupFailure>& info) {
                             return std::string(info.param.name);
                         });

// With a display, a failed start-up also shows itself in a message box,
// which holds the program until it is closed. SDL draws its box with the X
// server's core fonts or through zenity; where it has neither (as under a
// bare Xvfb) the box fails and the program says so and ends. A shown box is
// closed as a user would: the box takes the focus and the Return key presses
// its button (a window manager's close request needs a window manager).
TEST(SmokeStartupMessageBox, ShowsTheFailureUntilClosed)
{
    SmokeDisplay display;
    if (!display.IsOpen())
        GTEST_SKIP() << "no X display";
    GameFolder folder;
    folder.CopyFromBuild({"music.glue", "game.cfg"});
    RunningGame game(folder, true, {}, true);
    unsigned long box = 0;
    for (double end = Now() + 60; Now() < end && !box && game.IsRunning();) {
        box = display.FindWindowNamed("Tovu Kolbrin can't start");
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (box) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(game.IsRunning()) << game.Output();
        const std::string id = std::to_string(box);
        // The box may still be settling when found: the key is pressed again
        // until the program ends.
        for (int attempt = 0; attempt < 10 && game.IsRunning(); ++attempt) {
            // Two commands: a key chained after the focus would be sent to
            // the window as a made-up event, which the box ignores.
            Shell("xdotool windowfocus " + id + " >/dev/null 2>&1");
            Shell("xdotool key Return >/dev/null 2>&1");
            game.WaitForExit(2);
        }
    }
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    EXPECT_TRUE(Contains(output, "Failed to open glue file.\n")) << output;
    EXPECT_TRUE(box || Contains(output, "No message box: ")) << output;
    ExpectNoSanitizerReport(output);
}

// The start-up failures of the suite show no box: nothing would close it.
TEST(SmokeStartupMessageBox, NoneWhenTheEnvironmentSaysSo)
{
    SmokeDisplay display;
    if (!display.IsOpen())
        GTEST_SKIP() << "no X display";
    GameFolder folder;
    folder.CopyFromBuild({"music.glue", "game.cfg"});
    RunningGame game(folder, true);
    ASSERT_TRUE(game.WaitForExit(60)) << game.Output();
    const std::string output = game.Output();
    EXPECT_EQ(1, game.Status()) << output;
    EXPECT_FALSE(Contains(output, "No message box: ")) << output;
}
