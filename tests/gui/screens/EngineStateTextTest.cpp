/*
 * Tests the base for screens that show a line of text: the camera distance, the time-out and the
 * GL calls of its drawing. The time-out tests drive Step, Draw and Update by hand, because both of
 * the last two add to the screen's time. The drawing tests clear the recorded calls first, draw
 * once, and then read the calls or quads back in order.
 */
#include "gui/screens/EngineStateText.h"

#include "scene/solids/SolidComposite.h"
#include "world/cameras/Camera.h"
#include "tests/gui/screens/TextScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Tovu {
namespace {

// Counts its time-outs; its background is the shipped white picture.
class CountingTextScreen : public EngineStateText {
public:
    void OnTimeout() override { ++timeouts; }
    bool LoadBackground() { return m_background.Load("wh8.bmp", ""); }

    int timeouts = 0;
};

using EngineStateTextTest = TextScreenTest;

TEST_F(EngineStateTextTest, SetTextMovesTheCameraBackByTheLengthOfTheLine)
{
    CountingTextScreen screen;
    Orientation* start = screen.GetTextCamera().GetOrientation();
    // Before the first SetText the camera waits at z 8 and there is no composite yet.
    EXPECT_FLOAT_EQ(start->GetZ(), 8);
    EXPECT_FLOAT_EQ(start->GetYRot(), 180);
    EXPECT_EQ(screen.GetTextComposite(), nullptr);

    const struct {
        const char* text;
        float cameraZ;
        int letters;
    } kCases[] = {{"abcdefghij", 12, 10}, {"Bob", 5, 3}, {"", 2, 0}, {"two$lines", 11, 8}};
    // The distance is the character count plus 2: "abcdefghij" gives 10 + 2 = 12 and an empty text
    // gives 2. "two$lines" has 9 characters but 8 letters, so the "$" counts for the camera though
    // nothing is shown for it. One screen runs all the cases, so each text must replace the one
    // before.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        screen.SetText(c.text);
        const Orientation* camera = screen.GetTextCamera().GetOrientation();
        EXPECT_FLOAT_EQ(camera->GetX(), 0);
        EXPECT_FLOAT_EQ(camera->GetY(), 0);
        EXPECT_FLOAT_EQ(camera->GetZ(), c.cameraZ);
        EXPECT_FLOAT_EQ(camera->GetYRot(), 180);
        // One line, placed at z -0.5, with a letter for each character
        // that has one ("$" has none and does not split the line).
        const SolidComposite* composite = dynamic_cast<SolidComposite*>(screen.GetTextComposite());
        ASSERT_NE(composite, nullptr);
        ASSERT_EQ(composite->GetNumComponents(), 1);
        EXPECT_FLOAT_EQ(composite->GetComponent(0)->GetOrientation().GetZ(), -0.5f);
        const SolidComposite* line = dynamic_cast<SolidComposite*>(composite->GetComponent(0).GetPtr());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetNumComponents(), c.letters);
    }
}

TEST_F(EngineStateTextTest, DrawingAndUpdatingBothCountSoTheTimeOutComesInHalfItsTime)
{
    CountingTextScreen screen;
    screen.SetTimeLimit(10);
    screen.SetActive(true);
    screen.SetText("menu");
    auto frame = [&] {
        Step(0.04);
        screen.Draw();
        screen.Update();
    };
    // 4.8 seconds of frames.
    for (int i = 0; i < 120; ++i)
        frame();
    // Counted once by Draw and once by Update, 4.8 seconds become 9.6, still under the limit of
    // 10.
    EXPECT_EQ(screen.timeouts, 0);
    // Past 5 seconds, the time-out comes, then on every later frame, once
    // from the drawing and once from the update.
    for (int i = 0; i < 10; ++i)
        frame();
    // Ten more frames reach 5.2 seconds, counted as 10.4. Rounding may decide which frame first
    // passes 10, so the test asks only for some time-outs and then measures one frame from a known
    // count.
    EXPECT_GT(screen.timeouts, 0);
    const int seen = screen.timeouts;
    frame();
    EXPECT_EQ(screen.timeouts, seen + 2);

    // A new visit starts the time again.
    screen.SetActive(false);
    screen.SetActive(true);
    frame();
    // The count is back at zero, and this frame adds only 0.08, so neither call times out.
    EXPECT_EQ(screen.timeouts, seen + 2);
}

TEST_F(EngineStateTextTest, TheTextIsDrawnRaisedUnderTheScreensOwnCameraAndLight)
{
    CountingTextScreen screen;
    screen.SetText("ab");
    m_gl->ClearCalls();
    screen.Draw();
    const std::vector<std::string>& calls = GlCalls();
    ASSERT_FALSE(calls.empty());
    // The outer push and pop keep the text's transforms from reaching whatever is drawn next.
    EXPECT_EQ(calls.front(), "PushMatrix()");
    EXPECT_EQ(calls.back(), "PopMatrix()");
    // Two characters put the camera at z 2 + 2 = 4.
    EXPECT_EQ(GlCallsOf("LookAt(0,0,4,").size(), 1u);
    EXPECT_EQ(GlCallsOf("DrawLighting(").size(), 1u);
    EXPECT_EQ(GlCallsOf("Translate(0,1.2,0)").size(), 1u);
}

TEST_F(EngineStateTextTest, TheBackgroundCoversTheOverlayWithoutDepthWrites)
{
    CountingTextScreen screen;
    ASSERT_TRUE(screen.LoadBackground());
    m_gl->ClearCalls();
    screen.DrawBackground();
    // Depth writes must come back on after the quad, or later drawing would leave no depth.
    ASSERT_EQ(GlCallsOf("SetDepthMask(").size(), 2u);
    EXPECT_EQ(GlCalls().front(), "SetDepthMask(0)");
    EXPECT_EQ(GlCalls().back(), "SetDepthMask(1)");
    // Rows -3 to 19 and columns -3 to 28 of the overlay: x = 0.25 c - 3.1,
    // y = 2.05 - 0.25 r.
    ASSERT_EQ(m_gl->Quads().size(), 1u);
    // The starting values lie far outside the overlay, so the first vertex replaces them. Taking
    // extremes makes the check independent of vertex order.
    float left = 100, right = -100, top = -100, bottom = 100;
    for (const TovuGL::Vert& v : m_gl->Quads()[0].verts) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
    }
    // Column -3 gives 0.25 * -3 - 3.1 = -3.85, and row 19 gives 2.05 - 0.25 * 19 = -2.7.
    EXPECT_NEAR(left, -3.85f, 1e-5);
    EXPECT_NEAR(right, 3.9f, 1e-5);
    EXPECT_NEAR(top, 2.8f, 1e-5);
    EXPECT_NEAR(bottom, -2.7f, 1e-5);
}

TEST_F(EngineStateTextTest, CachedTextFollowsTheCharactersNotTheBuffer)
{
    CountingTextScreen screen;
    auto drawCalls = [&](const char* text) {
        m_gl->ClearCalls();
        screen.DrawCachedText(text);
        return GlCalls().size();
    };
    char buffer[16];
    std::strcpy(buffer, "ab");
    const size_t two = drawCalls(buffer);
    // The same address now holds other characters. A cache keyed by the pointer would draw "ab"
    // again, with as many calls as before.
    std::strcpy(buffer, "abcd");
    const size_t four = drawCalls(buffer);
    EXPECT_GT(four, two);
    // Another buffer with the same characters draws the same.
    const std::string copy = "abcd";
    EXPECT_EQ(drawCalls(copy.c_str()), four);
}

}
}
