// The camera and the organ in the real program, played as a player plays
// them: a new zoo's last task brings both into the meadow, the zoo's second
// room; the keeper walks there by clicks on the ground, through the
// gateway at the east end of the path. Walking into the camera makes it his
// to use: its keys look through it and take a picture of the zoo, its HUD
// buttons pick it up, use it, take a picture behind the shutter and end.
// Walking into the organ lets the keyboard play it, and its "play" button
// slides its keys in for the mouse.
#include "SmokeSupport.h"
#include "SmokeDisplay.h"
#include "SmokePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::array<double, 3> MeanColour(const SmokeDisplay::Picture& picture, int left, int top, int right, int bottom)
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

// The organ's white keys: ivory, brighter than the sky's blue allows.
bool IsKeyWhite(int r, int g, int b)
{
    return r > 215 && g > 210 && b > 190 && std::abs(r - b) < 40;
}

// The day sky's blue: the first-person view looks ahead, over the zoo's
// walls, where the zoo camera behind the keeper looks down at the ground.
bool IsSkyBlue(int r, int g, int b)
{
    return b > 180 && b > r + 30 && b > g + 10;
}

// Whether the window's top rows show the sky, as the first-person view does.
bool IsLookingAhead(const SmokeDisplay::Picture& picture)
{
    return CountPixels(picture, 0, 40, 640, 150, IsSkyBlue) > 30000;
}

// A HUD button's blue face.
bool IsHudBlue(int r, int g, int b)
{
    return b > 100 && b > r + 60 && b > g + 30;
}

// The HUD's buttons stand on rows 14 to 15.5 (y 390 to 428): one alone at
// columns 9 to 16, two side by side at 5.5 to 12.5 and 12.5 to 19.5.
constexpr int kHudY = 409;
constexpr int kHudAloneX = 322;
constexpr int kHudLeftX = 232;
constexpr int kHudRightX = 413;

class SmokeArtefacts : public Smoke {
protected:
    void SetUp() override
    {
        Smoke::SetUp();
        // The organ's sound font beside the data, as the build puts it.
        m_folder.CopyFromBuild({"pinkullo.sf2"});
    }

    std::string Id() const { return std::to_string(m_window); }

