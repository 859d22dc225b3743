// The running zoo's HUD in the real program: the shake-tree button of a
// keeper standing by a hanging apple, and the eggs' button whose click picks
// the egg up.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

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

// Waits until the HUD's button stands still with a caption of a width the
// test holds: the same face from row 13 down in two pictures, each drawn a
// few frames after the last (nextPicture answers them), its white letters
// in the second spanning such a width. The last picture, after 20 s at
// most or once the game draws no more.
template <class NextPicture, class IsCaptionWidth>
SmokeDisplay::Picture WaitForStillButton(NextPicture nextPicture, IsCaptionWidth isCaptionWidth)
{
    SmokeDisplay::Picture last = nextPicture();
    int lastFace[4] = {-1, -1, -1, -1};
    FindBounds(last, 0, 364, 640, 480, IsFaceBlue, lastFace);
    for (double end = Now() + 20; Now() < end;) {
        SmokeDisplay::Picture picture = nextPicture();
        if (picture.rgb == last.rgb)
            break;
        int face[4] = {-1, -1, -1, -1};
        int caption[4] = {};
        const bool isFound = FindBounds(picture, 0, 364, 640, 480, IsFaceBlue, face);
        if (isFound && std::equal(face, face + 4, lastFace) &&
            FindBounds(picture, face[0], face[1], face[2], face[3], IsWhite, caption) &&
            isCaptionWidth(caption[2] - caption[0]))
            return picture;
        std::copy(face, face + 4, lastFace);
        last = std::move(picture);
    }
    return last;
}

