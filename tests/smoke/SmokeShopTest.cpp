// Velka's shop in the real program, played as a player plays it: a
// returning player's zoo (the first zoo, saved with 12 hearts) is entered, and the keeper walks by clicks on the ground to the
// shop front by the path west of the crossing and into its doorway, which
// fades the zoo out to the shop. There the page buttons move along the row
// of items, "Buy" and "Yes" buy the one shown and the keeper comes back
// into the zoo carrying it; walked in again with it he is offered its
// price, and "Yes" sells it; "Leave" takes him out again. What the window
// shows at each step stays in the build folder ("shop-*.png" under
// tests/smoke).
#include "SmokeSupport.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shop front's doorway faces the path from z 1.5 at x -5.5; its porch
// floor, where the door's sphere meets the keeper, lies a little inside.
constexpr Ground kFrontOfTheShop = {-5.5f, 4.5f};
constexpr Ground kPorch = {-5.5f, 1.0f};
// Leaving the shop puts the keeper two units out of the doorway and walks
// him on, four or six units more: he stands some way south of the path.
constexpr Ground kOutOfTheShop = {-5.5f, 9.0f};

// The shop's buttons in the 640 by 480 window, by the overlay's mapping
// x = 25.75 c + 0.7, y = 25.77 r + 29.2: the page buttons "<" and ">"
// (rows 6.5 to 8.5, columns 1 to 3.5 and 20.5 to 23), "Buy" and "Leave"
// (rows 13.1 to 14.9, columns 6.5 to 11.5 and 12.5 to 17.5) and the
// confirmation's "Yes" (rows 10 to 12, columns 7.5 to 11.5).
constexpr int kMore1X = 58;
constexpr int kMore2X = 561;
constexpr int kPageY = 222;
constexpr int kBuyX = 232;
constexpr int kLeaveX = 387;
constexpr int kBuyY = 390;
constexpr float kBuyTop = 13.1f;
constexpr float kBuyBottom = 14.9f;
constexpr int kYesX = 245;
constexpr int kYesY = 312;
constexpr float kYesTop = 10.0f;
constexpr float kYesBottom = 12.0f;
// The item's name, centred on row 10.
constexpr int kNameTop = 272;
constexpr int kNameBottom = 302;
// The hearts display's heart with its number, in the top right corner.
constexpr int kHeartLeft = 538;
constexpr int kHeartTop = 34;
constexpr int kHeartRight = 600;
constexpr int kHeartBottom = 74;

// The tutorial box, told by its blue above the row of the shop's "Buy"
// and "Leave" (and the HUD's buttons in the zoo), which are blue too.
bool IsBoxUp(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 10, kBoxRight - 20, 360, IsBoxBlue) > 8000;
}

// The box's letters above that row.
int UpperTextPixels(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, kBoxLeft + 20, kBoxTop + 4, kTextRight, 360, IsLetter);
}

// Beside the item in the middle, which turns all the time, the row of
// items and the page buttons (rows 4.5 to 9.3): still once the row has
// scrolled.
bool IsRowAtRest(const SmokeDisplay::Picture& a, const SmokeDisplay::Picture& b)
{
    return ChangedIn(a, b, 0, 145, 220, 270) == 0 && ChangedIn(a, b, 420, 145, 640, 270) == 0;
}

// A picture gone almost black: the zoo fading out.
bool IsDark(const SmokeDisplay::Picture& picture)
{
    if (picture.rgb.empty())
        return false;
    double sum = 0;
    for (unsigned char c : picture.rgb)
        sum += c;
    return sum / double(picture.rgb.size()) < 30;
}

// A HUD button's blue face on the HUD's row.
bool IsHudBlue(int r, int g, int b)
{
    return b > 100 && b > r + 60 && b > g + 30;
}

int HudPixels(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, 140, 395, 500, 425, IsHudBlue);
}

// The white of the hearts display's number, pixel by pixel.
std::vector<bool> HeartDigits(const SmokeDisplay::Picture& picture)
{
    std::vector<bool> digits;
    for (int y = kHeartTop; y < kHeartBottom && y < picture.height; ++y) {
        for (int x = kHeartLeft; x < kHeartRight && x < picture.width; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            digits.push_back(IsWhite(p[0], p[1], p[2]));
        }
    }
    return digits;
}

