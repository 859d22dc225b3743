// The attract mode and the lost zoo, played as a player meets them: a
// title left alone turns into the demo, letterboxed, its keeper walking
// about, and a key brings the title back, whose demo comes again and opens
// the main menu from its start button; a saved zoo of one pet beside a
// dinosaur is lost, the game-over screen shows the zoo's last message, then
// its title, and its yes plays the zoo again, its no goes back to the title.
// The pictures go into the build folder as "endgame-<screen>.png".
//
// Both go through the front end (the title, the main menu, the player
// choice and the start screen); a program that goes straight into the zoo
// fails them.
#include "SmokeSupport.h"
#include "tests/support/GrownPetRecord.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The front end's buttons in the 640 by 480 window, by the overlay's
// mapping x = 25.75 c + 0.7, y = 25.77 r + 29.2: the title's (and the
// demo's) start button (rows 12 to 14, columns 8.25 to 16), the main menu's
// first tile (rows 4 to 6) and the choose-player screen's first name (rows
// 3 to 5), both over columns 7 to 18; the game-over screen's yes and no
// (rows 11 to 13, columns 8 to 12 and 12 to 16).
constexpr int kStartX = 313;
constexpr int kStartY = 364;
constexpr int kTileX = 322;
constexpr int kFirstTileY = 158;
constexpr int kFirstNameY = 132;
constexpr int kYesX = 258;
constexpr int kNoX = 361;
constexpr int kAnswerY = 338;
// The tutorial box (rows 11 to 15, columns 4 to 21), left of the answers
// and away from its close button.
constexpr int kBoxX = 155;
constexpr int kBoxY = 400;

bool IsBlack(int r, int g, int b)
{
    return r + g + b < 30;
}

// The game-over title's yellow and orange letters.
bool IsTitleYellow(int r, int g, int b)
{
    return r > 200 && g > 90 && b < 90;
}

// The title screen's exit button: its red plate.
bool IsPlateRed(int r, int g, int b)
{
    return r > 110 && r > 2 * g && r > 2 * b;
}

// The letterbox's black bars: above the zoo (rows 0 to 2 of the picture,
// window lines 27 to 80) and below it (rows 14 to 16, lines 400 to 454).
bool IsLetterboxed(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, 0, 32, 640, 76, IsBlack) > 640 * 44 * 95 / 100 &&
           CountPixels(picture, 0, 404, 640, 450, IsBlack) > 640 * 46 * 60 / 100;
}

int DifferentPixels(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height;
    int count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        count += std::abs(int(a.rgb[i]) - int(b.rgb[i])) + std::abs(int(a.rgb[i + 1]) - int(b.rgb[i + 1])) +
                     std::abs(int(a.rgb[i + 2]) - int(b.rgb[i + 2])) >
                 60;
    return count;
}

class SmokeEndgame : public Smoke {
protected:
    bool HasFrontEnd() const { return Contains(m_game->Output(), "; on to pet-title.\n"); }
    void SaveNow(const std::string& name)
    {
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-" + name + ".png", m_display.Capture(m_window)))
            << name;
    }
    // The mouse goes there, a few frames show it over what is there, and
    // the button is clicked.
    void Click(int x, int y)
    {
        Shell("xdotool mousemove --window " + std::to_string(m_window) + " " + std::to_string(x) + " " +
              std::to_string(y) + " >/dev/null 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Shell("xdotool click 1 >/dev/null 2>&1");
    }
    void Key(const std::string& key)
    {
        Shell("xdotool windowfocus " + std::to_string(m_window) + " >/dev/null 2>&1");
        Shell("xdotool key " + key + " >/dev/null 2>&1");
    }
    int Count(const std::string& text) const
    {
        const std::string output = m_game->Output();
        int count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
            ++count;
        return count;
    }
    bool WaitForCount(const std::string& text, int count, double seconds)
    {
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning(); ) {
            if (Count(text) >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Count(text) >= count;
    }
    // From the title, the main menu's first tile and the first name of the
    // roster: the player's zoo. A demo that started meanwhile has its start
    // button in the same place.
    void PlayFirstName()
    {
        const std::string opened = "MAIN MENU!! active: 1\n";
        const int before = Count(opened);
        Click(kStartX, kStartY);
        ASSERT_TRUE(WaitForCount(opened, before + 1, 10)) << m_game->Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        Click(kTileX, kFirstTileY);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        Click(kTileX, kFirstNameY);
    }
    // The game-over screen's message clicked away page by page, until its
    // title shows; false when it did not within the clicks.
    bool CloseTheLastMessage()
    {
        for (int click = 0; click < 12 && m_game->IsRunning(); ++click) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (CountPixels(m_display.Capture(m_window), 100, 120, 540, 300, IsTitleYellow) > 150)
                return true;
            Click(kBoxX, kBoxY);
        }
        return false;
    }
};

TEST_F(SmokeEndgame, AnIdleTitleTurnsToTheDemoAndAKeyBringsTheTitleBack)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Start-up loading done", 90)) << m_game->Output();
    ASSERT_TRUE(HasFrontEnd()) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SaveNow("01-title");

