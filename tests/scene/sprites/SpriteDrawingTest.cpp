#include "scene/sprites/Sprite.h"
#include "scene/sprites/TexturedQuad.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovu {
namespace {

// Drawing for real: a hidden window 960 by 640 (aspect 1.5) with the game's
// projection, cleared to blue, and an opaque red picture to draw with.
class SpriteDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        m_engine->PushColour(1, 1, 1, 1);
        m_files.Write("red.bmp", SolidBmp(4, 4, {0, 0, 255}));
    }
    void TearDown() override
    {
        SingleTextureServer::ReleaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    void ReadFrame()
    {
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // Whether the pixel under an overlay point (z = -5) is red; x and y are
    // overlay units.
    bool IsRedAt(float x, float y) const
    {
        const float halfHeight = 5.0f * std::tan(22.5f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * 1.5f;
        const int px = int(std::floor((x / halfWidth + 1.0f) * 0.5f * kWidth));
        const int py = int(std::floor((y / halfHeight + 1.0f) * 0.5f * kHeight));
        const unsigned char* p = &m_pixels[(size_t(py) * kWidth + size_t(px)) * 3];
        return p[0] > 240 && p[1] < 16 && p[2] < 16;
    }

    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    SceneFiles m_files;
    std::vector<unsigned char> m_pixels;
};

TEST_F(SpriteDrawing, QuadFillsItsCellsAndNothingElse)
{
    TexturedQuad quad;
    ASSERT_TRUE(quad.Load("red.bmp", ""));
    // Row 1, columns 0 to 4: x from -3.1 to -2.1, y from 1.55 to 1.8.
    quad.Draw(1, 0, 2, 4);
    ReadFrame();
    EXPECT_TRUE(IsRedAt(-2.6f, 1.675f));
    EXPECT_TRUE(IsRedAt(-3.08f, 1.57f));
    EXPECT_TRUE(IsRedAt(-2.12f, 1.78f));
    EXPECT_FALSE(IsRedAt(-2.6f, 1.82f));
    EXPECT_FALSE(IsRedAt(-2.6f, 1.53f));
    EXPECT_FALSE(IsRedAt(-2.08f, 1.675f));
}

TEST_F(SpriteDrawing, SpriteIsASquareAboutItsCentreTurnedByItsRotation)
{
    Texture* red = Singleton<SingleTextureServer>::Instance()->Get("red.bmp", "");
    ASSERT_NE(red, nullptr);
    red->CreateBinding(0);
    // Two cells square at column 12, row 8: centre (-0.1, 0.05), sides 0.5.
    Sprite sprite;
    sprite.SetTexture(red);
    sprite.SetSize(2, 2);
    sprite.SetPos(12, 8);
    sprite.Draw();
    ReadFrame();
    EXPECT_TRUE(IsRedAt(-0.1f, 0.05f));
    EXPECT_TRUE(IsRedAt(-0.1f + 0.22f, 0.05f + 0.22f));
    EXPECT_FALSE(IsRedAt(-0.1f + 0.28f, 0.05f));
    EXPECT_FALSE(IsRedAt(-0.1f, 0.05f - 0.28f));

    // Turned by 45 degrees its corners point along the axes, 0.354 out.
    m_context.StartDrawing();
    sprite.SetRotation(45);
    sprite.Draw();
    ReadFrame();
    EXPECT_TRUE(IsRedAt(-0.1f + 0.32f, 0.05f));
    EXPECT_TRUE(IsRedAt(-0.1f, 0.05f - 0.32f));
    EXPECT_FALSE(IsRedAt(-0.1f + 0.22f, 0.05f + 0.22f));
}

}
}