// The value of the progress file after its version: the hearts are its
// fourth, after the player's number and two flags.
int SavedHearts(const fs::path& progress)
{
    std::istringstream text(ReadWhole(progress));
    std::vector<std::string> values;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.rfind("//", 0) != 0)
            values.push_back(line);
    }
    return values.size() > 4 ? std::atoi(values[4].c_str()) : -1;
}

class SmokeShop : public Smoke {
protected:
    // A returning player's save: the first zoo with its tasks done (so that
    // only the greeting waits at the start, not the first zoo's notes), and
    // progress with the hearts given and every hint but the shop's welcome
    // spent, that too unless asked for.
    void WriteSave(int hearts, bool isWelcomeSpent)
    {
        std::string zoo = ReadWhole(fs::path(BuildDir()) / "gen/levels/level0.tovu2");
        ASSERT_GT(zoo.size(), 1000u);
        const std::string waiting = "// task state\n47\n";
        int tasks = 0;
        for (size_t at = zoo.find(waiting); at != std::string::npos; at = zoo.find(waiting, at), ++tasks)
            zoo.replace(at, waiting.size(), "// task state\n45\n");
        ASSERT_EQ(tasks, 3);
        WriteWhole(m_folder.SaveDir() / "name1.tovu2", zoo);
        std::string flags;
        for (int hint = 0; hint < 100; ++hint)
            flags += hint < 14 && (hint != 12 || isWelcomeSpent) ? "1\n" : "0\n";
        std::string stats;
        for (int i = 0; i < 100; ++i)
            stats += "0\n";
        WriteWhole(m_folder.SaveDir() / "name1-prog.txt", "// File version\n1\n\n0\n0\n0\n" + std::to_string(hearts) +
                                                               "\n0.000000\n-1\n0\n0\n" + flags +
                                                               "// Pic info\n-1\n0\n" + stats);
    }

    // The game started on that save and the zoo entered, the keeper at
    // rest at his start place.
    void EnterSavedZoo()
    {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(EnterZoo(""));
        ASSERT_TRUE(Contains(m_game->Output(), "name1.tovu2")) << m_game->Output();
        // The greeting of a returning player.
        ASSERT_TRUE(CloseTutorial(2)) << m_game->Output();
        WaitForSettledKeeper(m_display, *m_game, m_window);
    }

    // From the start place by the eggs north to the path, clear of the
    // eggs (a click on one is no walk), along it to the front of the shop,
    // and into its doorway.
    bool WalkFromTheStartIntoTheShop(const std::string& pictureName)
    {
        WalkTo({5, 5.5f}, 1.0f);
        return !HasFatalFailure() && WalkIntoTheShop(pictureName);
    }

    // How many objects of the type the saved zoo holds.
    int SavedCount(const std::string& type) const
    {
        const std::string zoo = ReadWhole(m_folder.SaveDir() / "name1.tovu2");
        const std::string line = "\n" + type + "\n";
        int count = 0;
        for (size_t at = zoo.find(line); at != std::string::npos; at = zoo.find(line, at + 1))
            ++count;
        return count;
    }

    // Quits as a player does, by closing the window; the hearts the
    // progress file then holds.
    int QuitForHearts()
    {
        m_display.SendClose(m_window);
        EXPECT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
        EXPECT_EQ(0, m_game->Status()) << m_game->Output();
        ExpectNoSanitizerReport(m_game->Output());
        return SavedHearts(m_folder.SaveDir() / "name1-prog.txt");
    }

