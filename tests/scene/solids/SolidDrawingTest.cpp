#include "scene/solids/SolidComposite.h"

#include "foundation/math/Frustum.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

using Rgb = std::array<int, 3>;

// Scenery drawn for real: a hidden window of aspect 1.5 with the game's
// 45-degree perspective, the camera at the origin looking down -z, cleared
// to blue. The scene is a composite that places a textured square leaf
// (x and y from -1 to 1, facing +z; red on its left half, green on its
// right) 5 units in front of the camera.
class SolidDrawing : public testing::Test {
protected:
    static constexpr int kWidth = 192;
    static constexpr int kHeight = 128;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        m_context.StartDrawing();
        TovuGL::SetColour(1, 1, 1, 1);
        m_frustum.Update();

        m_files.Write("rg.bmp", BmpBytes(4, 2, [](int x, int) { return x < 2 ? Bgr{0, 0, 255} : Bgr{0, 255, 0}; }));
        m_files.Write("panel.leaf", LeafLines("1\nrg.bmp\n0\n", 2,
                                              {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1},
                                               {-1, -1, 0, 0, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}},
                                              true, 1, 1));
        m_files.Write("scene.comp", DataFile("1\npanel.leaf\n0\n0\n-5\n0\n0\n0\n"));
        m_files.Write("aside.comp", DataFile("1\npanel.leaf\n20\n0\n-5\n0\n0\n0\n"));
    }
    void TearDown() override
    {
        TovuGL::Disable(TovuGL::Lighting);
        Singleton<SingleLeafServer>::Instance()->Clear();
        SingleTextureServer::ReleaseTextures();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    SharedPtr<SolidComposite> LoadScene(const std::string& name)
    {
        SharedPtr<SolidComponent> scene;
        EXPECT_EQ(Printed([&] { scene = SolidComponent::LoadSolid(name); }), "");
        if (!scene)
            return SharedPtr<SolidComposite>();
        scene->CreateBoundingSphere(IdentityMatrix());
        scene->CreateCollisionPolys(IdentityMatrix());
        return SharedPtr<SolidComposite>(dynamic_cast<SolidComposite*>(scene.GetPtr()));
    }
    void ReadFrame()
    {
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // The pixel showing the point (x, y, -5).
    Rgb At(float x, float y) const
    {
        const float halfHeight = 5.0f * std::tan(22.5f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * 1.5f;
        const int px = int(std::floor((x / halfWidth + 1.0f) * 0.5f * kWidth));
        const int py = int(std::floor((y / halfHeight + 1.0f) * 0.5f * kHeight));
        const unsigned char* p = &m_pixels[(size_t(py) * kWidth + size_t(px)) * 3];
        return {p[0], p[1], p[2]};
    }
    bool IsAllBackground() const
    {
        for (size_t i = 0; i < m_pixels.size(); i += 3) {
            if (m_pixels[i] > 8 || m_pixels[i + 1] > 8 || m_pixels[i + 2] < 247)
                return false;
        }
        return true;
    }

    TestGLContext m_context{kWidth, kHeight};
    SolidFiles m_files;
    Frustum m_frustum;
    std::vector<unsigned char> m_pixels;
};

TEST_F(SolidDrawing, TexturedLeafCoversItsSquare)
{
    SharedPtr<SolidComposite> scene = LoadScene("scene.comp");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->DrawVisible(m_frustum), 0);
    ReadFrame();
    const struct { float x, y; Rgb colour; } kPoints[] = {
        // Near the left and right edges the repeating texture blends in the
        // other side's colour, so the points stay clear of them.
        {-0.5f, 0, {255, 0, 0}},  {-0.6f, -0.9f, {255, 0, 0}}, {-0.6f, 0.9f, {255, 0, 0}},
        {0.5f, 0, {0, 255, 0}},   {0.6f, 0.9f, {0, 255, 0}},   {0.6f, -0.9f, {0, 255, 0}},
        {-1.1f, 0, {0, 0, 255}},  {1.1f, 0, {0, 0, 255}},      {0, 1.1f, {0, 0, 255}},
        {0, -1.1f, {0, 0, 255}},  {2.5f, 1.5f, {0, 0, 255}},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const Rgb seen = At(p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], p.colour[c], 8);
    }
}

