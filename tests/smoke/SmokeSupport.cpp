/*
 * Drives the built game from outside for the smoke tests: it lays out a temporary folder, spawns
 * the program there with a prepared environment, and judges it by the text it prints to a file and
 * by captures of its window. Input goes the other way, through xdotool commands run in the shell.
 * In the fixture, SetUp fills the folder and StartGame then sets m_game and m_window, which the
 * clicking and waiting helpers use without checking them. The waits poll against a deadline taken
 * from Now(), and those that follow a game also stop when its process ends. Positions and colours
 * assume the 640 by 480 window.
 */
#include "SmokeSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

// GameFolder writes this as gs.cfg when it is made, so a test that wants other settings must
// overwrite the file before it starts the program.
const char* const kGsCfgWindowed = "// File version\n11\n\nfullscreen n\nmusic 1.000000\nsound 1.000000\n";

std::string BuildDir()
{
    // A std::string must not be made from a null pointer, so an unset variable becomes an empty
    // string. Paths built on it are then relative to the working directory.
    const char* dir = std::getenv("TOVU_BUILD_DIR");
    return dir ? dir : "";
}

std::string ReadWhole(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, not as an error. RosterNames relies
    // on this for a save folder without a roster.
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

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Shell(const std::string& command)
{
    // This is the wait status as std::system gives it, so on Linux a command that exits with 1
    // yields 256. Compare it with 0 only.
    return std::system(command.c_str());
}

GameFolder::GameFolder()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tovu-smoke-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made)
        m_base = made;
    fs::create_directories(Root());
    fs::create_directories(SaveDir());
    WriteWhole(SaveDir() / "gs.cfg", kGsCfgWindowed);
}

GameFolder::~GameFolder()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do. An empty base means no folder was made, so there is nothing to remove.
    std::error_code error;
    if (!m_base.empty())
        fs::remove_all(m_base, error);
}

void GameFolder::CopyFromBuild(const std::vector<std::string>& names)
{
    // The program has to exist, since copy_file throws when its source is missing; a named data
    // file that is missing is passed over below. Overwriting lets a test call this again on the
    // same folder.
    fs::copy_file(fs::path(BuildDir()) / "tovu-kolbrin", Root() / "tovu-kolbrin", fs::copy_options::overwrite_existing);
    for (const std::string& name : names) {
        const fs::path from = fs::path(BuildDir()) / name;
        if (fs::exists(from))
            fs::copy_file(from, Root() / name, fs::copy_options::overwrite_existing);
    }
}