    void Picture(const std::string& name, const SmokeDisplay::Picture& picture)
    {
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + name, picture));
    }
    SmokeDisplay::Picture Picture(const std::string& name)
    {
        SmokeDisplay::Picture picture = m_display.Capture(m_window);
        Picture(name, picture);
        return picture;
    }

    // Where the keeper stands, from a click on the ground under his feet,
    // which the settled camera shows in the same place wherever he is (the
    // ground under the mouse is read before he is drawn): he walks nowhere.
    // Where the shop's exit walks him, or where a walk stopped short, is
    // known only so.
    void LocateKeeper()
    {
        int x = 0;
        int y = 0;
        PixelOf(m_keeper, m_keeper, x, y);
        float found[3] = {};
        if (!ClickForGroundPoint(*m_game, m_window, x, y, found)) {
            Picture("shop-locate-refused.png");
            FAIL() << "no ground point for the click at " << x << ", " << y << "\n" << m_game->Output();
        }
        WaitForSettledKeeper(m_display, *m_game, m_window);
        m_keeper = {found[0], found[2]};
    }

    // Clicks on the ground, each at most 4.5 units on from where the keeper
    // stands, until he stands within the distance of the target; where he
    // stands then (the ground point of the last click). The view's model
    // is rough: each click is aimed off by what the last one missed by.
    void WalkTo(const Ground& target, float within)
    {
        LocateKeeper();
        if (HasFatalFailure())
            return;
        Ground miss;
        for (int step = 0; step < 10; ++step) {
            // Still on the way after four clicks: one of them may have
            // stopped him short of its point.
            if (step >= 4) {
                LocateKeeper();
                if (HasFatalFailure())
                    return;
            }
            const float dx = target.x - m_keeper.x;
            const float dz = target.z - m_keeper.z;
            const float distance = std::hypot(dx, dz);
            if (distance < within)
                return;
            const float scale = distance > 4.5f ? 4.5f / distance : 1;
            const Ground aim = {m_keeper.x + dx * scale, m_keeper.z + dz * scale};
            int x = 0;
            int y = 0;
            PixelOf(m_keeper, {aim.x - miss.x, aim.z - miss.z}, x, y);
            float found[3] = {};
            if (!ClickForGroundPoint(*m_game, m_window, x, y, found)) {
                Picture("shop-walk-refused.png");
                FAIL() << "no walk to the click at " << x << ", " << y << "\n" << m_game->Output();
            }
            WaitForSettledKeeper(m_display, *m_game, m_window);
            miss = {found[0] - aim.x + miss.x, found[2] - aim.z + miss.z};
            m_keeper = {found[0], found[2]};
        }
        FAIL() << "the keeper did not reach " << target.x << ", " << target.z;
    }

    // From in front of the shop into its doorway, clicking on the porch
    // until the zoo fades out and the shop shows; false when it does not
    // after three clicks. The picture of the doorway before the first
    // click is kept under the name.
    bool WalkIntoTheShop(const std::string& pictureName)
    {
        WalkTo(kFrontOfTheShop, 0.8f);
        if (HasFatalFailure())
            return false;
        Picture(pictureName, WaitForSettledKeeper(m_display, *m_game, m_window));
        Ground miss;
        for (int attempt = 0; attempt < 3; ++attempt) {
            int x = 0;
            int y = 0;
            PixelOf(m_keeper, {kPorch.x - miss.x, kPorch.z - miss.z}, x, y);
            float found[3] = {};
            if (!ClickForGroundPoint(*m_game, m_window, x, y, found))
                return false;
            bool isDark = false;
            for (double end = Now() + 15; Now() < end && m_game->IsRunning();) {
                const SmokeDisplay::Picture picture = m_display.Capture(m_window);
                if (IsDark(picture)) {
                    isDark = true;
                } else if (isDark) {
                    // The fade is over: the shop draws.
                    m_keeper = kOutOfTheShop;
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // Stopped short by the wall beside the doorway: click again,
            // aimed off by what the click missed by.
            WaitForSettledKeeper(m_display, *m_game, m_window);
            miss = {found[0] - kPorch.x + miss.x, found[2] - kPorch.z + miss.z};
            m_keeper = {found[0], found[2]};
        }
        return false;
    }

    // Waits for the tutorial box and turns its pages with its close button,
    // each once its text has stood still, until it is gone; false when it
    // is still there after pages + 2 clicks (or never came). What the
    // window showed when it would not close is kept under the name.
    bool CloseBox(int pages, const std::string& name)
    {
        bool isUp = false;
        for (double end = Now() + 20; Now() < end && !isUp && m_game->IsRunning();) {
            isUp = IsBoxUp(m_display.Capture(m_window));
            if (!isUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!isUp) {
            Picture(name);
            return false;
        }
        for (int click = 0; click < pages + 2 && m_game->IsRunning(); ++click) {
            int last = -1;
            for (double end = Now() + 20; Now() < end;) {
                const SmokeDisplay::Picture picture = m_display.Capture(m_window);
                if (!IsBoxUp(picture))
                    break;
                const int text = UpperTextPixels(picture);
                if (IsSameText(text, last))
                    break;
                last = text;
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
            }
            Click(kCloseX, kCloseY);
            // Gone, or opening again from its middle with the next message:
            // a moment later tells.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            if (!IsBoxUp(m_display.Capture(m_window))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (!IsBoxUp(m_display.Capture(m_window)))
                    return true;
            }
        }
        Picture(name);
        return false;
    }

    // The mouse taken off the buttons, to the middle of the window.
    void MouseAway()
    {
        Shell("xdotool mousemove --window " + std::to_string(m_window) + " 320 160 >/dev/null 2>&1");
        WaitForFrames(2);
    }

    // A page button pressed, and the second the row takes to scroll to the
    // next item, which a press meanwhile does not shorten: the shop takes
    // the next press only once the row stands still. The item's name
    // changes.
    void Page(int x, const std::string& pictureName)
    {
        const SmokeDisplay::Picture before = m_display.Capture(m_window);
        Click(x, kPageY);
        MouseAway();
        SmokeDisplay::Picture after = WaitForFrames(3);
        for (double end = Now() + 15; Now() < end && m_game->IsRunning();) {
            const SmokeDisplay::Picture next = WaitForFrames(3);
            const bool isAtRest = !IsSamePicture(after, next) && IsRowAtRest(after, next);
            after = next;
            if (isAtRest)
                break;
        }
        Picture(pictureName, after);
        EXPECT_GT(ChangedIn(before, after, 100, kNameTop, 540, kNameBottom), 200) << pictureName;
    }

    // The box up and its text whole: its letters as many in two pictures
    // 0.7 s apart. The last picture after the time.
    SmokeDisplay::Picture WaitForWholeBox()
    {
        SmokeDisplay::Picture picture;
        int last = -1;
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            picture = WaitForFrames(2);
            const int text = IsBoxUp(picture) ? UpperTextPixels(picture) : -1;
            if (IsSameText(text, last))
                break;
            last = text;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        return picture;
    }

    // The HUD and the hearts display done changing: the HUD's buttons as
    // large and the hearts' number the same in two pictures, neither dark,
    // half a second apart (a heart is counted in a tenth of a second). The
    // last picture after the time.
    SmokeDisplay::Picture WaitForHudAtRest()
    {
        SmokeDisplay::Picture picture = WaitForFrames(2);
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const SmokeDisplay::Picture later = WaitForFrames(2);
            const bool isAtRest = !IsSamePicture(picture, later) && !IsDark(picture) && !IsDark(later) &&
                                  HeartDigits(later) == HeartDigits(picture) &&
                                  std::abs(HudPixels(later) - HudPixels(picture)) <= 20;
            picture = later;
            if (isAtRest)
                break;
        }
        return picture;
    }

    Ground m_keeper = {5, 10};
};