TEST_F(SolidDrawing, LightFromTheSideDimsTheLeaf)
{
    SharedPtr<SolidComposite> scene = LoadScene("scene.comp");
    ASSERT_TRUE(scene);
    // A white directional light 45 degrees off the square's normal and no
    // ambient light: the texture shows at cos 45 = 0.707 of its brightness.
    TovuGL::DrawLighting(VertexBase(0, 0, 0), VertexBase(0, 0, 0), VertexBase(1, 1, 1), VertexBase(0, 0, 0),
                         VertexBase(1, 0, 1));
    TovuGL::Enable(TovuGL::Lighting);
    scene->DrawVisible(m_frustum);
    ReadFrame();
    const Rgb red = At(-0.5f, 0);
    const Rgb green = At(0.5f, 0);
    EXPECT_NEAR(red[0], 180, 8);
    EXPECT_NEAR(red[1], 0, 8);
    EXPECT_NEAR(green[1], 180, 8);
    EXPECT_NEAR(green[0], 0, 8);
    const Rgb outside = At(1.5f, 0);
    EXPECT_EQ(outside, (Rgb{0, 0, 255}));
}

TEST_F(SolidDrawing, CompositeOutsideTheViewDrawsNothingAndVisitsNoChild)
{
    // The panel 20 to the right lies beyond the right edge of the view.
    SharedPtr<SolidComposite> aside = LoadScene("aside.comp");
    ASSERT_TRUE(aside);
    std::vector<std::string> log;
    SharedPtr<ProbeNode> probe(new ProbeNode(&log, "probe"));
    aside->AddComponent(probe);
    EXPECT_EQ(aside->DrawVisible(m_frustum), 0);
    ReadFrame();
    EXPECT_TRUE(IsAllBackground());
    EXPECT_TRUE(log.empty());

    // The composite's own sphere decides: put outside the view, it keeps a
    // child from drawing that lies in view...
    SharedPtr<SolidComposite> scene = LoadScene("scene.comp");
    ASSERT_TRUE(scene);
    scene->SetBoundingSphere(BoundingSphere(0, 0, 50, 1));
    EXPECT_EQ(scene->DrawVisible(m_frustum), 0);
    ReadFrame();
    EXPECT_TRUE(IsAllBackground());
    // ... which draws as soon as it is drawn without culling.
    scene->Draw();
    ReadFrame();
    EXPECT_EQ(At(-0.5f, 0), (Rgb{255, 0, 0}));
}

TEST_F(SolidDrawing, DeepestChainThatLoadsDrawsWithinTheModelViewStack)
{
    // "deep1.comp" -> "deep2.comp" -> ... -> "deep64.comp" -> "scene.comp"
    // -> the panel: loading from "deepK.comp" nests 67 - K solids. Each
    // solid that holds a child pushes a matrix for it, and GL's model-view
    // stack is bounded (Mesa's holds 32), so the deepest chain the loader
    // accepts must draw inside it, with room for six pushes around it:
    // more than the game wraps any scene in (frame, player screen, object
    // list, object, particle, colour wrapper).
    constexpr int kFiles = 64;
    for (int k = 1; k <= kFiles; ++k) {
        const std::string next = k == kFiles ? "scene.comp" : "deep" + std::to_string(k + 1) + ".comp";
        m_files.Write("deep" + std::to_string(k) + ".comp", DataFile("1\n" + next + "\n0\n0\n0\n0\n0\n0\n"));
    }
    SharedPtr<SolidComponent> deepest;
    for (int k = 1; k <= kFiles && !deepest; ++k)
        Printed([&] { deepest = SolidComponent::LoadSolid("deep" + std::to_string(k) + ".comp"); });
    ASSERT_TRUE(deepest);
    deepest->CreateBoundingSphere(IdentityMatrix());

    while (glGetError() != GL_NO_ERROR) {
    }
    constexpr int kAround = 6;
    for (int i = 0; i < kAround; ++i)
        TovuGL::PushMatrix();
    deepest->DrawVisible(m_frustum);
    for (int i = 0; i < kAround; ++i)
        TovuGL::PopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ReadFrame();
    EXPECT_EQ(At(-0.5f, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(0.5f, 0), (Rgb{0, 255, 0}));
}

}
}
