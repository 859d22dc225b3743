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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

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
constexpr float kAnswerTop = 11.0f;
constexpr float kAnswerBottom = 13.0f;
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

// The demo's zoo between the bars, the keeper in it.
bool IsDemoZoo(const SmokeDisplay::Picture& picture)
{
    return IsLetterboxed(picture) && CountPixels(picture, 0, 100, 640, 380, IsBlack) < 640 * 280 / 4 &&
           FindKeeper(picture).count > 8;
}

// The title screen, its exit button's plate up there, without the bars.
bool IsTitleScreen(const SmokeDisplay::Picture& picture)
{
    return !IsLetterboxed(picture) && CountPixels(picture, 28, 57, 51, 80, IsPlateRed) > 150;
}

// The game-over title's letters.
int TitleLetters(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, 100, 120, 540, 300, IsTitleYellow);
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
        ASSERT_TRUE(WaitForButton(kTileX, 3.0f, 5.0f)) << "no button for the first name";
        Click(kTileX, kFirstNameY);
    }
    // The demo once its zoo shows with the keeper landed: he stands in the
    // same place in two pictures (falling, he moves some 15 pixels in a
    // tenth of a second). The last picture after the time.
    SmokeDisplay::Picture WaitForDemoZoo(double seconds)
    {
        SmokeDisplay::Picture picture;
        KeeperSpot before;
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            // A picture seen again is no new frame (WaitForFrames's time ran
            // out) and tells nothing.
            SmokeDisplay::Picture next = WaitForFrames(2);
            if (IsSamePicture(next, picture))
                continue;
            picture = std::move(next);
            const KeeperSpot keeper = FindKeeper(picture);
            if (IsDemoZoo(picture) && before.count > 8 && std::abs(keeper.x - before.x) < 1.0f &&
                std::abs(keeper.y - before.y) < 1.0f)
                return picture;
            before = keeper;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return picture;
    }
    // A picture of the demo in which its zoo has moved on from the one
    // given: the keeper's walk, the camera behind him, soon changes more
    // than 3 parts in a hundred of it; the floaters alone change under one.
    // The last picture after the time.
    SmokeDisplay::Picture WaitForDemoMovedOn(const SmokeDisplay::Picture& from, double seconds)
    {
        SmokeDisplay::Picture picture;
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            picture = WaitForFrames(2);
            if (ChangedShare(from, picture) >= 0.03)
                return picture;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return picture;
    }
    SmokeDisplay::Picture WaitForTitleScreen(double seconds)
    {
        SmokeDisplay::Picture picture;
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            picture = WaitForFrames(2);
            if (IsTitleScreen(picture))
                break;
        }
        return picture;
    }
    // What the game-over screen shows once its title begins to fade in, or
    // once the page of its message stands whole: its letters as many in
    // two pictures 0.7 s apart (a page is typed out over a second or two).
    // The box's blue is the screen's own here, so only its text tells. The
    // answers show once the message is gone; their captions stand still
    // too, but there is no page to turn. The last picture after the time.
    SmokeDisplay::Picture WaitForWholePageOrTitle()
    {
        SmokeDisplay::Picture picture;
        int last = -1;
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            SmokeDisplay::Picture next = WaitForFrames(2);
            if (IsSamePicture(next, picture))
                continue;
            picture = std::move(next);
            if (TitleLetters(picture) > 150)
                break;
            const int text = HasButtonRims(picture, kYesX, kAnswerTop, kAnswerBottom) ? -1 : TextPixels(picture);
            if (IsSameText(text, last))
                break;
            last = text;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        return picture;
    }
    // The game-over screen's message clicked away page by page, until its
    // title shows; false when it did not within the clicks.
    bool CloseTheLastMessage()
    {
        for (int click = 0; click < 12 && m_game->IsRunning(); ++click) {
            if (TitleLetters(WaitForWholePageOrTitle()) > 150)
                return true;
            Click(kBoxX, kBoxY);
        }
        return false;
    }
    // The game-over title once it has faded in (over four seconds): its
    // letters many and as many, give or take a hundredth, in two pictures
    // half a second apart. The last picture after the time.
    SmokeDisplay::Picture WaitForFadedInTitle()
    {
        SmokeDisplay::Picture picture;
        int last = -1;
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            SmokeDisplay::Picture next = WaitForFrames(2);
            if (IsSamePicture(next, picture))
                continue;
            picture = std::move(next);
            const int letters = TitleLetters(picture);
            if (letters > 800 && std::abs(letters - last) <= letters / 100)
                break;
            last = letters;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return picture;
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
    // The demo ends by itself after 30 seconds, back to the title: each wait
    // below ends well before that, so that the title it brings is not taken
    // for the one a key brings, nor its fade for the keeper's walk.
    ASSERT_TRUE(WaitForCount("Playing the demo in room", 1, 20)) << m_game->Output();
    const SmokeDisplay::Picture demo = WaitForDemoZoo(10);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-02-demo.png", demo));
    EXPECT_TRUE(IsLetterboxed(demo));
    EXPECT_LT(CountPixels(demo, 0, 100, 640, 380, IsBlack), 640 * 280 / 4);
    EXPECT_GT(FindKeeper(demo).count, 8);
    const SmokeDisplay::Picture later = WaitForDemoMovedOn(demo, 10);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-03-demo-later.png", later));
    EXPECT_GT(DifferentPixels(demo, later), 2000);

    // A key brings the title back at once, without the bars.
    Key("x");
    const SmokeDisplay::Picture title = WaitForTitleScreen(5);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-04-title-again.png", title));
    EXPECT_FALSE(IsLetterboxed(title));
    EXPECT_GT(CountPixels(title, 28, 57, 51, 80, IsPlateRed), 150);

    // The demo comes again, and its start button opens the main menu.
    ASSERT_TRUE(WaitForCount("Playing the demo in room", 2, 20)) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kStartX, 12.0f, 14.0f, 10)) << "no start button in the demo";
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
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-05-game-over-message.png", WaitForWholePageOrTitle()));
    ASSERT_TRUE(CloseTheLastMessage()) << m_game->Output();
    const SmokeDisplay::Picture over = WaitForFadedInTitle();
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/endgame-06-game-over.png", over));
    EXPECT_GT(CountPixels(over, 100, 120, 540, 300, IsTitleYellow), 800);
    // Keys do nothing here.
    Key("Escape");
    Key("space");

    // Yes: the same zoo again, lost again.
    ASSERT_TRUE(WaitForButton(kYesX, kAnswerTop, kAnswerBottom, 10)) << "no yes";
    Click(kYesX, kAnswerY);
    ASSERT_TRUE(WaitForCount("name1.tovu2.\n", 2, 60)) << m_game->Output();
    SaveNow("07-played-again");
    ASSERT_TRUE(WaitForCount("Game over.\n", 2, 90)) << m_game->Output();
    ASSERT_TRUE(CloseTheLastMessage()) << m_game->Output();

    // No: back to the title, after the fade.
    ASSERT_TRUE(WaitForButton(kNoX, kAnswerTop, kAnswerBottom, 10)) << "no answer No";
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