RunningGame::RunningGame(const GameFolder& folder, bool withDisplay, const std::vector<std::string>& extraEnv,
                         bool showsMessageBox, const std::string& outputName)
    : m_outputPath(folder.Base() / outputName)
{
    std::vector<std::string> env;
    // The names set or withheld below are dropped from the inherited environment first. glibc's
    // getenv answers with the first match, so an inherited entry left in front would win over the
    // one added later. Searching backwards from position 0 can match only at the start, which
    // makes rfind a prefix test.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("XDG_DATA_HOME=", 0) == 0 || text.rfind("HOME=", 0) == 0 ||
            text.rfind("SDL_AUDIODRIVER=", 0) == 0 || text.rfind("LP_NUM_THREADS=", 0) == 0 ||
            text.rfind("TOVU_NO_MESSAGE_BOX=", 0) == 0 || text.rfind("TOVU_SKY_TIME=", 0) == 0 ||
            text.rfind("TOVU_TRACE=", 0) == 0 ||
            (!withDisplay && text.rfind("DISPLAY=", 0) == 0))
            continue;
        env.push_back(text);
    }
    env.push_back("XDG_DATA_HOME=" + folder.DataHome().string());
    env.push_back("HOME=" + folder.Base().string());
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (!showsMessageBox)
        env.push_back("TOVU_NO_MESSAGE_BOX=1");
    // The tests follow the run by its traces, unless one asks for the
    // program as a player runs it ("TOVU_TRACE=").
    if (std::none_of(extraEnv.begin(), extraEnv.end(),
                     [](const std::string& text) { return text.rfind("TOVU_TRACE=", 0) == 0; }))
        env.push_back("TOVU_TRACE=1");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Mesa's software rasteriser without worker threads, whose
    // allocations the leak check at exit would otherwise count.
    env.push_back("LP_NUM_THREADS=0");
    // These pointers reach into the strings of env, so env must be complete by now and outlive the
    // spawn: another push_back could move the strings. The null pointer marks the end of the list.
    std::vector<char*> envp;
    for (std::string& text : env)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    const std::string program = folder.Program().string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added. Descriptor 1 must be the output file before 2
    // is duplicated from it; the two then share one file offset, so errors and normal output do
    // not overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, m_outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The working directory is not the root: the program must find its
    // data beside itself.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The program is executed after these actions, so a relative Program() would be looked up from
    // this folder and not from the test's own.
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
    // A blocked signal stays blocked across the spawn, and default handling would not help then,
    // so the program starts with an empty mask.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the two signal sets above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The pid is not to be relied on after a failed spawn. With -1 IsRunning answers false, the
    // destructor kills nothing and Status() stays -1.
    if (posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

RunningGame::~RunningGame()
{
    // Once the exit has been collected the system may give the pid to another process, so only a
    // child not yet collected is killed. The blocking waitpid then keeps it from staying behind as
    // a zombie.
    if (m_pid > 0 && !m_hasExited) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool RunningGame::IsRunning()
{
    Poll();
    return m_pid > 0 && !m_hasExited;
}

// A program that never started counts as ended, so this returns true at once with Status() still
// -1.
bool RunningGame::WaitForExit(double seconds)
{
    const double end = Now() + seconds;
    while (Now() < end) {
        if (!IsRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more look catches an exit during the last sleep, and gives a true answer when no time
    // was allowed.
    return !IsRunning();
}

// Each look searches the output from its beginning, so text printed before the call counts as
// well.
bool RunningGame::WaitForOutput(const std::string& text, double seconds)
{
    const double end = Now() + seconds;
    while (Now() < end) {
        if (Contains(Output(), text))
            return true;
        // The program may have printed the text and ended between the read above and this check,
        // so the finished output is read once more before the answer.
        if (!IsRunning())
            return Contains(Output(), text);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Collects the exit status without blocking: waitpid answers 0 while the child runs. A status can
// be collected only once, hence the early return after it. An exit code is kept as it is; death by
// SIGKILL, signal 9, becomes 128 + 9 = 137.
void RunningGame::Poll()
{
    if (m_pid <= 0 || m_hasExited)
        return;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_hasExited = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

// Gives up as soon as the program ends, so a failed start-up does not cost the whole time.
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

// Asks for two of the names in kAllData only; CopyFromBuild passes over game.cfg when it is not
// there.
bool HasBuiltData()
{
    return fs::exists(fs::path(BuildDir()) / "data.glue") && fs::exists(fs::path(BuildDir()) / "music.glue");
}

void ExpectNoSanitizerReport(const std::string& output)
{
    EXPECT_FALSE(Contains(output, "AddressSanitizer")) << output;
    // UndefinedBehaviorSanitizer marks its reports with this phrase.
    EXPECT_FALSE(Contains(output, "runtime error:")) << output;
    EXPECT_FALSE(Contains(output, "LeakSanitizer")) << output;
}

// Call this after WaitForExit has returned true: until the exit is collected Status() is -1 and
// the first check fails.
void ExpectCleanQuit(RunningGame& game)
{
    const std::string output = game.Output();
    EXPECT_EQ(0, game.Status()) << output;
    EXPECT_TRUE(Contains(output, "Got a Quit event\n...and we REALLY SHOULD EXIT NOW!\n")) << output;
    EXPECT_TRUE(Contains(output, "Disposing..\nRestoring original res..\nDone.\n")) << output;
    ExpectNoSanitizerReport(output);
}

void Smoke::SetUp()
{
    // A missing display skips the test, while missing data fails it: the first is a matter of the
    // machine, the second of the build. Both macros return from SetUp, so nothing is copied then.
    if (!m_display.IsOpen())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(HasBuiltData());
    m_folder.CopyFromBuild(kAllData);
}

// A failed ASSERT leaves only this method, not the test that called it, so the caller has to check
// for a fatal failure before it uses m_window.
void Smoke::StartGame(std::vector<std::string> extraEnv)
{
    const bool isTimeSet = std::any_of(extraEnv.begin(), extraEnv.end(), [](const std::string& e) {
        return e.rfind("TOVU_SKY_TIME=", 0) == 0;
    });
    if (!isTimeSet)
        extraEnv.push_back("TOVU_SKY_TIME=12:00");
    // The new program is spawned before the assignment destroys an earlier RunningGame, and both
    // write to the same output file. A test that starts the game twice should end the first run
    // beforehand.
    m_game = std::make_unique<RunningGame>(m_folder, true, extraEnv);
    ASSERT_GT(m_game->Pid(), 0);
    m_window = WaitForWindow(m_display, *m_game, 60);
    ASSERT_NE(0u, m_window) << m_game->Output();
}

// Counts changes between captures, not frames: frames drawn during one pause of 30 ms count as one
// change. The result is the last picture that differed, or the first capture when nothing moved.
SmokeDisplay::Picture Smoke::WaitForFrames(int count, double seconds)
{
    SmokeDisplay::Picture last = m_display.Capture(m_window);
    int seen = 0;
    for (double end = Now() + seconds; seen < count && Now() < end && m_game->IsRunning();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SmokeDisplay::Picture picture = m_display.Capture(m_window);
        if (picture.rgb != last.rgb) {
            ++seen;
            last = std::move(picture);
        }
    }
    return last;
}

void Smoke::Click(int x, int y)
{
    const std::string id = std::to_string(m_window);
    Shell("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
          " >/dev/null 2>&1");
    WaitForFrames(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Shell("xdotool click 1 >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

bool IsButtonRim(int r, int g, int b)
{
    // The rim's (12, 32, 78) passes with some room on each channel: 12 < 25, 32 < 45 and 60 < 78 <
    // 100.
    return r < 25 && g < 45 && b > 60 && b < 100;
}

int RowY(float row)
{
    // Adding 0.5 before the cut rounds to the nearest pixel for rows in the window. Row 12 gives
    // 338.94 and so 338, row 14 gives 390.48 and so 390; their middle is kTitleStartY, 364.
    return static_cast<int>(25.77f * row + 29.2f + 0.5f);
}

bool HasButtonRims(const SmokeDisplay::Picture& picture, int x, float topRow, float bottomRow)
{
    auto isRimNear = [&](int y) {
        for (int row = y - 4; row <= y + 4; ++row) {
            // Places outside the picture are skipped, so an empty picture or one too small simply
            // shows no rim.
            if (row < 0 || row >= picture.height || x < 0 || x >= picture.width)
                continue;
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(row) * picture.width + x) * 3];
            if (IsButtonRim(p[0], p[1], p[2]))
                return true;
        }
        return false;
    };
    return isRimNear(RowY(topRow)) && isRimNear(RowY(bottomRow));
}

bool Smoke::WaitForButton(int x, float topRow, float bottomRow, double seconds)
{
    // One sighting is not enough, since a button still flying in may cross both rows. Any picture
    // without the rims starts the count again.
    bool wasShown = false;
    for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
        const bool isShown = HasButtonRims(m_display.Capture(m_window), x, topRow, bottomRow);
        if (isShown && wasShown)
            return true;
        wasShown = isShown;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// A single picture without the rims is enough here. False can also mean that the program ended
// while the button still showed.
bool Smoke::WaitForNoButton(int x, float topRow, float bottomRow, double seconds)
{
    for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
        if (!HasButtonRims(m_display.Capture(m_window), x, topRow, bottomRow))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void Smoke::Key(const std::string& keys)
{
    // Without --window xdotool sends the keys to whatever has the focus, so the window gets it
    // first.
    Shell("xdotool windowfocus " + std::to_string(m_window) + " >/dev/null 2>&1");
    Shell("xdotool key " + keys + " >/dev/null 2>&1");
}

// The quotes keep spaces together for the shell, so the text itself must hold no apostrophe, which
// would end them.
void Smoke::Type(const std::string& text)
{
    Shell("xdotool windowfocus " + std::to_string(m_window) + " >/dev/null 2>&1");
    Shell("xdotool type --delay 40 '" + text + "' >/dev/null 2>&1");
}

// The search goes on behind each match, so matches do not overlap: "aa" is found twice in "aaaa".
// The text must not be empty, or the search would stay in place and never end.
int Smoke::CountInOutput(const std::string& text) const
{
    const std::string output = m_game->Output();
    int count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        ++count;
    return count;
}

void Smoke::OpenMainMenu()
{
    ASSERT_TRUE(m_game->WaitForOutput("; on to pet-title.\n", 90)) << m_game->Output();
    const std::string opened = "MAIN MENU!! active: 1\n";
    // The output only grows and may hold this line from an earlier visit to the menu, so success
    // is a count above this one, not the mere presence of the line.
    const int before = CountInOutput(opened);
    for (int attempt = 0; attempt < 5 && m_game->IsRunning(); ++attempt) {
        // The answer is not used: the click is sent even if no button was seen, and the trace
        // decides whether the attempt worked.
        WaitForButton(kTitleStartX, 12.0f, 14.0f, 5);
        Click(kTitleStartX, kTitleStartY);
        for (double end = Now() + 3; Now() < end && CountInOutput(opened) == before;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (CountInOutput(opened) > before)
            return;
        // The demo plays: a key brings the title back.
        Key("x");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    FAIL() << "the main menu did not open\n" << m_game->Output();
}

void Smoke::ChoosePlayer(const std::string& name)
{
    const std::vector<std::string> roster = RosterNames(m_folder.SaveDir());
    EXPECT_TRUE(WaitForButton(kMenuTileX, 4.0f, 6.0f)) << "no Play tile";
    Click(kMenuTileX, MenuTileY(0));
    // The next screen has its buttons in the same column, so the menu has to be gone before they
    // are looked for.
    EXPECT_TRUE(WaitForNoButton(kMenuTileX, 4.0f, 6.0f, 10)) << "Play does not leave the main menu";
    bool isNameEntry = roster.empty();
    if (!isNameEntry) {
        const auto found = std::find(roster.begin(), roster.end(), name);
        // For an unknown name this is the roster's size, the place of the new-name button below
        // the last name. With two names it is button 2, rows 7.6 to 9.6, clicked at y 251.
        const int button = static_cast<int>(found - roster.begin());
        const float top = 3.0f + 2.3f * float(button);
        EXPECT_TRUE(WaitForButton(kMenuTileX, top, top + 2.0f)) << "no button for " << name;
        Click(kMenuTileX, ChooseButtonY(button));
        isNameEntry = found == roster.end();
    }
    if (isNameEntry) {
        EXPECT_TRUE(WaitForButton(kNameOkX, 14.0f, 15.5f)) << "no name entry";
        Type(name);
        Key("Return");
    }
}

void Smoke::EnterZoo(const std::string& played, const std::string& name)
{
    // OpenMainMenu's own ASSERT would end only that method; this wrapper stops here too, before
    // clicks meant for the menu go to another screen.
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    ChoosePlayer(name);
    ASSERT_TRUE(m_game->WaitForOutput(played.empty() ? "Playing " : "Playing " + played + ".\n", 90))
        << m_game->Output();
}

std::vector<std::string> RosterNames(const fs::path& saveDir)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadWhole(saveDir / "playernames.cfg"));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.rfind("//", 0) != 0)
            lines.push_back(line);
    }
    // The version, the count, then the names.
    std::vector<std::string> names;
    if (lines.size() < 2)
        return names;
    const int count = std::atoi(lines[1].c_str());
    for (int i = 0; i < count && static_cast<size_t>(2 + i) < lines.size(); ++i)
        names.push_back(lines[2 + i]);
    return names;
}

// Only the right and bottom edges are cut to the picture, so left and top must not be negative.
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

bool IsBoxBlue(int r, int g, int b)
{
    // The margin over red keeps greys out: (60, 90, 150) passes, while (150, 160, 170) fails with
    // blue only 20 over red.
    return b > g && b > r + 30;
}

bool IsLetter(int r, int g, int b)
{
    return IsWhite(r, g, b) && b - r < 25;
}

int TextPixels(const SmokeDisplay::Picture& picture)
{
    // The inset edges give x 124 to 454 and y 317 to 395, inside the box and left of its close
    // button.
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 4, kTextRight, kBoxBottom - 20, IsLetter);
}

bool IsSameText(int a, int b)
{
    // The allowance is a twentieth of the larger count, but at least 12: 400 and 415 are the same
    // text (20 allowed), 100 and 115 are not (12 allowed). A count of zero or the starting -1
    // matches nothing.
    return a > 0 && b > 0 && std::abs(a - b) <= std::max(12, std::max(a, b) / 20);
}

bool IsBoxShown(const SmokeDisplay::Picture& picture)
{
    // The region is 397 by 83 pixels, 32951 in all. About 15 in a hundred must be blue, as the
    // letters and the close button cover part of it.
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 10, kBoxRight - 20, kBoxBottom - 10, IsBoxBlue) > 5000;
}

bool Smoke::CloseTutorial(int pages, int x, int y)
{
    // One negative coordinate is enough to choose the close button for both.
    if (x < 0 || y < 0) {
        x = kCloseX;
        y = kCloseY;
    }
    return TurnTutorialPages(pages, "xdotool mousemove --window " + std::to_string(m_window) + " " +
                                        std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1");
}

bool Smoke::CloseTutorialWithKey(int pages)
{
    // The key is addressed to the window, so unlike Key this does not move the focus first.
    return TurnTutorialPages(pages, "xdotool key --window " + std::to_string(m_window) + " space >/dev/null 2>&1");
}

bool Smoke::TurnTutorialPages(int pages, const std::string& command)
{
    // The box opens with the zoo's first frames.
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        // A box that does not show within the 30 seconds is left for the page loop to judge.
        if (IsBoxShown(m_display.Capture(m_window)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Runs pages + 1 times, so a bound of 2 allows three turns. Each turn is sent only after
    // WaitForWholePage has had its say, since a command sent too early could reach the zoo behind
    // the box.
    for (int page = 0; page <= pages && m_game->IsRunning(); ++page) {
        // A box that is not up is gone, or opening again from its middle
        // with the message that waited: a moment later tells.
        for (double end = Now() + 30; !WaitForWholePage() && Now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const SmokeDisplay::Picture picture = WaitForFrames(2);
            // Without this check a picture of another size, such as an empty one, would hold too
            // little blue and pass for a closed box.
            if (picture.width != 640)
                return false;
            if (!IsBoxShown(picture))
                return true;
        }
        Shell(command);
    }
    // Nothing has yet looked at the result of the last turn, so fresh pictures decide it.
    const SmokeDisplay::Picture picture = WaitForFrames(2);
    return picture.width == 640 && !IsBoxShown(picture);
}

bool Smoke::WaitForWholePage(BoxTest isBoxUp)
{
    // Each picture judged is one the game drew after the last one judged:
    // a stalled game shows the same picture, which would pass for a whole
    // page, or for a box a turn did not close, and the next click would go
    // through to the zoo. WaitForFrames gives that same picture back when
    // its time runs out, so a picture the same as the last judged tells
    // nothing.
    SmokeDisplay::Picture last;
    // No count is negative, so the first picture judged cannot pass for a repeat and at least two
    // are needed.
    int lastText = -1;
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        SmokeDisplay::Picture picture = WaitForFrames(2);
        if (IsSamePicture(picture, last))
            continue;
        if (!isBoxUp(picture))
            return false;
        const int text = TextPixels(picture);
        if (IsSameText(text, lastText))
            return true;
        lastText = text;
        last = std::move(picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    // After the time has run out a page whose letters never held still counts as whole, provided
    // its box is up.
    return isBoxUp(WaitForFrames(2));
}

// Takes the last mark in the output. A line with fewer than three numbers gives false, but may
// already have changed part of point, so use point only after true.
bool LastMousePoint(const std::string& output, float point[3])
{
    const std::string mark = "Mouse on the ground at ";
    const size_t at = output.rfind(mark);
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at + mark.size(), "%f, %f, %f.", &point[0], &point[1], &point[2]) == 3;
}

KeeperSpot FindKeeper(const SmokeDisplay::Picture& picture)
{
    // The differences between channels matter as much as their ranges, as they keep greys and
    // stronger yellows out. (190, 170, 110) differs by 20 and 60, (175, 150, 95) by 25 and 55, all
    // within the limits.
    auto isKhaki = [&](int x, int y) {
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        const int r = p[0], g = p[1], b = p[2];
        return r >= 150 && r <= 215 && g >= 125 && g <= 190 && b >= 75 && b <= 125 && r - g >= 10 &&
               r - g <= 40 && g - b >= 40 && g - b <= 85;
    };
    // The radius is measured along each axis, so the region is a square around the centre. Without
    // a match the means are left at 0 and nothing is divided by zero.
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
    // The first pass has a radius wider than the window and so takes in the whole picture; its
    // mean then places the 40-pixel square of the second.
    const KeeperSpot all = spotNear(0, 0, 1e6f);
    return all.count > 0 ? spotNear(all.x, all.y, 40) : all;
}

// The keeper's own place is a handy check: dx = 0, dy = -8, dz = -11.5 give forward 13.98 and up
// -0.85, and so the pixel (320, 272).
void PixelOf(const Ground& keeper, const Ground& point, int& x, int& y)
{
    const double eyeY = 8;
    const double eyeZ = 11.5;
    // Forward (0, -7, -11.5) and up (0, 11.5, -7), both normalised.
    const double length = std::hypot(7.0, 11.5);
    const double dx = point.x - keeper.x;
    const double dy = 0 - eyeY;
    const double dz = point.z - (keeper.z + eyeZ);
    // The point must lie ahead of the camera: the divisions below fail at a forward of zero, and a
    // negative one mirrors the point.
    const double forward = (-7 * dy - 11.5 * dz) / length;
    const double up = (11.5 * dy - 7 * dz) / length;
    // Half of the 45-degree view, measured vertically; the 1.5 below widens it to the picture's
    // 3:2 shape.
    const double half = std::tan(22.5 * M_PI / 180);
    const double sx = dx / (forward * half * 1.5);
    const double sy = up / (forward * half);
    // A point outside these limits is moved to the nearest edge, so the pixel then no longer shows
    // the ground point asked for.
    x = std::max(20, std::min(620, int(std::lround(320 + sx * 320))));
    y = std::max(60, std::min(350, int(std::lround(27 + 213.5 - sy * 213.5))));
}

bool ClickForGroundPoint(RunningGame& game, unsigned long window, int x, int y, float found[3])
{
    // Taken before the click, so that only text printed after it is searched and the answer to an
    // earlier click is not taken for this one.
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

int ChangedIn(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b, int left, int top, int right,
              int bottom)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    int count = 0;
    for (int y = top; y < bottom && y < a.height; ++y) {
        for (int x = left; x < right && x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            // The three differences are added: 20 on each channel makes 60 and does not count, 21
            // on each makes 63 and does.
            if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 60)
                ++count;
        }
    }
    return count;
}

bool IsSamePicture(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

double ChangedShare(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b)
{
    constexpr int kAboveTheHud = 390;
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 1.0;
    // In a window 480 high this is 390 - 27 = 363 rows, or 232320 pixels at a width of 640.
    const int rows = std::min(kAboveTheHud, a.height) - kPictureTop;
    if (rows <= 0 || a.width <= 0)
        return 1.0;
    return double(ChangedIn(a, b, 0, kPictureTop, a.width, kAboveTheHud)) / (double(rows) * a.width);
}

SmokeDisplay::Picture WaitForSettledKeeper(SmokeDisplay& display, RunningGame& game, unsigned long window)
{
    SmokeDisplay::Picture picture;
    SmokeDisplay::Picture last;
    KeeperSpot before;
    for (double end = Now() + 90; Now() < end && game.IsRunning();) {
        picture = display.Capture(window);
        const KeeperSpot spot = FindKeeper(picture);
        // The keeper alone stands still on the screen while the camera
        // still moves behind him (then a tenth or more of the picture
        // changes in half a second; at rest under one part in a hundred,
        // the floaters' sparks).
        if (spot.count > 20 && before.count > 20 && std::abs(spot.y - before.y) < 0.5f &&
            std::abs(spot.x - before.x) < 0.5f && std::abs(spot.count - before.count) <= spot.count / 50 &&
            ChangedShare(last, picture) < 0.03)
            break;
        before = spot;
        last = picture;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // The last picture also comes back when the time ran out or the program ended, so having one
    // does not prove that the camera settled.
    return picture;
}

bool FindBounds(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom,
                bool (*test)(int r, int g, int b), int box[4])
{
    // The box starts inside out, so the first match sets all four sides. If nothing matches, the
    // right side stays at left - 1, short of the left side, and the answer is false; the box then
    // holds no usable rectangle.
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

std::string NewPlayerProgress()
{
    std::string zeros;
    for (int i = 0; i < 100; ++i)
        zeros += "0\n";
    // The same hundred zero lines are used twice, before and after the "Pic info" part, so a
    // change to the loop count changes both.
    return "// File version\n1\n\n0\n0\n0\n0\n0.000000\n-1\n0\n0\n" + zeros + "// Pic info\n-1\n0\n" + zeros;
}

