#include "world/running/PlayerScreen.h"

#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

struct Rect {
    float y0, x0, y1, x1;
};

TEST(PlayerScreen, PixelRectangleIsTheWindowFractionsTruncated)
{
    const struct {
        int width, height;
        Rect fractions;
        const char* viewport;
    } kCases[] = {
        // Two players side by side: a strip between them stays undrawn.
        // The fractions are of the 3:2 picture, 640 by 427 above a bar of
        // 26 lines in this window.
        {640, 480, {0, 0, 1, 0.49f}, "Viewport(0,26,313,427)"},
        {640, 480, {0, 0.51f, 1, 1}, "Viewport(326,26,313,427)"},
        {640, 480, {0, 0, 1, 1}, "Viewport(0,26,640,427)"},
        {720, 480, {0, 0, 1, 0.49f}, "Viewport(0,0,352,480)"},
        {720, 480, {0, 0.51f, 1, 1}, "Viewport(367,0,352,480)"},
        // The lower half: y counts upwards from the bottom edge; the
        // picture is 800 by 533 above a bar of 33.
        {800, 600, {0, 0, 0.5f, 1}, "Viewport(0,33,800,266)"},
        {800, 600, {0.5f, 0, 1, 1}, "Viewport(0,299,800,266)"},
        // Bars beside a wide window's picture, above and below a tall one's.
        {1280, 600, {0, 0, 1, 1}, "Viewport(190,0,900,600)"},
        {600, 800, {0.5f, 0, 1, 1}, "Viewport(0,400,600,200)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.viewport);
        FreshEngine engine;
        engine->SetViewport(c.width, c.height);
        PlayerScreen screen;
        screen.SetRect(c.fractions.y0, c.fractions.x0, c.fractions.y1, c.fractions.x1);
        engine.GlCalls().clear();
        screen.SetViewport();
        EXPECT_EQ(engine.GlCalls(), std::vector<std::string>{c.viewport});
    }
}

TEST(PlayerScreen, GetRectGivesBackWhatSetRectGot)
{
    FreshEngine engine;
    engine->SetViewport(640, 480);
    PlayerScreen screen;
    screen.SetRect(0.125f, 0.51f, 0.75f, 0.49f);
    Rect rect{};
    screen.GetRect(&rect.y0, &rect.x0, &rect.y1, &rect.x1);
    EXPECT_EQ(rect.y0, 0.125f);
    EXPECT_EQ(rect.x0, 0.51f);
    EXPECT_EQ(rect.y1, 0.75f);
    EXPECT_EQ(rect.x1, 0.49f);
}

TEST(PlayerScreen, ResizeWorksThePixelsOutAgainAndKeepsTheFractions)
{
    FreshEngine engine;
    engine->SetViewport(640, 480);
    PlayerScreen screen;
    screen.SetRect(0, 0, 1, 1);
    screen.Resize(800, 600);
    engine.GlCalls().clear();
    screen.SetViewport();
    EXPECT_EQ(engine.GlCalls(), std::vector<std::string>{"Viewport(0,33,800,533)"});
    Rect rect{};
    screen.GetRect(&rect.y0, &rect.x0, &rect.y1, &rect.x1);
    EXPECT_EQ(rect.y0, 0.0f);
    EXPECT_EQ(rect.x0, 0.0f);
    EXPECT_EQ(rect.y1, 1.0f);
    EXPECT_EQ(rect.x1, 1.0f);
}

}
}
