#include "gui/buttons/GuiButton.h"
#include "gui/buttons/GuiTextButton.h"

#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "scene/sprites/TexturedQuad.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

struct Pixel {
    int r, g, b;
};

// Drawing for real in a hidden window of 640 by 480, cleared to blue.
class GuiButtonDrawing : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        m_engine->PushColour(1, 1, 1, 1);
        m_files.Write("red.bmp", SolidBmp(4, 4, {0, 0, 255}));
    }
    void TearDown() override
    {
        // While the GL context is there: the fonts let go of their glyph
        // sheets, then the textures go.
        GetLoadStepHooks().releaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
        GuiTest::TearDown();
    }

    // A fresh frame with the button rendered once or twice (the second time
    // knowing that the mouse is over it).
    void DrawFrame(GuiElement& element, int renders = 1)
    {
        for (int i = 0; i < renders; ++i) {
            m_context.StartDrawing();
            element.Render();
        }
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // The pixel under a point of the overlay given in text cells, as
    // textured quads place them: column c at x = 0.25 c - 3.1, row r at
    // y = 2.05 - 0.25 r, at depth -5 under the 45-degree view.
    Pixel At(float row, float column) const
    {
        const float halfHeight = 5.0f * std::tan(22.5f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * kWidth / kHeight;
        const float x = 0.25f * column - 3.1f;
        const float y = 2.05f - 0.25f * row;
        const int px = int(std::floor((x / halfWidth + 1.0f) * 0.5f * kWidth));
        const int py = int(std::floor((y / halfHeight + 1.0f) * 0.5f * kHeight));
        const unsigned char* p = &m_pixels[(size_t(py) * kWidth + size_t(px)) * 3];
        return {p[0], p[1], p[2]};
    }
    static bool IsBackground(const Pixel& p) { return p.r < 16 && p.g < 16 && p.b > 240; }
    static bool IsRed(const Pixel& p) { return p.r > 240 && p.g < 16 && p.b < 16; }

    TestGLContext m_context{kWidth, kHeight};
    std::vector<unsigned char> m_pixels;
};

TEST_F(GuiButtonDrawing, HoveredButtonGrowsAndDisabledButtonIsFaded)
{
    // 12 by 1 at row 6, column 6: hovered it grows 1.2 columns each way.
    SharedPtr<GuiButton> button(new GuiButton);
    ASSERT_TRUE(LoadRecord(*button, "1\nred.bmp\n0\n12\n1\n6\n6\n"));
    DrawFrame(*button);
    EXPECT_TRUE(IsRed(At(6.5f, 12)));
    EXPECT_TRUE(IsRed(At(6.5f, 6.3f)));
    EXPECT_TRUE(IsBackground(At(6.5f, 5.4f)));
    EXPECT_TRUE(IsBackground(At(6.5f, 18.6f)));
    EXPECT_TRUE(IsBackground(At(5.5f, 12)));

    // The mouse over its middle in the hit test's cells.
    MoveMouse(300, 200);
    DrawFrame(*button, 2);
    ASSERT_TRUE(button->IsMouseOver());
    EXPECT_TRUE(IsRed(At(6.5f, 5.4f)));
    EXPECT_TRUE(IsRed(At(6.5f, 18.6f)));
    EXPECT_TRUE(IsBackground(At(6.5f, 4.4f)));

    // Disabled: drawn at 0.4 alpha over the blue, and no longer over (the
    // first faded frame still knew it was).
    button->SetEnabled(false);
    DrawFrame(*button, 2);
    const Pixel faded = At(6.5f, 12);
    EXPECT_NEAR(faded.r, 102, 6);
    EXPECT_NEAR(faded.g, 0, 6);
    EXPECT_NEAR(faded.b, 153, 6);
    EXPECT_TRUE(IsBackground(At(6.5f, 5.4f)));
}

TEST_F(GuiButtonDrawing, DemoButtonFaceIsARoundedShadedSlab)
{
    const std::string build = DemoBuildDir();
    ASSERT_FALSE(build.empty());
    ScopedFileRoot root(build + "/gen/data/");
    SharedPtr<GuiButton> button(new GuiButton);
    // 8 by 2 at row 6, column 8, as the game's buttons use it.
    ASSERT_TRUE(LoadRecord(*button, "1\ngui-button-3.bmp\n1\ngui-button-1.bmp\n8\n2\n8\n6\n"));
    DrawFrame(*button);
    // Its corners are cut away; its edges and its face are drawn.
    for (const auto& corner : {std::make_pair(6.03f, 8.03f), std::make_pair(6.03f, 15.97f),
                               std::make_pair(7.97f, 8.03f), std::make_pair(7.97f, 15.97f)}) {
        SCOPED_TRACE(testing::Message() << corner.first << ", " << corner.second);
        EXPECT_TRUE(IsBackground(At(corner.first, corner.second)));
    }
    for (const auto& inside : {std::make_pair(7.0f, 8.15f), std::make_pair(7.0f, 15.85f),
                               std::make_pair(6.1f, 12.0f), std::make_pair(7.9f, 12.0f),
                               std::make_pair(7.0f, 12.0f)}) {
        SCOPED_TRACE(testing::Message() << inside.first << ", " << inside.second);
        const Pixel p = At(inside.first, inside.second);
        EXPECT_FALSE(p.b > 200 && p.r < 60 && p.g < 60) << p.r << " " << p.g << " " << p.b;
    }
    // Lit from above: the upper face is brighter than the lower, and both
    // are dark enough for white captions.
    const Pixel upper = At(6.5f, 12);
    const Pixel lower = At(7.6f, 12);
    EXPECT_GT(upper.r + upper.g + upper.b, lower.r + lower.g + lower.b + 60);
    EXPECT_LT(upper.r + upper.g + upper.b, 3 * 200);
}

TEST_F(GuiButtonDrawing, WhiteCaptionStandsOutOnTheDemoButtonFace)
{
    const std::string build = DemoBuildDir();
    ASSERT_FALSE(build.empty());
    ScopedFileRoot root(build + "/gen/data/");
    m_engine->SetConfigValue("fonts", "fonts.txt");
    Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
    // A button as the zoo's button bar has them: 7 by 1.5, captioned in
    // the demo font at size 0.75, here at row 7, column 8.5.
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    ASSERT_TRUE(LoadRecord(*button, "1\ngui-button-3.bmp\n1\ngui-button-1.bmp\n7\n1.5\n8.5\n7\n"
                                    "Pick up\ncheri-1.0\n0.75\n"));
    DrawFrame(*button);
    // For review: the frame as a picture in the build folder.
    SavePng(kWidth, kHeight, m_pixels.data(), (build + "/gui-button-caption.png").c_str());
    int white = 0;
    int strayWhite = 0;
    for (float row = 6.0f; row < 10.0f; row += 0.02f) {
        for (float column = 7.0f; column < 17.0f; column += 0.05f) {
            const Pixel p = At(row, column);
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                const bool onButton = row > 7 && row < 8.5f && column > 8.5f && column < 15.5f;
                ++(onButton ? white : strayWhite);
            }
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_EQ(strayWhite, 0);
}

}
}