// The doorway opens the shop with its welcome; the page buttons move
// along the row ("shop-page-*.png"), and "Buy" and "Yes" buy the rock shown
// after two steps right and one back: the keeper is back in the zoo with
// "Nice!", carrying it (the HUD offers to drop it), and the hearts display
// counts the 12 hearts down to 7, which the quit saves.
TEST_F(SmokeShop, TheDoorwayOpensTheShopWhereTheRowIsPagedAndARockBought)
{
    ASSERT_NO_FATAL_FAILURE(WriteSave(12, false));
    ASSERT_NO_FATAL_FAILURE(EnterSavedZoo());
    Picture("shop-zoo-start.png");
    ASSERT_TRUE(WalkFromTheStartIntoTheShop("shop-front.png")) << m_game->Output();

    // The shop's welcome, three pages; then the shop with its buttons.
    ASSERT_TRUE(CloseBox(3, "shop-welcome-left.png")) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kBuyX, kBuyTop, kBuyBottom)) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kLeaveX, kBuyTop, kBuyBottom));
    MouseAway();
    const std::vector<bool> twelve = HeartDigits(Picture("shop-opened.png"));

    Page(kMore2X, "shop-page-2.png");
    Page(kMore2X, "shop-page-3.png");
    Page(kMore1X, "shop-page-2-again.png");

    Click(kBuyX, kBuyY);
    ASSERT_TRUE(WaitForButton(kYesX, kYesTop, kYesBottom)) << m_game->Output();
    MouseAway();
    Picture("shop-buy-question.png");
    Click(kYesX, kYesY);
    ASSERT_TRUE(WaitForNoButton(kYesX, kYesTop, kYesBottom, 20));
    ASSERT_TRUE(CloseBox(2, "shop-nice-left.png")) << m_game->Output();
    const SmokeDisplay::Picture bought = WaitForHudAtRest();
    Picture("shop-bought.png", bought);
    EXPECT_GT(HudPixels(bought), 3000) << "no HUD button for what he carries";
    EXPECT_NE(HeartDigits(bought), twelve);
    EXPECT_EQ(QuitForHearts(), 7);
    // The saved zoo has the bought rock beside the one it had.
    EXPECT_EQ(SavedCount("pet-rock"), 2);
}