    // The mouse moved over the window's pixel and left there while frames
    // are drawn (the overlay finds what is under it as it draws), then a
    // click.
    void ClickAt(int x, int y)
    {
        EXPECT_EQ(0, Shell("xdotool mousemove --window " + Id() + " " + std::to_string(x) + " " +
                           std::to_string(y) + " >/dev/null 2>&1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_EQ(0, Shell("xdotool click 1 >/dev/null 2>&1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // A HUD button clicked once its row shows the buttons standing still;
    // then the mouse moves off the bar, where the next buttons fly in (the
    // zoo takes a click on the ground for one on a button the mouse was
    // last drawn over).
    void ClickHud(int x, int buttons)
    {
        WaitForHudAtRest(buttons * 3000);
        ClickAt(x, kHudY);
        EXPECT_EQ(0, Shell("xdotool mousemove --window " + Id() + " 320 200 >/dev/null 2>&1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    void Key(const std::string& key)
    {
        EXPECT_EQ(0, Shell("xdotool windowfocus " + Id() + " >/dev/null 2>&1"));
        EXPECT_EQ(0, Shell("xdotool key " + key + " >/dev/null 2>&1"));
    }

    // Clicks on the ground, each at most 3 units on from where the keeper
    // stands, until he stands within the distance of the target; where he
    // stands then (the ground point of the last click). The view's model
    // is rough: each click is aimed off by what the last one missed by.
    void WalkTo(Ground& keeper, const Ground& target, float within)
    {
        Ground miss;
        std::string clicks;
        for (int step = 0; step < 10; ++step) {
            const float dx = target.x - keeper.x;
            const float dz = target.z - keeper.z;
            const float distance = std::hypot(dx, dz);
            if (distance < within)
                return;
            const float scale = distance > 3 ? 3 / distance : 1;
            const Ground aim = {keeper.x + dx * scale, keeper.z + dz * scale};
            int x = 0;
            int y = 0;
            PixelOf(keeper, {aim.x - miss.x, aim.z - miss.z}, x, y);
            float found[3] = {};
            if (!ClickForGroundPoint(*m_game, m_window, x, y, found)) {
                EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/artefacts-walk-refused.png",
                                     m_display.Capture(m_window)));
                FAIL() << "no walk to the click at " << x << ", " << y << "; clicks:" << clicks;
            }
            WaitForSettledKeeper(m_display, *m_game, m_window);
            miss = {found[0] - aim.x + miss.x, found[2] - aim.z + miss.z};
            keeper = {found[0], found[2]};
            clicks += " (" + std::to_string(x) + ", " + std::to_string(y) + ") for " + std::to_string(aim.x) + ", " +
                      std::to_string(aim.z) + " found " + std::to_string(found[0]) + ", " + std::to_string(found[2]) +
                      ";";
        }
        FAIL() << "the keeper did not reach " << target.x << ", " << target.z << "; clicks:" << clicks;
    }

    // From the start place (5, 10) to the portal in the east gateway (16,
    // 5), which takes him into the meadow at (-12, 5).
    void WalkIntoTheMeadow(Ground& keeper)
    {
        keeper = {5, 10};
        WaitForSettledKeeper(m_display, *m_game, m_window);
        ASSERT_NO_FATAL_FAILURE(WalkTo(keeper, {11, 5}, 1.0f));
        // The portal takes him as he walks into it, before WalkTo has seen
        // him settle: here the camera has come to rest behind him in the
        // meadow.
        ASSERT_NO_FATAL_FAILURE(WalkTo(keeper, {15.8f, 5}, 0.8f));
        WaitForSettledKeeper(m_display, *m_game, m_window);
        keeper = {-12, 5};
    }

    // Walks up to the object at the ground point and into it, clicking on
    // it until he touches it: the box opens with the hint the touch brings
    // (hasHint), or the HUD shows the object's two buttons. The picture is
    // kept in the build folder under the name.
    void WalkInto(Ground& keeper, const Ground& object, bool hasHint, const std::string& pictureName)
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo(keeper, {object.x, object.z + 2}, 1.0f));
        SmokeDisplay::Picture picture;
        bool isTouched = false;
        for (int attempt = 0; attempt < 3 && !isTouched; ++attempt) {
            int x = 0;
            int y = 0;
            PixelOf(keeper, object, x, y);
            float found[3] = {};
            ASSERT_TRUE(ClickForGroundPoint(*m_game, m_window, x, y, found)) << m_game->Output();
            // In the meadow: a click of room 0 would have found its east wall.
            EXPECT_NEAR(found[0], object.x, 1.5f);
            EXPECT_NEAR(found[2], object.z, 1.5f);
            for (double end = Now() + 15; Now() < end && !isTouched && m_game->IsRunning();) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                picture = m_display.Capture(m_window);
                // Two buttons, where one is some 5000 pixels.
                isTouched = hasHint ? IsBoxUp(picture) : CountPixels(picture, 140, 395, 500, 425, IsHudBlue) > 8000;
            }
            keeper = {found[0], found[2]};
        }
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + pictureName, picture));
        ASSERT_TRUE(isTouched) << "the keeper did not touch the object at " << object.x << ", " << object.z;
    }

    // Waits until the picture holds the test's pixels in the rectangle at
    // least count times; the last picture.
    SmokeDisplay::Picture WaitFor(int left, int top, int right, int bottom, bool (*test)(int, int, int), int count,
                                  double seconds = 20)
    {
        SmokeDisplay::Picture picture;
        for (double end = Now() + seconds; Now() < end && m_game->IsRunning();) {
            picture = m_display.Capture(m_window);
            if (CountPixels(picture, left, top, right, bottom, test) >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return picture;
    }

    // Waits until the HUD's buttons stand still: as many of their blue
    // pixels as given along their row, and the blue from row 13 down in
    // the same bounds in two pictures a few frames apart, each drawn after
    // the last. At most 20 s.
    void WaitForHudAtRest(int count)
    {
        SmokeDisplay::Picture lastPicture;
        int last[4] = {-1, -1, -1, -1};
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            SmokeDisplay::Picture picture = WaitForFrames(3);
            if (IsSamePicture(picture, lastPicture))
                continue;
            int bounds[4] = {-1, -1, -1, -1};
            const bool isShown = CountPixels(picture, 140, 395, 500, 425, IsHudBlue) >= count &&
                                 FindBounds(picture, 0, 364, 640, 480, IsHudBlue, bounds);
            if (isShown && std::equal(bounds, bounds + 4, last))
                return;
            std::copy(bounds, bounds + 4, last);
            lastPicture = std::move(picture);
        }
    }

    // The picture once the view stands still: under one part in a hundred
    // of it changed (the floaters' sparks) between two pictures a few
    // frames apart, each drawn after the last (so after whatever was sent
    // before). The last picture after 20 s.
    SmokeDisplay::Picture WaitForStillView()
    {
        SmokeDisplay::Picture last = WaitForFrames(2);
        for (double end = Now() + 20; Now() < end && m_game->IsRunning();) {
            SmokeDisplay::Picture picture = WaitForFrames(3);
            if (!IsSamePicture(last, picture) && ChangedShare(last, picture) < 0.01)
                return picture;
            last = std::move(picture);
        }
        return last;
    }

    // CloseTutorial, keeping what the window showed when it did not close
    // in the build folder under the name. On a busy machine a page may be
    // taken for whole while it still types itself in, and a click then only
    // shows the rest of it: the bound is twice the pages.
    bool CloseNotes(int pages, const std::string& name)
    {
        if (CloseTutorial(pages))
            return true;
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + name, m_display.Capture(m_window)));
        return false;
    }

    // The tutorial box over the zoo, told by its blue above the HUD's row:
    // two HUD buttons side by side reach up into the box's place.
    static bool IsBoxUp(const SmokeDisplay::Picture& picture)
    {
        return CountPixels(picture, kBoxLeft + 20, kBoxTop + 10, kBoxRight - 20, 386, IsBoxBlue) > 5000;
    }

    // Waits for a hint of one page to open in the box and closes it with
    // the box's button once the page has typed itself in; false when no
    // box opened or it did not close. What the window showed is kept under
    // the name.
    bool CloseHint(const std::string& name)
    {
        bool isUp = false;
        for (double end = Now() + 20; Now() < end && !isUp && m_game->IsRunning();) {
            isUp = IsBoxUp(m_display.Capture(m_window));
            if (!isUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        const bool wasUp = isUp;
        for (int click = 0; isUp && click < 4; ++click) {
            isUp = WaitForWholePage(IsBoxUp);
            if (!isUp)
                break;
            ClickAt(kCloseX, kCloseY);
            // Judged by a picture the game drew after it took the click: on
            // a loaded machine the window may show the box for a while after
            // the click closed it, and another click would land on the zoo
            // and walk the keeper off.
            isUp = IsBoxUp(WaitForFrames(2));
        }
        EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/" + name, m_display.Capture(m_window)));
        return wasUp && !isUp;
    }

    void Quit()
    {
        m_display.SendClose(m_window);
        ASSERT_TRUE(m_game->WaitForExit(60)) << m_game->Output();
        EXPECT_EQ(0, m_game->Status()) << m_game->Output();
        ExpectNoSanitizerReport(m_game->Output());
    }
};

// The camera's 'z', once the keeper has found it: the first press looks
// through it (ahead from the keeper's head, the sky over the walls), the second
// writes "name1-img-0.png" in the save folder. It is the 640 by 480 window
// halved to 320 by 240, upright, in the colours a screenshot of the window
// shows: each 40 by 40 cell of the window has the mean colour of its 20 by
// 20 cell of the picture, within what the zoo's sparks change between the
// two. 'x' looks up from the camera again; the quit lists the picture in the
// progress file. "zoo-picture.png" and "zoo-picture-window.png" stay in the
// build folder.
TEST_F(SmokeArtefacts, RunningZooWritesAPictureOfItselfOnTheCameraKey)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    ASSERT_TRUE(CloseNotes(16, "camera-key-welcome-left.png")) << m_game->Output();
    Ground keeper;
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheMeadow(keeper));
    ASSERT_NO_FATAL_FAILURE(WalkInto(keeper, {-8, 2}, true, "camera-found.png"));
    // The find's note.
    ASSERT_TRUE(CloseHint("camera-key-hint.png")) << m_game->Output();
    const SmokeDisplay::Picture thirdPerson = WaitForSettledKeeper(m_display, *m_game, m_window);
    EXPECT_FALSE(IsLookingAhead(thirdPerson));
    const fs::path path = m_folder.SaveDir() / "name1-img-0.png";
    EXPECT_FALSE(fs::exists(path));

    Key("z");
    const SmokeDisplay::Picture before = WaitForStillView();
    ASSERT_EQ(before.width, 640);
    EXPECT_TRUE(IsLookingAhead(before)) << "no first-person view";
    EXPECT_FALSE(fs::exists(path));

    Key("z");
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

    Key("x");
    WaitForStillView();
    EXPECT_FALSE(IsLookingAhead(WaitForSettledKeeper(m_display, *m_game, m_window)));
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_TRUE(Contains(ReadWhole(m_folder.SaveDir() / "name1-prog.txt"), "name1-img-0.png"));
}

