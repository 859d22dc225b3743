// The running zoo in the real program: the ground and the point under the
// mouse, the tutorial box's welcome, the keeper standing still under the
// arrow keys, walking to a click and staying where he is on a click on the
// sky, the sky by day and by night, the picture's shape in a window of
// another shape, and a saved zoo cut short kept aside (the HUD's buttons are
// in SmokeHudTest.cpp).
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

// The zoo camera settles 8 above and 11.5 behind the keeper, who has fallen
// onto the middle of the zoo, looking at a point 1 above his feet: the
// middle of the window shows him, the textured grass fills the view round
// him, and the point under the mouse in the middle of the window is the
// path behind him (the ground is read before he is drawn). The screenshot
// stays in the build folder as "pet-main.png" beside the test program.
TEST_F(Smoke, RunningZooShowsTheGroundAndFindsThePointUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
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
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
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
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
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
// turns pale blue; and how many are green before all else: the grass, which
// no sky has, by day or under the night's tint.
struct SkyBand {
    float r = 0, g = 0, b = 0;
    int bright = 0;
    int green = 0;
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
            band.green += p[1] > p[0] + 10 && p[1] > p[2] + 10 ? 1 : 0;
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

// The zoo camera at rest once it has turned down from the sky, told by the
// picture alone: the night's tint takes the keeper's khaki out of the
// colours FindKeeper knows. First a tenth of the top quarter unlike the
// sky's (lower down, the tutorial box opens over the sky in the zoo's
// first frames, a sixth of the picture), then two half seconds in a row in
// each of which under one part in a hundred of it changed (at rest only
// the floaters' sparks do, some four in a thousand). Answers the last
// picture, after a minute and a half at most.
SmokeDisplay::Picture WaitForViewAtRest(SmokeDisplay& display, RunningGame& game, unsigned long window,
                                        const SmokeDisplay::Picture& sky)
{
    SmokeDisplay::Picture picture;
    SmokeDisplay::Picture last;
    bool hasTurned = false;
    int stillHalves = 0;
    for (double end = Now() + 90; Now() < end && game.IsRunning();) {
        picture = display.Capture(window);
        const int quarter = (kPictureBottom - kPictureTop) / 4;
        hasTurned = hasTurned ||
                    ChangedIn(sky, picture, 0, kPictureTop, picture.width, kPictureTop + quarter) > picture.width * quarter / 10;
        stillHalves = hasTurned && ChangedShare(last, picture) < 0.01 ? stillHalves + 1 : 0;
        if (stillHalves == 2)
            break;
        last = picture;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return picture;
}

// At the start of play the zoo camera looks up into the sky for two
// seconds, then down at the keeper. The sky follows the time of day, here
// fixed through TOVU_SKY_TIME: at noon the day box (blue, paler towards
// the horizon, with clouds), at half past eleven at night the night box
// (dark blue with stars). The pictures stay beside the test program as
// "sky-day.png" and "sky-night.png", those of the keeper after them as
// "sky-day-later.png" and "sky-night-later.png".
TEST_F(Smoke, RunningZooShowsTheSkyAtTheStartOfPlayByDayAndByNight)
{
    const struct { const char* time; const char* shot; const char* later; bool isDay; } kTimes[] = {
        {"12:00", "sky-day.png", "sky-day-later.png", true},
        {"23:30", "sky-night.png", "sky-night-later.png", false},
    };
    for (const auto& t : kTimes) {
        SCOPED_TRACE(t.time);
        ASSERT_NO_FATAL_FAILURE(StartGame({std::string("TOVU_SKY_TIME=") + t.time}));
        // The first run plays the new zoo and saves it at the end; the
        // second plays the saved one.
        ASSERT_NO_FATAL_FAILURE(EnterZoo(""));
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
                            << band.bright << " bright, " << band.green << " green";
        const SmokeDisplay::Picture settled = t.isDay ? WaitForSettledKeeper(m_display, *m_game, m_window)
                                                      : WaitForViewAtRest(m_display, *m_game, m_window, sky);
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + t.later, settled));
        const SkyBand later = TopBand(settled);
        // Then it looks down at the keeper: the grass reaches the top of the
        // picture (about half of it by day, 26,000 of its 68,000 pixels by
        // night, where the sky has only the HUD's 660 green ones).
        EXPECT_GT(later.green, 10000) << later.r << " " << later.g << " " << later.b;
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
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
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

// The pale blue of the day's sky (some 140, 191, 242), which the grass,
// the paths and the keeper never have, nor the deeper blue of the menu
// button (some 80, 126, 190 at its lightest).
bool IsSkyBlue(int r, int g, int b)
{
    return r > 115 && r < 170 && g > 170 && g < 215 && b > 225;
}

// Beyond the zoo's edge the resting camera shows the sky over the grass. A
// click on it meets no ground of the room: the keeper stays where he
// stands (once, the point under the mouse there was the far plane's,
// hundreds of units away, and he set off for it), and no point is printed.
// The screenshots stay beside the test program as "sky-to-click.png" and
// "sky-clicked.png".
TEST_F(Smoke, RunningZooKeeperStaysWhereHeIsOnAClickOnTheSkyBeyondTheZoosEdge)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({"TOVU_SKY_TIME=12:00"}));
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    ASSERT_TRUE(CloseTutorial(8)) << m_game->Output();
    const SmokeDisplay::Picture settled = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/sky-to-click.png", settled));
    const KeeperSpot before = FindKeeper(settled);
    ASSERT_GT(before.count, 20) << "no keeper in the picture";
    // Where the sky shows, a pixel whose neighbours two either way show it
    // too: at the top right corner beyond the brick wall, in the picture
    // below the window's bar.
    auto isSkyAt = [&](int x, int y) {
        const unsigned char* p = &settled.rgb[(static_cast<size_t>(y) * settled.width + x) * 3];
        return IsSkyBlue(p[0], p[1], p[2]);
    };
    int skyX = -1;
    int skyY = -1;
    for (int y = 30; y < 200 && skyX < 0; ++y) {
        for (int x = 2; x < settled.width - 2 && skyX < 0; ++x) {
            bool isSky = true;
            for (int dy = -2; dy <= 2 && isSky; ++dy)
                for (int dx = -2; dx <= 2 && isSky; ++dx)
                    isSky = isSkyAt(x + dx, y + dy);
            if (isSky) {
                skyX = x;
                skyY = y;
            }
        }
    }
    ASSERT_GE(skyX, 0) << "no sky in the picture";

    const std::string output = m_game->Output();
    EXPECT_EQ(0, Shell("xdotool mousemove --window " + std::to_string(m_window) + " " + std::to_string(skyX) + " " +
                       std::to_string(skyY) + " click 1 >/dev/null 2>&1"));
    // He is watched for a while: a walk the click set off would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const SmokeDisplay::Picture after = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/sky-clicked.png", after));
    const KeeperSpot still = FindKeeper(after);
    EXPECT_NEAR(still.x, before.x, 3);
    EXPECT_NEAR(still.y, before.y, 3);
    // The scenery round him has not moved under the camera either.
    EXPECT_LT(ChangedIn(settled, after, 0, 200, 640, 420), 640 * 220 / 20);
    EXPECT_FALSE(Contains(m_game->Output().substr(output.size()), "Mouse on the ground at"))
        << m_game->Output().substr(output.size());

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
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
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
        // The window takes its new size at once, the game's picture in it
        // once the game has drawn at that size: the bars black, the zoo
        // filling the rest.
        auto isNotBlack = [](int r, int g, int b) { return r + g + b > 0; };
        const int inside = (shape.right - shape.left) * (shape.bottom - shape.top);
        auto isDrawnToShape = [&](const SmokeDisplay::Picture& p) {
            return CountPixels(p, 0, 0, shape.width, shape.height, isNotBlack) ==
                       CountPixels(p, shape.left, shape.top, shape.right, shape.bottom, isNotBlack) &&
                   CountPixels(p, shape.left, shape.top, shape.right, shape.bottom, isNotBlack) > inside * 99 / 100;
        };
        for (double end = Now() + 20; Now() < end && m_game->IsRunning() && !isDrawnToShape(picture);)
            picture = WaitForFrames(2);
        picture = WaitForSettledKeeper(m_display, *m_game, m_window);
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + shape.shot, picture));
        // The bars: nothing drawn there.
        EXPECT_EQ(CountPixels(picture, 0, 0, shape.left, shape.height, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, shape.right, 0, shape.width, shape.height, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, 0, 0, shape.width, shape.top, isNotBlack), 0);
        EXPECT_EQ(CountPixels(picture, 0, shape.bottom, shape.width, shape.height, isNotBlack), 0);
        // The zoo fills the picture to its edges.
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