namespace Tovu {
namespace {

// A button whose hit test the test asks directly, without drawing.
class HitProbeButton : public GuiButton {
public:
    using GuiElement::IsHit;
};

// The first and last pixel of a run along a row or column; empty when none.
struct Span {
    int first = -1;
    int last = -1;
    bool IsEmpty() const { return first < 0; }
    void Add(int at)
    {
        if (first < 0)
            first = at;
        last = at;
    }
};

// Windows of three shapes drawn for real, the 3:2 picture between bars
// above and below: two red buttons, one along the bottom edge like the
// HUD's (rows 14.5 to 16, columns 0.5 to 4.5) and one in the top right
// corner (rows 0.25 to 1.25, columns 20 to 24.5), through the engine's
// viewport and the overlay's projection. Along every row and every column
// of the window the pixels a click hits are those drawn red, give or take
// one at each end. The frames stay in the build folder as
// "gui-hit-<width>x<height>.png".
class GuiButtonHitDrawn : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_files.Write("red.bmp", SolidBmp(4, 4, {0, 0, 255}));
    }
    void TearDown() override
    {
        GetLoadStepHooks().releaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
        GuiTest::TearDown();
    }
};

TEST_F(GuiButtonHitDrawn, EveryRowAndColumnHitsWhatIsDrawnInWindowsOfEachSize)
{
    const struct {
        int width, height;
        // Where the bottom button's face is drawn: its top line and its
        // first and last columns, as the picture places it.
        int bottomTop, bottomLeft, bottomRight;
    } kCases[] = {
        {640, 480, 403, 14, 116},
        {1024, 768, 644, 22, 185},
        {1280, 1024, 837, 27, 232},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        TestGLContext context(c.width, c.height);
        ASSERT_TRUE(context.IsReady());
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
        TovuGL::Init();
        m_engine->SetViewport(c.width, c.height);
        TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
        TovuGL::InitFrame(0, 0, 1);
        m_engine->PushColour(1, 1, 1, 1);
        SharedPtr<HitProbeButton> bottom(new HitProbeButton);
        SharedPtr<HitProbeButton> corner(new HitProbeButton);
        ASSERT_TRUE(LoadRecord(*bottom, "1\nred.bmp\n0\n4\n1.5\n0.5\n14.5\n"));
        ASSERT_TRUE(LoadRecord(*corner, "1\nred.bmp\n0\n4.5\n1\n20\n0.25\n"));
        // Away from the mouse, so drawn at rest.
        MoveMouse(-1, -1);
        bottom->Render();
        corner->Render();
        m_engine->PopColour();
        std::vector<unsigned char> pixels(size_t(c.width) * c.height * 3);
        TovuGL::GetScreenshot(pixels.data(), c.width, c.height);
        const std::string shot = "gui-hit-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        EXPECT_TRUE(SavePng(c.width, c.height, pixels.data(), (DemoBuildDir() + "/" + shot).c_str()));
        auto isRed = [&](int x, int y) {
            const unsigned char* p = &pixels[(size_t(c.height - 1 - y) * c.width + size_t(x)) * 3];
            return p[0] > 240 && p[1] < 16 && p[2] < 16;
        };
        // No drawing from here on: the hit test alone.
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));

        for (HitProbeButton* button : {bottom.GetPtr(), corner.GetPtr()}) {
            // The button's half of the window.
            const bool isBottom = button == bottom.GetPtr();
            const int left = isBottom ? 0 : c.width / 2;
            const int right = isBottom ? c.width / 2 : c.width;
            auto isHit = [&](int x, int y) {
                MoveMouse(x, y);
                return button->IsHit();
            };
            Span drawnRows;
            Span hitRows;
            for (int y = 0; y < c.height; ++y) {
                Span drawn;
                Span hit;
                for (int x = left; x < right; ++x) {
                    if (isRed(x, y))
                        drawn.Add(x);
                    if (isHit(x, y))
                        hit.Add(x);
                }
                if (!drawn.IsEmpty())
                    drawnRows.Add(y);
                if (!hit.IsEmpty())
                    hitRows.Add(y);
                if (drawn.IsEmpty() || hit.IsEmpty())
                    continue;
                EXPECT_NEAR(hit.first, drawn.first, 1) << "row " << y;
                EXPECT_NEAR(hit.last, drawn.last, 1) << "row " << y;
            }
            ASSERT_FALSE(drawnRows.IsEmpty());
            EXPECT_NEAR(hitRows.first, drawnRows.first, 1);
            EXPECT_NEAR(hitRows.last, drawnRows.last, 1);
            if (isBottom) {
                EXPECT_EQ(drawnRows.first, c.bottomTop);
                EXPECT_EQ(hitRows.first, c.bottomTop);
            }
            for (int x = left; x < right; ++x) {
                Span drawn;
                Span hit;
                for (int y = 0; y < c.height; ++y) {
                    if (isRed(x, y))
                        drawn.Add(y);
                    if (isHit(x, y))
                        hit.Add(y);
                }
                EXPECT_EQ(drawn.IsEmpty(), hit.IsEmpty()) << "column " << x;
                if (drawn.IsEmpty() || hit.IsEmpty())
                    continue;
                EXPECT_NEAR(hit.first, drawn.first, 1) << "column " << x;
                EXPECT_NEAR(hit.last, drawn.last, 1) << "column " << x;
                if (isBottom && x == c.bottomLeft + 1) {
                    EXPECT_EQ(hit.first, c.bottomTop);
                }
            }
        }
        EXPECT_TRUE(isRed(c.bottomLeft, c.bottomTop + 2));
        EXPECT_TRUE(isRed(c.bottomRight, c.bottomTop + 2));
        EXPECT_FALSE(isRed(c.bottomLeft - 1, c.bottomTop + 2));
        EXPECT_FALSE(isRed(c.bottomRight + 1, c.bottomTop + 2));
        EXPECT_FALSE(isRed(c.bottomLeft + 5, c.bottomTop - 1));
        bottom = nullptr;
        corner = nullptr;
        GetLoadStepHooks().releaseTextures();
    }
}

}
}
