#include "foundation/render/TovuGLOpenGL.h"

#include "foundation/render/Image.h"
#include "foundation/render/TovuGL.h"
#include "foundation/math/VertexBase.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/TovuGLRecorder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Rgb = std::array<int, 3>;

// Draws through the facade with the OpenGL back end on a real context. The
// width is odd on purpose: frame rows of width * 3 bytes are then not a
// multiple of four. Projection and model-view are the identity, so vertex
// positions are normalised device coordinates.
class TovuGLOpenGLDrawing : public testing::Test {
protected:
    static constexpr int kWidth = 65;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
        testing::internal::CaptureStdout();
        TovuGL::Init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        TovuGL::Viewport(0, 0, kWidth, kHeight);
        TovuGL::InitFrame(0, 0, 1);
        TovuGL::SetMatrixMode(1);
        TovuGL::SetIdentity();
        TovuGL::SetMatrixMode(0);
        TovuGL::SetColour(1, 1, 1, 1);
    }

    // The frame as GetScreenshot gives it, in a buffer of exactly its size.
    std::vector<unsigned char> Frame()
    {
        std::vector<unsigned char> rgb(kWidth * kHeight * 3);
        TovuGL::GetScreenshot(rgb.data(), kWidth, kHeight);
        return rgb;
    }

    // Pixel (x, y), y counted from the bottom row.
    static Rgb At(const std::vector<unsigned char>& rgb, int x, int y)
    {
        const unsigned char* p = &rgb[(y * kWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }

    static void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance = 3)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance)
                << "channel " << i << " of (" << actual[0] << "," << actual[1] << "," << actual[2] << ")";
    }

    // A counter-clockwise quad from (x0, y0) to (x1, y1) at depth z, facing
    // the viewer, texture coordinates from (0, 0) to (uv, uv).
    static std::array<TovuGL::Vert, 4> Quad(float x0, float y0, float x1, float y1, float z = 0, float uv = 1,
                                            float nz = 1)
    {
        return {TovuGL::Vert(x0, y0, z, 0, 0, 0, 0, nz), TovuGL::Vert(x1, y0, z, uv, 0, 0, 0, nz),
                TovuGL::Vert(x1, y1, z, uv, uv, 0, 0, nz), TovuGL::Vert(x0, y1, z, 0, uv, 0, 0, nz)};
    }

    // A 4 by 4 texture of four 2 by 2 blocks, red bottom left, green bottom
    // right, blue top left, yellow top right; rows bottom-up.
    static unsigned MakeBlockTexture()
    {
        const Rgb kBlocks[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 0}}};
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (int c : kBlocks[y / 2][x / 2])
                    pixels.push_back(static_cast<unsigned char>(c));
        unsigned id = 0;
        TovuGL::CreateTexture(&id, false, false, 4, 4, pixels.data());
        return id;
    }

    // 4 by 4, so that its rows of 12 bytes meet GL's 4-byte row alignment.
    static unsigned MakeWhiteTexture()
    {
        const std::vector<unsigned char> white(4 * 4 * 3, 255);
        unsigned id = 0;
        TovuGL::CreateTexture(&id, false, false, 4, 4, white.data());
        return id;
    }

    TestGLContext m_context{kWidth, kHeight};
};

TEST_F(TovuGLOpenGLDrawing, TexturedQuadLandsWhereAndInTheColourExpected)
{
    const unsigned id = MakeBlockTexture();
    EXPECT_NE(id, 0u);
    TovuGL::UseTexture(id);
    // The quad covers the middle half of the frame: x 16..48, y 12..36.
    const auto quad = Quad(-0.5f, -0.5f, 0.5f, 0.5f);
    TovuGL::DrawQuad(quad.data());
    const auto rgb = Frame();
    ExpectNear(At(rgb, 24, 18), {255, 0, 0});
    ExpectNear(At(rgb, 40, 18), {0, 255, 0});
    ExpectNear(At(rgb, 24, 30), {0, 0, 255});
    ExpectNear(At(rgb, 40, 30), {255, 255, 0});
    // Outside the quad the clear colour remains.
    ExpectNear(At(rgb, 10, 24), {0, 0, 255}, 0);
    ExpectNear(At(rgb, 54, 24), {0, 0, 255}, 0);
    ExpectNear(At(rgb, 32, 5), {0, 0, 255}, 0);
    ExpectNear(At(rgb, 32, 43), {0, 0, 255}, 0);
    TovuGL::DestroyTexture(&id);
}