// The camera through the HUD: "pick up camera", then "use" (a note on
// looking round, the first-person view with "take picture" and "done"),
// "take picture" (the picture in the save folder), "done" (the view from
// behind the keeper again), "drop". Then the organ, a few steps
// away: three keys of the keyboard play it, its "play" slides the keys in
// at rows 3 to 8, three clicks on them play it without walking the keeper,
// and its OK button slides them out. "organ-keys.png" stays in the build
// folder.
TEST_F(SmokeArtefacts, RunningZooCameraIsUsedThroughTheHudAndTheOrganPlayed)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(EnterZoo());
    ASSERT_TRUE(CloseNotes(16, "camera-hud-welcome-left.png")) << m_game->Output();
    Ground keeper;
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheMeadow(keeper));
    ASSERT_NO_FATAL_FAILURE(WalkInto(keeper, {-8, 2}, true, "camera-found-hud.png"));
    ASSERT_TRUE(CloseHint("camera-hud-hint.png")) << m_game->Output();
    WaitForSettledKeeper(m_display, *m_game, m_window);

    const fs::path path = m_folder.SaveDir() / "name1-img-0.png";
    ClickHud(kHudAloneX, 1);      // pick up camera
    ClickHud(kHudRightX, 2);      // use
    ASSERT_TRUE(CloseHint("camera-hud-use-hint.png")) << m_game->Output();
    EXPECT_TRUE(IsLookingAhead(WaitForStillView())) << "no first-person view";
    EXPECT_FALSE(fs::exists(path));
    ClickHud(kHudLeftX, 2);       // take picture
    for (double end = Now() + 30; Now() < end && m_game->IsRunning() && !fs::exists(path);)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(path)) << m_game->Output();
    EXPECT_EQ(ReadPng(path.string()).width, 320);
    ClickHud(kHudRightX, 2);      // done
    WaitForStillView();
    EXPECT_FALSE(IsLookingAhead(WaitForSettledKeeper(m_display, *m_game, m_window)));
    // Carrying the camera he would not take the organ's buttons.
    ClickHud(kHudLeftX, 2);       // drop

    // The organ stands at (-3, 9).
    ASSERT_NO_FATAL_FAILURE(WalkInto(keeper, {-3, 9}, false, "organ-found.png"));
    WaitForSettledKeeper(m_display, *m_game, m_window);
    for (const char* note : {"z", "x", "c"}) {
        Key(note);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // "play", beside "pick up organ".
    ClickHud(kHudRightX, 2);
    const SmokeDisplay::Picture keys = WaitFor(110, 110, 500, 230, IsKeyWhite, 20000);
    EXPECT_TRUE(WritePng(BuildDir() + "/tests/smoke/organ-keys.png", keys));
    ASSERT_GE(CountPixels(keys, 110, 110, 500, 230, IsKeyWhite), 20000) << "no keyboard";
    // The lower ends of the white keys 0, 2 and 4 (C, E and G) on row 7.
    const std::string before = m_game->Output();
    for (int key : {0, 2, 4})
        ClickAt(int(25.75f * (4 + 1.1f * key + 0.55f) + 0.7f), int(25.77f * 7 + 29.2f));
    EXPECT_FALSE(Contains(m_game->Output().substr(before.size()), "Mouse on the ground"))
        << "a click on the keys walked the keeper";
    // The OK button under the keys, at rows 8.5 to 9.7, columns 10.2 to
    // 13.2.
    ClickAt(302, 263);
    EXPECT_LT(CountPixels(WaitForStillView(), 110, 110, 500, 230, IsKeyWhite), 2000);
    ASSERT_NO_FATAL_FAILURE(Quit());
}

}