// A saved zoo cut short: the player does not face a dark screen. The start
// says the zoo could not be loaded and names the file it is kept as (the
// screenshot "pet-load-failed-kept.png" shows it); the OK goes back to the
// title, and the same player's next start, chosen from the roster, is a new
// zoo, which the quit saves beside the kept one.
TEST_F(Smoke, AZooCutShortIsKeptAsideAndTheNextStartIsANewZoo)
{
    const std::string shipped = ReadWhole(fs::path(BuildDir()) / "gen/levels/level0.tovu2");
    ASSERT_GT(shipped.size(), 1000u);
    const std::string cut = shipped.substr(0, shipped.size() / 2);
    WriteWhole(m_folder.SaveDir() / "name1.tovu2", cut);
    WriteWhole(m_folder.SaveDir() / "name1-prog.txt", NewPlayerProgress());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    ChoosePlayer("name1");
    ASSERT_TRUE(m_game->WaitForOutput("Failed to load level.\n", 60)) << m_game->Output();
    // The save is kept aside just after the failure is told, and the log
    // line follows the printed one.
    ASSERT_TRUE(m_game->WaitForOutput(" that could not be read is kept as ", 60)) << m_game->Output();
    for (const double end = Now() + 10; Now() < end;) {
        if (Contains(ReadWhole(m_folder.SaveDir() / "errors.txt"), " that could not be read is kept as "))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(Contains(m_game->Output(), "Playing ")) << m_game->Output();
    EXPECT_EQ(cut, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    EXPECT_EQ(NewPlayerProgress(), ReadWhole(m_folder.SaveDir() / "name1-kept-1-prog.txt"));
    EXPECT_FALSE(fs::exists(m_folder.SaveDir() / "name1.tovu2"));
    // The save and progress messages reach the log too.
    const std::string log = ReadWhole(m_folder.SaveDir() / "errors.txt");
    EXPECT_TRUE(Contains(log, ": Failed to load level.\n")) << log;
    EXPECT_TRUE(Contains(log, ": The save of name1 that could not be read is kept as ")) << log;

    // The screen's lines on the kept zoo stand below its words, rows 6.4 to
    // 9.4 (y 194 to 272), in white letters.
    auto lineLetters = [](const SmokeDisplay::Picture& p) { return CountPixels(p, 100, 194, 540, 272, IsWhite); };
    SmokeDisplay::Picture failed = m_display.Capture(m_window);
    for (double end = Now() + 20; Now() < end && m_game->IsRunning() && lineLetters(failed) <= 300;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        failed = m_display.Capture(m_window);
    }
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/pet-load-failed-kept.png", failed));
    ASSERT_EQ(failed.width, 640);
    EXPECT_GT(lineLetters(failed), 300);

    ASSERT_TRUE(WaitForButton(kLoadFailedOkX, 10.6f, 12.2f));
    Click(kLoadFailedOkX, kLoadFailedOkY);
    ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
    EXPECT_EQ(RosterNames(m_folder.SaveDir()), std::vector<std::string>{"name1"});
    ChoosePlayer("name1");
    ASSERT_TRUE(m_game->WaitForOutput("Playing level0.tovu2.\n", 60)) << m_game->Output();
    // The quit comes once the zoo plays: its first frames open the box.
    SmokeDisplay::Picture zoo = WaitForFrames(2);
    for (double end = Now() + 30; Now() < end && m_game->IsRunning() && !IsBoxShown(zoo);)
        zoo = WaitForFrames(2);

    m_display.SendClose(m_window);
    ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
    EXPECT_EQ(0, m_game->Status()) << m_game->Output();
    // The new zoo saved whole, and the kept one as it was.
    const std::string saved = ReadWhole(m_folder.SaveDir() / "name1.tovu2");
    EXPECT_EQ(0u, saved.rfind("// File version\n11\n\n", 0)) << saved.substr(0, 64);
    EXPECT_GE(saved.size(), shipped.size());
    EXPECT_EQ(cut, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    ExpectNoSanitizerReport(m_game->Output());
}

// A saved zoo whose progress file is damaged: a new zoo starts, the old
// zoo and progress are kept aside, and the tutorial box says so (the
// screenshot "pet-main-zoo-kept.png" shows it); the quit saves the new zoo
// and leaves the kept one.
TEST_F(Smoke, ADamagedProgressFileStartsANewZooAndSaysWhereTheOldOneIs)
{
    const std::string shipped = ReadWhole(fs::path(BuildDir()) / "gen/levels/level0.tovu2");
    ASSERT_GT(shipped.size(), 1000u);
    WriteWhole(m_folder.SaveDir() / "name1.tovu2", shipped);
    const std::string damaged = "// File version\n1\n\n0\n0\n0\n12\nnot a time\n";
    WriteWhole(m_folder.SaveDir() / "name1-prog.txt", damaged);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    const std::string output = m_game->Output();
    EXPECT_TRUE(Contains(output, "Expected to load game progress but failed.\n")) << output;
    EXPECT_EQ(shipped, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    EXPECT_EQ(damaged, ReadWhole(m_folder.SaveDir() / "name1-kept-1-prog.txt"));
    const std::string log = ReadWhole(m_folder.SaveDir() / "errors.txt");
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
    // The new zoo as played for a few seconds: whole (its first tasks have
    // brought the camera and the organ, two records more than shipped, the
    // organ's last), and the kept one as it was.
    const std::string saved = ReadWhole(m_folder.SaveDir() / "name1.tovu2");
    EXPECT_GT(saved.size(), shipped.size());
    EXPECT_EQ(0u, saved.rfind("// File version\n11\n\n38\nadd_room\n", 0)) << saved.substr(0, 64);
    const std::string organEnd = "// Collision volume\norgan-coll.leaf\nend\n";
    ASSERT_GT(saved.size(), organEnd.size());
    EXPECT_EQ(organEnd, saved.substr(saved.size() - organEnd.size()));
    EXPECT_EQ(shipped, ReadWhole(m_folder.SaveDir() / "name1-kept-1.tovu2"));
    ExpectNoSanitizerReport(m_game->Output());
}