TEST_F(TovuGLOpenGLDrawing, TexturesRepeatAndModulateTheColour)
{
    TovuGL::UseTexture(MakeBlockTexture());
    TovuGL::SetColour(0.5f, 1, 1, 1);
    // Texture coordinates up to 2 across the whole frame: each block twice.
    const auto quad = Quad(-1, -1, 1, 1, 0, 2);
    TovuGL::DrawQuad(quad.data());
    const auto rgb = Frame();
    ExpectNear(At(rgb, 8, 6), {128, 0, 0});
    ExpectNear(At(rgb, 8 + 32, 6), {128, 0, 0});
    ExpectNear(At(rgb, 8 + 32, 6 + 24), {128, 0, 0});
    ExpectNear(At(rgb, 24 + 32, 6 + 24), {0, 255, 0});
}

TEST_F(TovuGLOpenGLDrawing, AlphaTextureBlendsOverTheFrame)
{
    // Four pixels with alpha: 0 leaves the clear colour, 255 covers it.
    // Sampled at the texel centres, where filtering takes one texel alone.
    const unsigned char rgba[2 * 2 * 4] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255};
    unsigned id = 0;
    TovuGL::CreateTexture(&id, false, true, 2, 2, rgba);
    TovuGL::PushAttrib(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetAlphaBlend();
    const auto quad = Quad(-1, -1, 1, 1);
    TovuGL::DrawQuad(quad.data());
    TovuGL::PopAttrib();
    const auto rgb = Frame();
    ExpectNear(At(rgb, 16, 12), {0, 0, 255}, 8);
    ExpectNear(At(rgb, 16, 36), {255, 0, 0}, 8);
}

TEST_F(TovuGLOpenGLDrawing, TriListDrawsItsTrianglesAndAnEmptyOneNothing)
{
    TovuGL::UseTexture(MakeWhiteTexture());
    TovuGL::SetColour(0, 1, 0, 1);
    TovuGL::DrawTriList({});
    ExpectNear(At(Frame(), 32, 24), {0, 0, 255}, 0);

    const auto q = Quad(-1, -1, 0, 1);
    const std::vector<TovuGL::Tri> tris = {TovuGL::Tri(q[0], q[1], q[2]), TovuGL::Tri(q[0], q[2], q[3])};
    TovuGL::DrawTriList(tris);
    const auto rgb = Frame();
    ExpectNear(At(rgb, 10, 10), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 25, 40), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 50, 24), {0, 0, 255}, 0);
}

TEST_F(TovuGLOpenGLDrawing, LightingFollowsTheNormals)
{
    TovuGL::UseTexture(MakeWhiteTexture());
    const VertexBase black(0, 0, 0);
    const VertexBase white(1, 1, 1);
    TovuGL::DrawLighting(black, black, white, black, VertexBase(0, 0, 1));
    TovuGL::Enable(TovuGL::Lighting);
    const auto towards = Quad(-1, -1, 0, 1, 0, 1, 1);
    const auto away = Quad(0, -1, 1, 1, 0, 1, -1);
    TovuGL::DrawQuad(towards.data());
    TovuGL::DrawQuad(away.data());
    TovuGL::Disable(TovuGL::Lighting);
    const auto rgb = Frame();
    ExpectNear(At(rgb, 16, 24), {255, 255, 255});
    ExpectNear(At(rgb, 48, 24), {0, 0, 0});
}

TEST_F(TovuGLOpenGLDrawing, MouseToWorldUnprojectsThePointUnderTheMouse)
{
    TovuGL::UseTexture(MakeWhiteTexture());
    const auto quad = Quad(-1, -1, 1, 1, 0.25f);
    TovuGL::DrawQuad(quad.data());
    // Mouse y counts from the top: a quarter down is half way up in GL.
    const VertexBase point = TovuGL::MouseToWorld(kWidth / 4, kHeight / 4);
    EXPECT_NEAR(point.x, -0.5f, 0.05f);
    EXPECT_NEAR(point.y, 0.5f, 0.05f);
    EXPECT_NEAR(point.z, 0.25f, 0.01f);
}

