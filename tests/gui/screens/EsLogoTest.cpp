#include "gui/screens/EsLogo.h"

#include "tests/gui/screens/TextScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The logo over the build's data (its pictures in data.glue) in a 640 by 480
// window, stepped in frames of 1/32 s, which add up exactly.
class EsLogoTest : public TextScreenTest {
protected:
    static constexpr double kFrame = 1.0 / 32;

    void SetUp() override
    {
        TextScreenTest::SetUp();
        m_engine->SetViewport(640, 480);
    }
    // The colour the logo quad was drawn in by the last frame: the renderer
    // colour set last before its DrawQuad.
    float DrawnBrightness() const
    {
        float brightness = -100.0f;
        float latest = -100.0f;
        for (const std::string& call : GlCalls()) {
            float r = 0, g = 0, b = 0, a = 0;
            if (std::sscanf(call.c_str(), "SetColour(%f,%f,%f,%f)", &r, &g, &b, &a) == 4) {
                EXPECT_FLOAT_EQ(r, g);
                EXPECT_FLOAT_EQ(r, b);
                EXPECT_FLOAT_EQ(a, 1);
                latest = r;
            } else if (call == "DrawQuad()") {
                brightness = latest;
            }
        }
        return brightness;
    }
    // The viewports the engine's frame set: with the letterbox on, a strip
    // for the state's drawing and the picture again for the 2-D pass.
    size_t ViewportsOfAFrame()
    {
        m_gl->ClearCalls();
        m_engine->Draw();
        return GlCallsOf("Viewport(").size();
    }

    std::vector<std::string> m_log;
};

TEST_F(EsLogoTest, BrightensForASecondDarkensForASecondAndStaysBlack)
{
    EsLogo logo;
    logo.SetActive(true);
    const struct {
        int frames;   // of 1/32 s since the start
        float brightness;
    } kCases[] = {{0, 0.0f}, {8, 0.382683f}, {16, 0.707107f}, {32, 1.0f}, {48, 0.707107f},
                  {64, 0.0f}, {80, -0.707107f}, {95, -0.998795f}};
    int frames = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frames);
        for (; frames < c.frames; ++frames) {
            Step(kFrame);
            logo.Update();
        }
        m_gl->ClearCalls();
        logo.Draw();
        EXPECT_NEAR(DrawnBrightness(), c.brightness, 1e-5);
        EXPECT_EQ(GlCallsOf("DrawQuad(").size(), 1u);
    }
    EXPECT_FLOAT_EQ(EsLogo::Brightness(1.0f), 1.0f);
    EXPECT_NEAR(EsLogo::Brightness(2.0f), 0.0f, 1e-6);
}

TEST_F(EsLogoTest, LoadsItsPicturesAndSetsTheWhiteLightOnTheFirstDrawOnly)
{
    EsLogo logo;
    logo.SetActive(true);
    logo.Draw();
    // The logo with its alpha image and the white picture.
    EXPECT_EQ(GlCallsOf("CreateTexture(").size(), 2u);
    const std::vector<std::string> lighting = GlCallsOf("DrawLighting(");
    ASSERT_EQ(lighting.size(), 1u);
    EXPECT_EQ(lighting[0], "DrawLighting(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)");
    m_gl->ClearCalls();
    logo.Draw();
    logo.Draw();
    EXPECT_TRUE(GlCallsOf("CreateTexture(").empty());
    EXPECT_TRUE(GlCallsOf("DrawLighting(").empty());
    // The quad covers columns 7 to 18 and rows 4.5 to 14.5 of the overlay:
    // x = 0.25 column - 3.1, y = 1.8 - 0.25 row (as text is placed).
    const TovuGLRecorder::Quad& quad = m_gl->Quads().back();
    EXPECT_NEAR(quad.verts[0].x, -1.35f, 1e-5);
    EXPECT_NEAR(quad.verts[1].x, 1.4f, 1e-5);
    EXPECT_NEAR(quad.verts[2].y - quad.verts[0].y, 2.5f, 1e-5);
}

TEST_F(EsLogoTest, WithoutItsPictureShowsNothingAndStillTimesOut)
{
    // Plain files in an empty folder: no pictures at all.
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    TestTempDir empty;
    File::SetRoot(empty.Path(), "/");
    SharedPtr<EsLogo> logo(new EsLogo);
    m_engine->RegisterEngineState("logo", logo.GetPtr());
    m_engine->RegisterEngineState("next", new RecordingState(&m_log, "next"));
    logo->SetNextState("next");
    m_engine->ChangeState("logo", 1);
    for (int i = 0; i < 97; ++i) {
        Step(kFrame);
        m_engine->Update();
        m_engine->Draw();
    }
    EXPECT_TRUE(GlCallsOf("DrawQuad(").empty());
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("next").GetPtr());
}

TEST_F(EsLogoTest, ChangesToItsNextStateJustAfterThreeSecondsWithTheLetterboxOff)
{
    SharedPtr<EsLogo> logo(new EsLogo);
    m_engine->RegisterEngineState("logo", logo.GetPtr());
    m_engine->RegisterEngineState("pet-load", new RecordingState(&m_log, "pet-load"));
    logo->SetNextState("pet-load");
    EXPECT_EQ(ViewportsOfAFrame(), 0u);
    m_engine->ChangeState("logo", 1);
    EXPECT_EQ(ViewportsOfAFrame(), 2u);
    // Exactly 3 seconds is not yet past the time-out.
    for (int i = 0; i < 96; ++i) {
        Step(kFrame);
        m_engine->Update();
    }
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), logo.GetPtr());
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(ViewportsOfAFrame(), 2u);
    Step(kFrame);
    m_engine->Update();
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-load").GetPtr());
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log[0], "pet-load:SetActive(1)");
    EXPECT_EQ(ViewportsOfAFrame(), 0u);
}

TEST_F(EsLogoTest, ActivationKeepsTheTimeAndClearsToBlack)
{
    EsLogo logo;
    logo.SetActive(true);
    for (int i = 0; i < 32; ++i) {
        Step(kFrame);
        logo.Update();
    }
    logo.SetActive(false);
    logo.SetActive(true);
    m_gl->ClearCalls();
    logo.Draw();
    EXPECT_NEAR(DrawnBrightness(), 1.0f, 1e-5);
    m_gl->ClearCalls();
    m_engine->Draw();
    const std::vector<std::string> clears = GlCallsOf("InitFrame(");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0], "InitFrame(0,0,0)");
}

}
}
