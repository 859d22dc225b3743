#pragma once
// What the smoke tests share: a game folder with copies of the built data,
// the program running in it under the suite's X display, the fixture that
// starts it and brings it into the running zoo, and the helpers that read
// the window's pixels.
#include "SmokeDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

extern const char* const kGsCfgWindowed;

// The build folder the suite runs in (TOVU_BUILD_DIR).
std::string BuildDir();
std::string ReadWhole(const std::filesystem::path& path);
void WriteWhole(const std::filesystem::path& path, const std::string& text);
bool Contains(const std::string& text, const std::string& part);
// Seconds since an arbitrary start, for time-outs.
double Now();
// Runs a command line through the shell; its exit status.
int Shell(const std::string& command);

// A temporary resource root holding a copy of the program and the data, and
// a temporary save folder for XDG_DATA_HOME with windowed settings.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    std::filesystem::path Base() const { return m_base; }
    std::filesystem::path Root() const { return m_base / "root"; }
    std::filesystem::path DataHome() const { return m_base / "home"; }
    std::filesystem::path SaveDir() const { return DataHome() / "Tovu Kolbrin"; }
    // The copy in the root, unless another program is to be run.
    std::filesystem::path Program() const { return m_program.empty() ? Root() / "tovu-kolbrin" : m_program; }
    // Runs that program in place of a copy in the root (as an installed
    // game is run where it was installed).
    void UseProgram(const std::filesystem::path& program) { m_program = program; }

    // Copies the program and the named files of the build folder.
    void CopyFromBuild(const std::vector<std::string>& names);

private:
    std::filesystem::path m_base;
    std::filesystem::path m_program;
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
                bool showsMessageBox = false, const std::string& outputName = "output.txt");
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    pid_t Pid() const { return m_pid; }
    bool IsRunning();
    // True once the program has ended within the time; Status() is then its
    // exit status (or 128 + signal).
    bool WaitForExit(double seconds);
    int Status() const { return m_status; }
    std::string Output() const { return ReadWhole(m_outputPath); }
    // Waits until the output holds the text; false after the time.
    bool WaitForOutput(const std::string& text, double seconds);

private:
    void Poll();

    std::filesystem::path m_outputPath;
    pid_t m_pid = -1;
    bool m_hasExited = false;
    int m_status = -1;
};

// The program's window once it shows; 0 when it did not within the time.
unsigned long WaitForWindow(SmokeDisplay& display, RunningGame& game, double seconds);

// The files a whole game's resource root holds.
extern const std::vector<std::string> kAllData;
bool HasBuiltData();
void ExpectNoSanitizerReport(const std::string& output);
// The program ended by a quit as the window's close button ends it: status
// 0, the quit read and the clean shut-down, no sanitizer report.
void ExpectCleanQuit(RunningGame& game);

// Whether the tutorial box stands over the zoo: its blue fills its place.
bool IsBoxShown(const SmokeDisplay::Picture& picture);

// The program with all the built data, under the suite's X display. SetUp
// skips the test without a display and fills the game folder; StartGame
// runs the program and waits up to a minute for its window. The zoo's
// light and sky follow the clock, so every run plays at noon unless a test
// sets TOVU_SKY_TIME itself: the pictures must not depend on when the
// suite runs.
class Smoke : public ::testing::Test {
protected:
    void SetUp() override;
    void StartGame(std::vector<std::string> extraEnv = {});

    // Brings the started game into the running zoo as a player does, as
    // every test of the zoo reaches it: the title's start button, the main
    // menu's Play, the player named (OpenMainMenu, ChoosePlayer); then waits
    // until the zoo plays the named zoo file (any zoo for an empty name). A
    // fatal failure when it does not.
    void EnterZoo(const std::string& played = "level0.tovu2", const std::string& name = "name1");
    // Waits for the title once the start-up loading is done, then clicks
    // its start button until the main menu shows. The attract demo, should
    // it have taken over after the title's 3 seconds, goes back to the title
    // on a key, which is sent before the next try. A fatal failure when the
    // menu does not show.
    void OpenMainMenu();
    // On the main menu: Play, then the player's name. With an empty roster
    // the name is typed into the name entry and Return pressed; otherwise
    // the choose-player screen's button of the name is clicked, or its
    // new-name button and then the name typed.
    void ChoosePlayer(const std::string& name);