    // Left alone, the title gives way to the demo: the zoo between black
    // bars, the keeper walking about it.
    ASSERT_TRUE(WaitForCount("Playing the demo in room", 1, 20)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const SmokeDisplay::Picture demo = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-02-demo.png", demo));
    EXPECT_TRUE(IsLetterboxed(demo));
    EXPECT_LT(CountPixels(demo, 0, 100, 640, 380, IsBlack), 640 * 280 / 4);
    EXPECT_GT(FindKeeper(demo).count, 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const SmokeDisplay::Picture later = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-03-demo-later.png", later));
    EXPECT_GT(DifferentPixels(demo, later), 2000);

    // A key brings the title back at once, without the bars.
    Key("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const SmokeDisplay::Picture title = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-04-title-again.png", title));
    EXPECT_FALSE(IsLetterboxed(title));
    EXPECT_GT(CountPixels(title, 28, 57, 51, 80, IsPlateRed), 150);

    // The demo comes again, and its start button opens the main menu.
    ASSERT_TRUE(WaitForCount("Playing the demo in room", 2, 20)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int opened = Count("MAIN MENU!! active: 1\n");
    Click(kStartX, kStartY);
    EXPECT_TRUE(WaitForCount("MAIN MENU!! active: 1\n", opened + 1, 10)) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
}

TEST_F(SmokeEndgame, TheLastPetEatenLosesTheZooAndTheGameOverScreenAsksToPlayAgain)
{
    // The player's saved zoo: the keeper, a rabbit and, beside it, a
    // dinosaur.
    fs::create_directories(m_folder.SaveDir());
    WriteWhole(m_folder.SaveDir() / "playernames.cfg", "// File version\n11\n\n1\nname1\n0\n");
    WriteWhole(m_folder.SaveDir() / "name1-prog.txt", NewPlayerProgress());
    const std::string zoo = "// File version\n11\n\n4\nadd_room\n1\nzoo0.room\nadd-pet-player\n1\nkeeper\n" +
                            Tovu::GrownPetRecord(5000, false, 2, 13) +
                            Tovu::GrownPetRecord(5001, true, 3.5f, 13);
    WriteWhole(m_folder.SaveDir() / "name1.tovu2", zoo);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(m_game->WaitForOutput("Start-up loading done", 90)) << m_game->Output();
    ASSERT_TRUE(HasFrontEnd()) << m_game->Output();
    ASSERT_NO_FATAL_FAILURE(PlayFirstName());
    ASSERT_TRUE(WaitForCount("name1.tovu2.\n", 1, 60)) << m_game->Output();

    // The dinosaur eats the rabbit: the game-over screen, with the zoo's
    // last message first, then its title.
    ASSERT_TRUE(WaitForCount("Game over.\n", 1, 90)) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    SaveNow("05-game-over-message");
    ASSERT_TRUE(CloseTheLastMessage()) << m_game->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    const SmokeDisplay::Picture over = m_display.Capture(m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-06-game-over.png", over));
    EXPECT_GT(CountPixels(over, 100, 120, 540, 300, IsTitleYellow), 800);
    // Keys do nothing here.
    Key("Escape");
    Key("space");

    // Yes: the same zoo again, lost again.
    Click(kYesX, kAnswerY);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitForCount("name1.tovu2.\n", 2, 60)) << m_game->Output();
    SaveNow("07-played-again");
    ASSERT_TRUE(WaitForCount("Game over.\n", 2, 90)) << m_game->Output();
    ASSERT_TRUE(CloseTheLastMessage()) << m_game->Output();

    // No: back to the title, after the fade.
    Click(kNoX, kAnswerY);
    SmokeDisplay::Picture title;
    for (double end = Now() + 10; Now() < end && m_game->IsRunning();) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        title = m_display.Capture(m_window);
        if (CountPixels(title, 28, 57, 51, 80, IsPlateRed) > 150)
            break;
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-08-title.png", title));
    EXPECT_GT(CountPixels(title, 28, 57, 51, 80, IsPlateRed), 150);
    // Nothing of the lost zoo was saved over the player's: the file is as
    // it was written, its rabbit still there. (The lost zoo holds the
    // dinosaur too, so finding the dinosaur would tell nothing.)
    EXPECT_EQ(ReadWhole(m_folder.SaveDir() / "name1.tovu2"), zoo);
    ExpectNoSanitizerReport(m_game->Output());
}

}
