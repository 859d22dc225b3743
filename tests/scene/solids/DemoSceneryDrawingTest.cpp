#include "scene/solids/SolidComponent.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Frustum.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "scene/lighting/Lighting.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The OpenGL back end, counting the triangle lists it draws.
class CountingOpenGL : public TovuGLOpenGL {
public:
    void DrawTriList(const std::vector<TovuGL::Tri>& tris) override
    {
        ++m_lists;
        TovuGLOpenGL::DrawTriList(tris);
    }
    int m_lists = 0;
};

// The zoo room's scenery from the build's data.glue, drawn for real on a
// hidden 640x480 window: the game's 45-degree perspective, the camera 10 up
// and 11.5 back looking at the middle of the zoo, the frame cleared to
// magenta, a colour nothing in the zoo has.
class DemoSceneryDrawing : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        const char* build = std::getenv("TOVU_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        TovuGL::SetImpl(m_gl);
        TovuGL::Init();
        TovuGL::Viewport(0, 0, kWidth, kHeight);
        TovuGL::SetPerspectiveProjection(45.0f, float(kWidth) / kHeight);
        File::SetRoot(std::string(build) + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
        EXPECT_EQ(Printed([&] {
                      m_scene = SolidComponent::LoadSolid("zoo-ground.comp");
                      EXPECT_TRUE(m_lighting.Load("Normal.lite"));
                  }),
                  "");
        ASSERT_TRUE(m_scene);
        m_scene->CreateBoundingSphere(IdentityMatrix());
        m_scene->CreateCollisionPolys(IdentityMatrix());
    }
    void TearDown() override
    {
        TovuGL::Disable(TovuGL::Lighting);
        m_scene = SharedPtr<SolidComponent>();
        Singleton<SingleLeafServer>::Instance()->Clear();
        SingleTextureServer::ReleaseTextures();
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot("", "/");
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    // Draws a frame, lit by "Normal.lite" or unlit, culled against the view
    // or whole, and reads it back.
    void DrawFrame(bool lit, bool culled)
    {
        TovuGL::InitFrame(1, 0, 1);
        TovuGL::SetColour(1, 1, 1, 1);
        TovuGL::LookAt(0, 10, 11.5f, 0, 0, 0, 0, 1, 0);
        // After the camera: the light's direction is in world coordinates.
        m_lighting.Draw();
        if (lit)
            TovuGL::Enable(TovuGL::Lighting);
        else
            TovuGL::Disable(TovuGL::Lighting);
        Frustum frustum;
        frustum.Update();
        if (culled)
            m_scene->DrawVisible(frustum);
        else
            m_scene->Draw();
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // The sum of every channel of the pixels within half pixels of the
    // middle of the frame, which shows level ground around the origin.
    long MiddleSum(int half) const
    {
        long sum = 0;
        for (int y = kHeight / 2 - half; y < kHeight / 2 + half; ++y) {
            for (int x = kWidth / 2 - half; x < kWidth / 2 + half; ++x) {
                const unsigned char* p = &m_pixels[(size_t(y) * kWidth + size_t(x)) * 3];
                sum += p[0] + p[1] + p[2];
            }
        }
        return sum;
    }

    TestGLContext m_context{kWidth, kHeight};
    FreshEngine m_engine;
    SharedPtr<CountingOpenGL> m_gl{new CountingOpenGL};
    SharedPtr<SolidComponent> m_scene;
    Lighting m_lighting;
    std::vector<unsigned char> m_pixels;
};

TEST_F(DemoSceneryDrawing, LitTexturedGroundCoversTheScreen)
{
    DrawFrame(true, true);
    int background = 0;
    std::set<int> colours;
    for (size_t i = 0; i < m_pixels.size(); i += 3) {
        const int r = m_pixels[i];
        const int g = m_pixels[i + 1];
        const int b = m_pixels[i + 2];
        background += r > 240 && g < 16 && b > 240 ? 1 : 0;
        colours.insert(r << 16 | g << 8 | b);
    }
    EXPECT_EQ(background, 0);
    // Grass, sand and the hills' slopes in many shades, not a flat fill.
    EXPECT_GT(colours.size(), 300u);
}

TEST_F(DemoSceneryDrawing, NormalLiteLightsLevelGroundAtThreeQuarters)
{
    // Level ground faces up, 0.6 off the light's direction (0, 3, 4):
    // global ambient 0.3 + light ambient 0.1 + diffuse 0.6 x 0.6 = 0.76 of
    // the texture's own colour.
    DrawFrame(false, true);
    const long unlit = MiddleSum(40);
    DrawFrame(true, true);
    const long lit = MiddleSum(40);
    ASSERT_GT(unlit, 0);
    EXPECT_NEAR(double(lit) / double(unlit), 0.76, 0.02);
}

TEST_F(DemoSceneryDrawing, CullingLeavesOutOnlyWhatIsOutOfView)
{
    m_gl->m_lists = 0;
    DrawFrame(true, false);
    const int allLeaves = m_gl->m_lists;
    const std::vector<unsigned char> whole = m_pixels;
    m_gl->m_lists = 0;
    DrawFrame(true, true);
    // The walls and tiles behind the camera and beside the view are left
    // out; the frame is the same.
    EXPECT_LT(m_gl->m_lists, allLeaves * 3 / 4);
    EXPECT_TRUE(m_pixels == whole);
}

}
}