    // The mouse moved over the window's pixel and left there until the
    // window has shown two new frames (a screen finds what is under the
    // mouse as it draws), then a click of the left button.
    void Click(int x, int y);
    // Waits until the window has shown the count of new pictures: the
    // menus' rising hearts and the zoo's floaters move in every frame. At
    // most the time. Returns the last picture seen: one drawn after
    // whatever was sent before the call, once count is two or more, unless
    // the time ran out (then the same picture as before it, possibly).
    SmokeDisplay::Picture WaitForFrames(int count, double seconds = 10);
    // Waits until a button stands at rest from the overlay's row topRow to
    // bottomRow, as a player waits for the buttons that fly in to come to
    // rest: the dark rim of the menus' buttons at both rows in the window's
    // column x, in two pictures a fifth of a second apart. False when none
    // does within the time.
    bool WaitForButton(int x, float topRow, float bottomRow, double seconds = 30);
    // Waits until no such button shows there: the screen has changed.
    bool WaitForNoButton(int x, float topRow, float bottomRow, double seconds);
    // Keys as xdotool names them ("Return", "Escape"), to the focused
    // window.
    void Key(const std::string& keys);
    // Letters, digits and spaces typed into the focused window.
    void Type(const std::string& text);
    // How often the output holds the text.
    int CountInOutput(const std::string& text) const;

    // Waits for each page of the tutorial box to stand whole, then clicks
    // the box's close button, until the box (and whatever waited behind its
    // message) is gone; false when it is still there after pages + 1
    // clicks. A page may also turn by itself, so the count is a bound, not
    // the number of pages. Given a place in the window, the clicks go there
    // instead (anywhere in the box turns its page as well).
    bool CloseTutorial(int pages, int x = -1, int y = -1);
    // The same with the action key for each page instead of a click. A page
    // that ends with '*' closes the box by itself after five seconds; a
    // click sent as it does so reaches the ground under the close button
    // and walks the keeper there, where the key, with nothing at hand, does
    // nothing.
    bool CloseTutorialWithKey(int pages);
    // Waits until the tutorial box's page has typed itself in: its letters
    // the same in two pictures 0.7 s apart, each drawn after the last (so
    // after whatever was sent before the call; a picture seen again does not
    // count); at most 30 s. False when a picture shows the box not up by the
    // test given: gone, or not yet open again.
    using BoxTest = bool (*)(const SmokeDisplay::Picture& picture);
    bool WaitForWholePage(BoxTest isBoxUp = IsBoxShown);

private:
    // The page loop of both, each page turned by the shell command.
    bool TurnTutorialPages(int pages, const std::string& command);

protected:
    SmokeDisplay m_display;
    GameFolder m_folder;
    std::unique_ptr<RunningGame> m_game;
    unsigned long m_window = 0;
};

// The names in the roster file "playernames.cfg" of the save folder, in
// order; none when there is no file.
std::vector<std::string> RosterNames(const std::filesystem::path& saveDir);

// Where the front end's buttons stand in the 640 by 480 window, by the
// overlay's mapping x = 25.75 c + 0.7, y = 25.77 r + 29.2 (the middle of
// each): the title's start button (rows 12 to 14, columns 8.25 to 16) and
// exit button (row 1 to 2, column 1 to 2); the main menu's tiles (rows
// 4 + 2.3 i to 6 + 2.3 i, columns 7 to 18, Play first); the choose-player
// screen's name buttons (rows 3 + 2.3 j to 5 + 2.3 j, the same columns)
// and its back button below them (rows 12.2 to 14.2); the load-failed
// screen's OK (rows 10.6 to 12.2, columns 10 to 14).
constexpr int kTitleStartX = 313;
constexpr int kTitleStartY = 364;
constexpr int kTitleExitX = 39;
constexpr int kTitleExitY = 68;
constexpr int kMenuTileX = 322;
inline int MenuTileY(int item)
{
    return static_cast<int>(25.77f * (5.0f + 2.3f * item) + 29.2f + 0.5f);
}
inline int ChooseButtonY(int button)
{
    return static_cast<int>(25.77f * (4.0f + 2.3f * button) + 29.2f + 0.5f);
}
constexpr int kLoadFailedOkX = 310;
constexpr int kLoadFailedOkY = 323;
// The pause menu's tiles (rows 5 + 2.125 i to 7 + 2.125 i, columns 8 to
// 18), by their middles; the achievements' OK (rows 14.5 to 15.7, columns
// 10.5 to 13.5).
constexpr int kPauseTileX = 335;
inline int PauseTileY(int item)
{
    return static_cast<int>(25.77f * (6.0f + 2.125f * item) + 29.2f + 0.5f);
}
constexpr int kAchievementsOkX = 310;
constexpr int kAchievementsOkY = 418;
// The name entry's OK button (rows 14 to 15.5, columns 7 to 11.5).
constexpr int kNameOkX = 239;
constexpr int kNameOkY = 409;

