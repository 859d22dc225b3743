#include "scene/shadows/BasicShadow.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "tests/support/ShadowTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Shadows drawn for real: a hidden square window with the game's 45-degree
// perspective, the camera 10 above the origin looking straight down (x to
// the right, -z up the screen), and a white floor from (-3, 0, -3) to
// (3, 0, 3) lit by nothing but its own colour. The shadow maximum height is 4.
class ShadowDrawing : public testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_files.SetMaxHeight("4");
        m_context.StartDrawing();
        TovuGL::LookAt(0, 10, 0, 0, 0, 0, 0, 0, -1);
    }
    void TearDown() override
    {
        ForgetShadowTextures();
        SingleTextureServer::ReleaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    // A plain black shadow texture, wholly opaque.
    void InitBlackShadow() const
    {
        m_files.WriteShadowTexture(8);
        ASSERT_TRUE(BasicShadow::Init());
    }
    void DrawFloor() const
    {
        const auto vert = [](float x, float z) { return TovuGL::Vert(x, 0, z, 0, 0, 0, 1, 0); };
        TovuGL::SetColour(1, 1, 1, 1);
        TovuGL::UseTexture(0);
        TovuGL::SetTextureMode(0);
        TovuGL::DrawTriList({TovuGL::Tri(vert(-3, -3), vert(-3, 3), vert(3, 3)),
                             TovuGL::Tri(vert(-3, -3), vert(3, 3), vert(3, -3))});
    }
    // Draws the floor and the shadow of a caster at (x, y, z), then reads
    // the frame.
    void DrawScene(float x, float y, float z, float size)
    {
        DrawFloor();
        m_shadow.Draw(x, y, z, size, m_floor);
        m_pixels.assign(size_t(kSize) * kSize * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kSize, kSize);
    }
    // The brightness (mean of red, green and blue) of the pixel showing the
    // floor point (x, 0, z).
    int At(float x, float z) const
    {
        const float half = 10.0f * std::tan(22.5f * 3.14159265f / 180.0f);
        const int px = int(std::floor((x / half + 1.0f) * 0.5f * kSize));
        const int py = int(std::floor((-z / half + 1.0f) * 0.5f * kSize));
        const unsigned char* p = &m_pixels[(size_t(py) * kSize + size_t(px)) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }

    TestGLContext m_context{kSize, kSize};
    ShadowFiles m_files;
    HeightWallSet m_floor = FlatFloor(-3, 3, -3, 3);
    BasicShadow m_shadow;
    std::vector<unsigned char> m_pixels;
};

TEST_F(ShadowDrawing, TheFloorAloneIsWhite)
{
    DrawScene(0, 10, 0, 2);
    EXPECT_TRUE(m_shadow.GetPolygons().empty());
    for (float x : {-2.8f, 0.0f, 2.8f})
        EXPECT_GE(At(x, x), 250) << x;
}

TEST_F(ShadowDrawing, ACasterOnTheFloorCastsTheFullSquareInBlack)
{
    InitBlackShadow();
    DrawScene(0, 0, 0, 2);
    EXPECT_LE(At(0, 0), 5);
    EXPECT_LE(At(1.8f, -1.8f), 5);
    EXPECT_LE(At(-1.8f, 1.8f), 5);
    EXPECT_GE(At(2.2f, 0), 250);
    EXPECT_GE(At(2.8f, 2.8f), 250);
}

TEST_F(ShadowDrawing, HalfwayToTheMaximumHeightHalfTheSizeAtHalfStrength)
{
    InitBlackShadow();
    // 2 up of 4: a square of half side 1, black at alpha 0.5 over white.
    DrawScene(0, 2, 0, 2);
    EXPECT_NEAR(At(0, 0), 128, 6);
    EXPECT_NEAR(At(0.8f, 0.8f), 128, 6);
    EXPECT_LT(At(0, 0), At(2.8f, 2.8f));
    EXPECT_GE(At(1.5f, 0), 250);
    EXPECT_GE(At(2.8f, 2.8f), 250);
}

TEST_F(ShadowDrawing, AboveTheMaximumHeightNothingDarkens)
{
    InitBlackShadow();
    DrawScene(0, 4.5f, 0, 2);
    EXPECT_TRUE(m_shadow.GetPolygons().empty());
    for (float x : {-1.0f, 0.0f, 0.5f, 2.8f})
        EXPECT_GE(At(x, x), 250) << x;
}

TEST_F(ShadowDrawing, TheDemoShadowIsASoftRoundBlot)
{
    const char* build = std::getenv("TOVU_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    File::SetRoot(std::string(build) + "/", "/");
    ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    m_files.Engine()->SetConfigValue("shadow", "shadow.bmp");
    m_files.Engine()->SetConfigValue("shadow_alpha", "shadow_a.bmp");
    const bool loaded = BasicShadow::Init();
    // An archive that does not open puts File back on plain files.
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    ASSERT_TRUE(loaded);
    DrawScene(0, 0, 0, 2);
    // Dark in the middle, fading out towards the rim of the circle inscribed
    // in the square: half way out along an axis still dark, at 0.8 of the
    // way lighter, at the corners of the square not there at all.
    const int centre = At(0, 0);
    EXPECT_LE(centre, 60);
    EXPECT_LE(At(1, 0), 60);
    const int axis = At(1.6f, 0);
    EXPECT_GT(axis, centre + 60);
    EXPECT_LT(axis, 235);
    EXPECT_GE(At(1.6f, 1.6f), 245);
    EXPECT_GE(At(-1.9f, -1.9f), 245);
    EXPECT_GE(At(2.5f, 0), 250);
}

}
}