// The keeper starts 0.4 units south of the west apple of the tree at
// (-14, 0) (our settings' start place moved there): the apple hangs at
// (-12.5, 1, 0) beside his shoulder. Once the notes of the start are
// closed, the HUD's one button, "shake tree", stands at rows 14 to 15.5,
// columns 9 to 16; the action key shakes the tree, the apple falls and the
// button offers to pick it up, a longer caption. The screenshots stay
// beside the test program as "tree-shake-button.png" and
// "tree-shaken.png".
TEST_F(Smoke, RunningZooKeeperStandingByAHangingAppleIsOfferedToShakeTheTree)
{
    {
        std::ofstream config(m_folder.Root() / "game.cfg", std::ios::app);
        config << "player-init-x -12.5\nplayer-init-z 0.4\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    // The welcome, the note on building and the hints of what he finds at
    // hand come one after another; each is closed as it shows.
    SmokeDisplay::Picture offered;
    int face[4] = {};
    int lastFace[4] = {-1, -1, -1, -1};
    bool isFaceStill = false;
    for (double end = Now() + 120; Now() < end && !isFaceStill && m_game->IsRunning();) {
        offered = m_display.Capture(m_window);
        if (IsBoxShown(offered)) {
            CloseTutorial(1);
            continue;
        }
        isFaceStill = FindBounds(offered, 0, 364, 640, 480, IsFaceBlue, face) && std::equal(face, face + 4, lastFace);
        std::copy(face, face + 4, lastFace);
        if (!isFaceStill)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/tree-shake-button.png", offered));
    ASSERT_TRUE(isFaceStill) << "no button by the apple";
    EXPECT_NEAR(face[0], 232, 4);
    EXPECT_NEAR(face[2], 412, 4);
    int shake[4];
    ASSERT_TRUE(FindBounds(offered, face[0], face[1], face[2], face[3], IsWhite, shake));

    EXPECT_EQ(0, Shell("xdotool key --window " + std::to_string(m_window) + " space >/dev/null 2>&1"));
    const SmokeDisplay::Picture shaken = WaitForStillButton(
        [this] { return WaitForFrames(3); }, [&](int width) { return width > shake[2] - shake[0] + 10; });
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/tree-shaken.png", shaken));
    int pickUp[4];
    ASSERT_TRUE(FindBounds(shaken, 0, 364, 640, 480, IsFaceBlue, face));
    ASSERT_TRUE(FindBounds(shaken, face[0], face[1], face[2], face[3], IsWhite, pickUp));
    EXPECT_GT(pickUp[2] - pickUp[0], shake[2] - shake[0] + 10)
        << "caption " << shake[0] << " to " << shake[2] << ", then " << pickUp[0] << " to " << pickUp[2];

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    ExpectNoSanitizerReport(m_game->Output());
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
// at hand its hint shows first, the HUD hidden meanwhile; clicks on the box
// over the button's place close the hint and press nothing under it; then
// the HUD's one button, "pick up egg", flies in and stands at rows
// 14 to 15.5, columns 9 to 16 of the overlay (x 232 to 412, y 390 to 428).
// A click 2 pixels inside the drawn top edge of the button that the window
// shows presses it: the egg leaves its place on the grass beside the keeper
// and rides 2 above him, over his hat, while he stays where he is (the
// click does not reach the ground), and the button's caption turns to the
// shorter "hatch". A
// click 3 pixels above the new button's top edge misses it: it reaches the
// ground, and the egg stays carried. The screenshots stay beside the test
// program as "hud-egg-hint.png", "hud-egg-at-hand.png", "hud-egg-carried.png"
// and "hud-egg-missed.png".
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
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    // Nothing is at hand yet: the key turns the pages and, should the last
    // one close the box by itself first, does nothing else.
    ASSERT_TRUE(CloseTutorialWithKey(8)) << m_game->Output();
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
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/hud-egg-hint.png", hint));
    // The hint is closed by clicks on the box where the button stands under
    // it: they close the box and press nothing else, so the egg stays on the
    // grass (below).
    ASSERT_TRUE(CloseTutorial(4, (kFaceLeft + kFaceRight) / 2, (kFaceTop + kBoxBottom) / 2)) << m_game->Output();
    // The mouse leaves the button's place: hovered, the button is drawn a
    // little larger than at rest.
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + std::to_string(m_window) + " 320 100 >/dev/null 2>&1"));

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
    WaitForFrames(2);
    EXPECT_EQ(0, Shell("xdotool click 1 >/dev/null 2>&1"));
    SmokeDisplay::Picture carried;
    for (double end = Now() + 30; Now() < end && m_game->IsRunning();) {
        carried = m_display.Capture(m_window);
        if (eggOverHisHat(carried) > 80)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The new caption has flown in too.
    carried = WaitForStillButton([this] { return WaitForFrames(3); },
                                 [&](int width) { return width + 20 < caption[2] - caption[0]; });
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/hud-egg-carried.png", carried));
    EXPECT_GT(eggOverHisHat(carried), 80);
    EXPECT_LT(eggOnTheGrass(carried), 30);
    // He stands where he stood: the camera follows him, so a walk would
    // move the scenery; the house and the trees behind him stay put. (His
    // own spot shifts with his carrying pose and the egg's cream over his
    // head, so it tells little: turned side-on as he lifts the egg, its
    // middle has been seen 32 pixels left of where he stood.)
    const KeeperSpot still = FindKeeper(carried);
    EXPECT_NEAR(still.x, keeper.x, 45);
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
    const SmokeDisplay::Picture resting =
        WaitForStillButton([this] { return WaitForFrames(3); }, [](int) { return true; });
    const int restingTop = DrawnTopEdge(resting, middle, kHudAreaTop);
    EXPECT_NEAR(restingTop, kFaceTop, 1);
    const std::string beforeMiss = m_game->Output();
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + id + " " + std::to_string(middle) + " " +
                       std::to_string(restingTop - 3) + " >/dev/null 2>&1"));
    WaitForFrames(2);
    EXPECT_EQ(0, Shell("xdotool click 1 >/dev/null 2>&1"));
    float ground[3] = {};
    bool isGroundClicked = false;
    for (double end = Now() + 30; Now() < end && !isGroundClicked && m_game->IsRunning();) {
        isGroundClicked = LastMousePoint(m_game->Output().substr(beforeMiss.size()), ground);
        if (!isGroundClicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(isGroundClicked) << m_game->Output().substr(beforeMiss.size());
    // A press of the button would let the egg go: he is watched carrying
    // it for a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const SmokeDisplay::Picture missed = WaitForFrames(2);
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