// The dark rim of the menus' rounded buttons (12, 32, 78).
bool IsButtonRim(int r, int g, int b);
// The window's row at the overlay's row.
int RowY(float row);
// Whether the picture shows a button's rim at both overlay rows (give or
// take 4 pixels: a button under the mouse is drawn a little larger) in the
// window's column x.
bool HasButtonRims(const SmokeDisplay::Picture& picture, int x, float topRow, float bottomRow);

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

// How many pixels of the rectangle differ clearly (their channels by more
// than 60 together) between the two pictures; none when their sizes differ.
int ChangedIn(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b, int left, int top, int right,
              int bottom);

// The share of the zoo's picture (below the window's black bar, above the
// HUD's row) whose pixels changed clearly between the two pictures; all of
// it when they differ in size (the first picture has none before it).
double ChangedShare(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b);
// Whether two captures are one frame: in the zoo and the menus something
// moves in every frame drawn (the floaters' sparks, the rising hearts), so
// two pictures the same to the byte are one frame seen twice, which tells
// nothing of whether the screen has come to rest.
bool IsSamePicture(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b);

// The pixels of the rectangle (right and bottom not included) that the test
// holds.
int CountPixels(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom,
                bool (*test)(int r, int g, int b));
bool IsWhite(int r, int g, int b);
// The box's blue over the ground, which is green or sand without it.
bool IsBoxBlue(int r, int g, int b);
// The box's letters are white or, at their edges, grey; the day sky is
// as bright but clearly blue (blue some 50 over red), and it fills the
// text's place while the box is still opening.
bool IsLetter(int r, int g, int b);
// The letters of the box.
int TextPixels(const SmokeDisplay::Picture& picture);
// The box is a little see-through: the zoo's floaters, small bright sparks,
// drift behind it and add a few white pixels of their own to its text.
// Two counts of the same text differ by no more than those.
bool IsSameText(int a, int b);

// The smallest rectangle (right and bottom included) holding every pixel
// of the region that the test holds; false when none does.
bool FindBounds(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom,
                bool (*test)(int r, int g, int b), int box[4]);

// What the program printed last for the point under the mouse, as x, y, z;
// false when it printed none.
bool LastMousePoint(const std::string& output, float point[3]);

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

KeeperSpot FindKeeper(const SmokeDisplay::Picture& picture);

// A point on the zoo's ground.
struct Ground {
    float x = 0;
    float z = 0;
};

// Where the settled zoo camera, 8 above and 11.5 behind the keeper (along
// +z) and looking at a point 1 above his feet through its 45-degree view,
// shows the ground point in the 640 by 480 window (the picture 640 by 427
// from line 27), kept off the window's edges and above the HUD's row.
void PixelOf(const Ground& keeper, const Ground& point, int& x, int& y);

// Clicks the window at the point and answers the point of the ground the
// program printed for it; false when it printed none within the time.
bool ClickForGroundPoint(RunningGame& game, unsigned long window, int x, int y, float found[3]);

// The zoo camera comes to rest behind the keeper once he has landed and it
// has sunk to its lowest: two pictures half a second apart show him in the
// same place at the same size, and the zoo around him where it was. Answers
// the last picture.
SmokeDisplay::Picture WaitForSettledKeeper(SmokeDisplay& display, RunningGame& game, unsigned long window);

// The progress file of a new player, as the game writes it.
std::string NewPlayerProgress();

