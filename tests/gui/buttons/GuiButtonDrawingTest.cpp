#include "gui/buttons/GuiButton.h"
#include "gui/buttons/GuiTextButton.h"

#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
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