// Bought, the crate (5 hearts) is carried out of the shop; walked in again
// with it, the keeper is offered its price (the box, then the question),
// and "Yes" sells it: back in the zoo with "Thanks!", his hands empty, and
// the hearts display counts up again: 12 - 5 + 1 hearts saved.
TEST_F(SmokeShop, WhatTheKeeperCarriesIntoTheShopIsSoldOnYes)
{
    ASSERT_NO_FATAL_FAILURE(WriteSave(12, true));
    ASSERT_NO_FATAL_FAILURE(EnterSavedZoo());
    ASSERT_TRUE(WalkFromTheStartIntoTheShop("shop-front-to-buy.png")) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kBuyX, kBuyTop, kBuyBottom)) << m_game->Output();
    Click(kBuyX, kBuyY);
    ASSERT_TRUE(WaitForButton(kYesX, kYesTop, kYesBottom)) << m_game->Output();
    Click(kYesX, kYesY);
    ASSERT_TRUE(WaitForNoButton(kYesX, kYesTop, kYesBottom, 20));
    ASSERT_TRUE(CloseBox(2, "shop-nice-then-left.png")) << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);

    ASSERT_TRUE(WalkIntoTheShop("shop-front-carrying.png")) << m_game->Output();
    Picture("shop-sell-offer.png", WaitForWholeBox());
    ASSERT_TRUE(CloseBox(2, "shop-sell-offer-left.png")) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kYesX, kYesTop, kYesBottom)) << m_game->Output();
    MouseAway();
    const std::vector<bool> seven = HeartDigits(Picture("shop-sell-question.png"));
    Click(kYesX, kYesY);
    ASSERT_TRUE(WaitForNoButton(kYesX, kYesTop, kYesBottom, 20));
    ASSERT_TRUE(CloseBox(2, "shop-thanks-left.png")) << m_game->Output();
    const SmokeDisplay::Picture sold = WaitForHudAtRest();
    Picture("shop-sold.png", sold);
    EXPECT_LT(HudPixels(sold), 1000) << "he still carries something";
    EXPECT_NE(HeartDigits(sold), seven);
    EXPECT_EQ(QuitForHearts(), 8);
    // The saved zoo has the crates and the stone it had, and no more.
    EXPECT_EQ(SavedCount("pet-block"), 3);
}

// "Leave" takes the keeper back to the zoo, walking him out of the
// doorway; nothing is spent.
TEST_F(SmokeShop, LeaveTakesTheKeeperBackOutOfTheDoorway)
{
    ASSERT_NO_FATAL_FAILURE(WriteSave(12, true));
    ASSERT_NO_FATAL_FAILURE(EnterSavedZoo());
    ASSERT_TRUE(WalkFromTheStartIntoTheShop("shop-front-to-leave.png")) << m_game->Output();
    ASSERT_TRUE(WaitForButton(kLeaveX, kBuyTop, kBuyBottom)) << m_game->Output();
    MouseAway();
    Picture("shop-before-leaving.png");
    Click(kLeaveX, kBuyY);
    ASSERT_TRUE(WaitForNoButton(kLeaveX, kBuyTop, kBuyBottom, 20));
    // Out of the doorway and down to the path, where the settled camera
    // shows him in the window's middle with the shop front behind him.
    const SmokeDisplay::Picture left = WaitForSettledKeeper(m_display, *m_game, m_window);
    Picture("shop-left.png", left);
    EXPECT_FALSE(IsBoxUp(left));
    const KeeperSpot keeper = FindKeeper(left);
    EXPECT_GT(keeper.count, 20);
    EXPECT_NEAR(keeper.x, 320, 60);
    EXPECT_EQ(QuitForHearts(), 12);
}

}