TEST_F(TovuGLOpenGLDrawing, LineIsDrawnUntexturedAndUnlitInTheColour)
{
    // A bound red texture and lighting without light would turn a textured
    // or lit green line black.
    TovuGL::UseTexture(MakeBlockTexture());
    const VertexBase black(0, 0, 0);
    TovuGL::DrawLighting(black, black, black, black, VertexBase(0, 0, 1));
    TovuGL::Enable(TovuGL::Lighting);
    TovuGL::SetColour(0, 1, 0, 1);
    // Through the centres of pixel row 12 and of pixel column 40.
    TovuGL::DrawLine(VertexBase(-1, -23.0f / 48, 0), VertexBase(1, -23.0f / 48, 0));
    TovuGL::DrawLine(VertexBase(16.0f / 65, -1, 0), VertexBase(16.0f / 65, 1, 0));
    TovuGL::Disable(TovuGL::Lighting);
    // Texturing is on again after the lines: the quad shows its texture.
    TovuGL::SetColour(1, 1, 1, 1);
    const auto quad = Quad(-1, 0.5f, 1, 1);
    TovuGL::DrawQuad(quad.data());
    const auto rgb = Frame();
    ExpectNear(At(rgb, 5, 12), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 60, 12), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 40, 3), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 40, 30), {0, 255, 0}, 0);
    ExpectNear(At(rgb, 20, 14), {0, 0, 255}, 0);
    ExpectNear(At(rgb, 20, 10), {0, 0, 255}, 0);
    ExpectNear(At(rgb, 8, 38), {255, 0, 0});
}

TEST_F(TovuGLOpenGLDrawing, MatricesMatchTheRecordingBackEnd)
{
    // The same calls on GL and on the recorder give the same matrices.
    SharedPtr<TovuGLRecorder> recorder(new TovuGLRecorder);
    SharedPtr<TovuGLImpl> gl(new TovuGLOpenGL);
    std::array<float, 16> got[2][3];
    float untouched[16];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            TovuGL::SetImpl(gl);
        else
            TovuGL::SetImpl(recorder);
        TovuGL::SetMatrixMode(2);
        TovuGL::SetIdentity();
        TovuGL::Scale(2, 3, 1);
        TovuGL::SetPerspectiveProjection(45, 1.5f);
        // Perspective leaves model-view current whatever was before.
        TovuGL::SetIdentity();
        TovuGL::LookAt(1, 2, 10, 0, 1, 0, 0, 1, 0);
        TovuGL::PushMatrix();
        TovuGL::Translate(3, -2, 1);
        TovuGL::RotateX(30);
        TovuGL::RotateY(-70);
        TovuGL::RotateZ(15);
        TovuGL::Scale(1, 2, 0.5f);
        for (int mode = 0; mode < 3; ++mode)
            TovuGL::GetMatrix(mode, got[pass][mode].data());
        TovuGL::PopMatrix();
        untouched[0] = 42;
        TovuGL::GetMatrix(3, untouched);
        EXPECT_EQ(untouched[0], 42);
    }
    for (int mode = 0; mode < 3; ++mode)
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got[1][mode][i], got[0][mode][i], 1e-4) << "mode " << mode << " element " << i;
    EXPECT_NEAR(got[0][2][0], 2, 1e-6);
}

TEST_F(TovuGLOpenGLDrawing, OddWidthScreenshotFitsItsBufferAndSavesAsPng)
{
    TovuGL::UseTexture(MakeBlockTexture());
    const auto quad = Quad(-0.5f, -0.5f, 0.5f, 0.5f);
    TovuGL::DrawQuad(quad.data());

    // Guard bytes after exactly width * height * 3: GL's default row
    // alignment would pad every 195-byte row and write past the end.
    const size_t size = kWidth * kHeight * 3;
    const size_t guard = 1024;
    std::vector<unsigned char> rgb(size + guard, 0xab);
    TovuGL::GetScreenshot(rgb.data(), kWidth, kHeight);
    for (size_t i = size; i < rgb.size(); ++i)
        ASSERT_EQ(rgb[i], 0xab) << "written " << i - size << " bytes past the frame";
    rgb.resize(size);
    ExpectNear(At(rgb, 24, 18), {255, 0, 0});
    ExpectNear(At(rgb, kWidth - 1, kHeight - 1), {0, 0, 255}, 0);

    TestTempDir dir;
    const std::string path = dir.Path() + "frame.png";
    ASSERT_TRUE(SavePng(kWidth, kHeight, rgb.data(), path.c_str()));
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, unsigned(kWidth));
    EXPECT_EQ(image.height, unsigned(kHeight));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    ASSERT_EQ(decoded.size(), size);
    // The PNG is upright: its first row is the frame's top row.
    for (int row = 0; row < kHeight; ++row) {
        const auto* pngRow = &decoded[row * kWidth * 3];
        const auto* frameRow = &rgb[(kHeight - 1 - row) * kWidth * 3];
        ASSERT_TRUE(std::equal(pngRow, pngRow + kWidth * 3, frameRow)) << "row " << row;
    }
}

}
}
