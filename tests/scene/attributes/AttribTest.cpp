/*
 * Tests for the attributes on their own, without a decorator: what Set sends to the renderer, what
 * Reset puts back, how parameters are read, and what a clone copies or shares. Parameters come
 * from text held in memory, and printed messages are captured. Time is driven by hand: Tick moves
 * a fresh engine's clock on by 1/32 second, and Set on an animated attribute advances it by the
 * current frame's step before applying it. Setting twice without a tick therefore advances twice,
 * which several tests rely on.
 */
#include "scene/attributes/Attrib.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/attributes/StateAttribs.h"
#include "scene/attributes/TextureAttribs.h"
#include "scene/leaves/TextureMethod.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// One frame's time step: exact in binary, so steps add up to whole seconds.
constexpr double kStep = 1.0 / 32.0;

// Holds the engine, the recording renderer and the test files shared by the tests below. The
// engine is declared before the files, so it is built first and destroyed last.
class AttribTest : public ::testing::Test {
protected:
    // Reads the attribute's parameters from the text as the file "t.attr";
    // what was printed goes to m_output.
    bool LoadFrom(Attrib& attrib, const std::string& text)
    {
        File file(true, File::kImplMemory);
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData("11\n" + text);
        EXPECT_TRUE(file.OpenRead("t.attr"));
        // Capturing starts after the file is open, so m_output holds what Load prints and nothing
        // from opening.
        testing::internal::CaptureStdout();
        const bool loaded = attrib.Load(file);
        m_output = testing::internal::GetCapturedStdout();
        return loaded;
    }
    // Moves the engine's clock on by one step.
    void Tick()
    {
        // The engine is given the running total, not the step. Since 1/32 is exact in binary, 32
        // ticks make exactly 1.0 and times can be compared without a tolerance.
        m_time += kStep;
        m_engine->SetTime(m_time);
    }
    // The colour last handed to the renderer.
    Colour LastColour() const
    {
        // Searches from the newest call backwards. Calls of other kinds do not yield four numbers
        // and are passed over.
        const auto& calls = m_files.Recorder().Calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            float r, g, b, a;
            if (std::sscanf(call->c_str(), "SetColour(%f,%f,%f,%f)", &r, &g, &b, &a) == 4)
                return Colour(r, g, b, a);
        }
        // Marks the test as failed but still returns a colour, so the caller's comparison goes on.
        ADD_FAILURE() << "no colour set";
        return Colour();
    }
    std::vector<float> TextureMatrix() const
    {
        std::vector<float> m(16);
        TovuGL::GetMatrix(2, m.data());
        return m;
    }
    // Elements 12 and 13 of this layout are the x and y translation, which the scrolling test
    // fills in.
    static std::vector<float> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

    FreshEngine m_engine;
    SceneFiles m_files;
    std::string m_output;
    double m_time = 0.0;
};

// The tolerance covers float arithmetic and the rounding of colours that were written into a
// call's text and parsed back.
void ExpectColour(const Colour& actual, const Colour& expected)
{
    EXPECT_NEAR(actual.R(), expected.R(), 1e-5);
    EXPECT_NEAR(actual.G(), expected.G(), 1e-5);
    EXPECT_NEAR(actual.B(), expected.B(), 1e-5);
    EXPECT_NEAR(actual.A(), expected.A(), 1e-5);
}

TEST_F(AttribTest, ColourInterpGoesThereInOnePeriodAndBackInTheNext)
{
    ColourInterpAttrib attrib;
    // From (0.2, 0.4, 0, 1) to (1, 0.8, 0.6, 0.2) in 2 seconds. At 0.5 s a quarter of the way is
    // done: red is 0.2 + 0.25 * 0.8 = 0.4 and alpha 1 - 0.25 * 0.8 = 0.8. At 3 s it is halfway
    // back, with the same colour as at 1 s.
    ASSERT_TRUE(LoadFrom(attrib, "0.2\n0.4\n0\n1\n1\n0.8\n0.6\n0.2\n2\n"));
    // Seconds of frame steps added up, and the colour drawn then.
    const struct { double seconds; Colour colour; } kCases[] = {
        {0.5, {0.4f, 0.5f, 0.15f, 0.8f}},
        {1.0, {0.6f, 0.6f, 0.3f, 0.6f}},
        {2.0, {1.0f, 0.8f, 0.6f, 0.2f}},
        {3.0, {0.6f, 0.6f, 0.3f, 0.6f}},
        {4.0, {0.2f, 0.4f, 0.0f, 1.0f}},
        // The first step past two periods gives the from colour and starts
        // the time again; the next step is one step into the new cycle.
        {4.0 + kStep, {0.2f, 0.4f, 0.0f, 1.0f}},
        {4.0 + 2 * kStep, {0.2125f, 0.40625f, 0.009375f, 0.9875f}},
    };
    // White leaves the attribute's colour unchanged when the two are multiplied.
    m_engine->PushColour(1, 1, 1, 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        // Time carries over from case to case, so the cases must be in rising order. The first
        // needs 16 steps, the last two one step each.
        while (m_time < c.seconds) {
            Tick();
            attrib.Set();
            attrib.Reset();
        }
        // The last drawing's colour, then white again.
        const auto& calls = m_files.Recorder().Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.back(), "SetColour(1,1,1,1)");
        float r, g, b, a;
        // Reset made the last call, so the one before it is the colour that Set gave.
        ASSERT_EQ(std::sscanf(calls[calls.size() - 2].c_str(), "SetColour(%f,%f,%f,%f)", &r, &g, &b, &a), 4);
        ExpectColour(Colour(r, g, b, a), c.colour);
    }
    // The cycle restarted at 0 on the first step past 4 s, and one more step followed.
    EXPECT_FLOAT_EQ(attrib.GetElapsedTime(), float(kStep));
    m_engine->PopColour();
}

TEST_F(AttribTest, ColourMultipliesWithTheColourAroundIt)
{
    ColourAttrib red;
    ASSERT_TRUE(LoadFrom(red, "1\n0\n0\n1\n"));
    m_engine->PushColour(0.5f, 0.5f, 0.5f, 1);
    red.Set();
    // Red times half grey: (1 * 0.5, 0 * 0.5, 0 * 0.5, 1 * 1). Reset then returns to the grey
    // itself, not to white.
    ExpectColour(LastColour(), Colour(0.5f, 0, 0, 1));
    red.Reset();
    ExpectColour(LastColour(), Colour(0.5f, 0.5f, 0.5f, 1));
    m_engine->PopColour();
}

TEST_F(AttribTest, TexRotateKeepsTheAngleWithinOneTurn)
{
    // Whole turns are taken off and the sign is kept, so the angle stays strictly between -360 and
    // 360: 0 + 400 gives 40, -10 - 400 gives -50, while -359.5 stays as it is.
    const struct { float start; float step; float angle; } kCases[] = {
        {0, 400, 40}, {350, 10, 0}, {0, -360, 0}, {-359, -0.5f, -359.5f}, {10, 20, 30}, {-10, -400, -50},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.start + c.step);
        TextureRotateAttrib attrib;
        attrib.SetAngle(c.start);
        // The velocity is per second, so 32 times the step makes an Advance of 1/32 second add
        // exactly that step.
        attrib.SetAngularVelocity(c.step * 32);
        attrib.Advance(float(kStep));
        EXPECT_FLOAT_EQ(attrib.GetAngle(), c.angle);
    }
}

TEST_F(AttribTest, TextureKindsMoveTheTextureMatrixAndLeaveTheIdentity)
{
    TextureRotateAttrib rotate;
    ASSERT_TRUE(LoadFrom(rotate, "2880\n"));
    TextureScrollAttrib scroll(2, -4, 0);
    TextureScaleAttrib scale;
    // The single tick of this test; the Set calls below all work with this one frame's step.
    Tick();

    rotate.Set();
    // 2880 degrees a second for 1/32 s: a quarter turn about z.
    const std::vector<float> quarterTurn = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<float> turned = TextureMatrix();
    // Compared with a tolerance, as the sine and cosine of the quarter turn need not come out
    // exactly 0 and 1.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(turned[size_t(i)], quarterTurn[size_t(i)], 1e-6) << i;
    rotate.Reset();
    EXPECT_EQ(TextureMatrix(), Identity());

    // Set advances the offsets and Reset does not move them back, so the second Set continues from
    // the first: x is 2 * 2/32 = 0.125 and y is -4 * 2/32 = -0.25.
    scroll.Set();
    scroll.Reset();
    scroll.Set();
    // Two drawings of one frame each: the offsets grow by twice the step.
    std::vector<float> moved = Identity();
    moved[12] = 0.125f;
    moved[13] = -0.25f;
    // Exact equality works here because these offsets are sums of powers of two.
    EXPECT_EQ(TextureMatrix(), moved);
    EXPECT_FLOAT_EQ(scroll.GetOffsetX(), 0.125f);
    scroll.Reset();
    EXPECT_EQ(TextureMatrix(), Identity());

    // With nothing loaded, the scale is 1 on all three axes.
    scale.Set();
    EXPECT_EQ(TextureMatrix(), Identity());
    scale.Reset();

    // The model-view matrix is current again after each of them.
    m_files.Recorder().ClearCalls();
    scroll.Set();
    scroll.Reset();
    // Later drawing code moves the current matrix, so leaving the texture matrix selected would
    // send its transforms to the wrong place.
    EXPECT_EQ(m_files.Recorder().Calls().back(), "SetMatrixMode(0)");
}

TEST_F(AttribTest, TexScaleScalesByItsFunctionAndSharesItWithClones)
{
    // x: 2 + 3 sin(2 pi t / 0.125), y off (stays 1), z: 1 - sin(2 pi t / 0.125).
    TextureScaleAttrib scale;
    // Four numbers for each axis: the first is the period, the third multiplies the sine and the
    // fourth is added to it. A period of 0 switches the axis off, which leaves y at 1.
    ASSERT_TRUE(LoadFrom(scale, "0.125\n0\n3\n2\n0\n0\n0\n0\n0.125\n0\n-1\n1\n")) << m_output;
    // Cloned before any time has passed, so a copy with a function of its own would still stand at
    // 0.
    SharedPtr<Attrib> copy = scale.Clone();
    Tick();
    scale.Set();  // t = 1/32, a quarter period: sin is 1
    std::vector<float> scaled = Identity();
    // With the sine at 1, x is 2 + 3 * 1 = 5 and z is 1 - 1 = 0.
    scaled[0] = 5;
    scaled[10] = 0;
    std::vector<float> actual = TextureMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[size_t(i)], scaled[size_t(i)], 1e-5) << i;
    scale.Reset();
    EXPECT_EQ(TextureMatrix(), Identity());
    // No tick comes before this Set. A separate function would reach just 1/32 and give 5 and 0
    // again; the shared one is at 2/32 and gives 2 and 1.
    copy->Set();  // the shared function goes on to t = 2/32: sin is 0
    scaled[0] = 2;
    scaled[10] = 1;
    actual = TextureMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[size_t(i)], scaled[size_t(i)], 1e-5) << i;
    copy->Reset();
}

TEST_F(AttribTest, SwitchesAreUndoneByTheirReset)
{
    // Both flags start on, so the attributes that switch them off have something to restore.
    TovuGL::Enable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Lighting);
    DepthAttrib depthOff;
    ASSERT_TRUE(LoadFrom(depthOff, "2\n"));
    LightAttrib lightOff;
    ASSERT_TRUE(LoadFrom(lightOff, "2\n"));
    LightAttrib lightOn;
    ASSERT_TRUE(LoadFrom(lightOn, "1\n"));
    BlendAttrib blend;
    TovuGLRecorder& gl = m_files.Recorder();

    depthOff.Set();
    EXPECT_EQ(gl.EnabledFlags(), TovuGL::Lighting);
    lightOff.Set();
    EXPECT_EQ(gl.EnabledFlags(), 0u);
    lightOn.Set();
    EXPECT_EQ(gl.EnabledFlags(), TovuGL::Lighting);
    // Returns to the state lightOff had made, not to the initial one. Resets have to run in the
    // reverse order of the sets, as each goes back to what its own Set found.
    lightOn.Reset();
    EXPECT_EQ(gl.EnabledFlags(), 0u);
    lightOff.Reset();
    depthOff.Reset();
    EXPECT_EQ(gl.EnabledFlags(), TovuGL::DepthTest | TovuGL::Lighting);

    blend.Set();
    // Blending also turns lighting off for as long as it is set, and leaves the depth test alone.
    EXPECT_EQ(gl.EnabledFlags(), TovuGL::DepthTest | TovuGL::Blend);
    gl.ClearCalls();
    blend.Reset();
    EXPECT_EQ(gl.EnabledFlags(), TovuGL::DepthTest | TovuGL::Lighting);
    ASSERT_FALSE(gl.Calls().empty());
    // The blend mode is put back by the first call of Reset, ahead of whatever restores the flags.
    EXPECT_EQ(gl.Calls().front(), "SetAlphaBlend()");
}

TEST_F(AttribTest, DamagedParametersAreRefusedWithTheKindsMessage)
{
    // A missing integer prints two messages, the reader's and then the attribute's. A missing
    // colour value or velocity prints the attribute's alone.
    const std::string kNoInteger = "t.attr, Line 1: \nUnexpected end of file, wanted integer.\n";
    struct Case {
        std::unique_ptr<Attrib> attrib;
        const char* text;
        bool loads;
        std::string output;
    };
    Case cases[] = {
        {std::make_unique<DepthAttrib>(), "", false, kNoInteger + "t.attr, Line 1: \nExpected depth buffer flag.\n"},
        {std::make_unique<DepthAttrib>(), "0\n", false, "t.attr, Line 2: \nBad depth test flag.\n"},
        {std::make_unique<DepthAttrib>(), "3\n", false, "t.attr, Line 2: \nBad depth test flag.\n"},
        {std::make_unique<DepthAttrib>(), "1\n", true, ""},
        {std::make_unique<LightAttrib>(), "", false, kNoInteger + "t.attr, Line 1: \nExpected lighting flag.\n"},
        {std::make_unique<LightAttrib>(), "-1\n", false, "t.attr, Line 2: \nBad lighting flag.\n"},
        {std::make_unique<ColourAttrib>(), "1\n0\n", false,
         "t.attr, Line 3: \nExpected blue colour attrib decorator.\n"},
        {std::make_unique<ColourAttrib>(), "1\n0\n0\n", false,
         "t.attr, Line 4: \nExpected alpha colour attrib decorator.\n"},
        {std::make_unique<ColourInterpAttrib>(), "0\n0\n0\n1\n1\n1\n1\n1\n", false, ""},
        {std::make_unique<ColourInterpAttrib>(), "0\n0\n0\n1\n1\n1\n1\n1\n0\n", false,
         "t.attr, Line 10: \nBad colour interpolation period.\n"},
        {std::make_unique<ColourInterpAttrib>(), "0\n0\n0\n1\n1\n1\n1\n1\n-2\n", false,
         "t.attr, Line 10: \nBad colour interpolation period.\n"},
        {std::make_unique<BlendAttrib>(), "", true, ""},
        {std::make_unique<TextureRotateAttrib>(), "", false, "t.attr, Line 1: \nExpected texture rotate vel.\n"},
        {std::make_unique<TextureScrollAttrib>(), "1\n", false,
         "t.attr, Line 2: \nExpected y vel. for scrolling texture.\n"},
        {std::make_unique<TextureScrollAttrib>(), "1\n2\n", false,
         "t.attr, Line 3: \nExpected z vel. for scrolling texture.\n"},
        {std::make_unique<TextureScaleAttrib>(), "2\n1\n0\n1\n", false,
         "t.attr, Line 5: \nExpected function period Y.\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.attrib->GetTypeName() + " " + c.text);
        // Runs before the next check, since it fills m_output afresh.
        EXPECT_EQ(LoadFrom(*c.attrib, c.text), c.loads);
        EXPECT_EQ(m_output, c.output);
    }
}

TEST_F(AttribTest, ClonesCarryTheAnimatedFieldsAndThenGoTheirOwnWay)
{
    TextureRotateAttrib rotate;
    // 320 degrees a second is 10 degrees for a frame of 1/32 second.
    rotate.SetAngularVelocity(320);
    Tick();
    rotate.Set();
    rotate.Reset();
    SharedPtr<Attrib> copy = rotate.Clone();
    auto* rotateCopy = static_cast<TextureRotateAttrib*>(copy.GetPtr());
    EXPECT_EQ(copy->GetTypeName(), "texrotate");
    EXPECT_FLOAT_EQ(rotateCopy->GetAngle(), 10);
    // The copy goes from 10 to 20, so it has taken over the velocity as well as the angle, while
    // the original stays at 10.
    copy->Set();
    copy->Reset();
    EXPECT_FLOAT_EQ(rotateCopy->GetAngle(), 20);
    EXPECT_FLOAT_EQ(rotate.GetAngle(), 10);

    ColourInterpAttrib pulse;
    // Advance is called directly, so this part does not depend on the engine's clock.
    pulse.Advance(0.25f);
    SharedPtr<Attrib> pulseCopy = pulse.Clone();
    EXPECT_FLOAT_EQ(static_cast<ColourInterpAttrib*>(pulseCopy.GetPtr())->GetElapsedTime(), 0.25f);

    ColourAttrib tint;
    tint.SetColour(0.1f, 0.2f, 0.3f, 0.4f);
    SharedPtr<Attrib> tintCopy = tint.Clone();
    EXPECT_EQ(static_cast<ColourAttrib*>(tintCopy.GetPtr())->GetColour(), Colour(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(AttribTest, TexMethodBindsItsTextureAndSetsItsModeAndSharesItWithClones)
{
    // The texture file must exist before the attribute is loaded, because loading the attribute
    // loads the texture too.
    m_files.Write("wood.bmp", SolidBmp(4, 4, {0, 128, 255}));
    TextureMethodAttrib sphereMap;
    ASSERT_TRUE(LoadFrom(sphereMap, "3\nwood.bmp\n0\n"));
    EXPECT_EQ(m_output, "");
    ASSERT_TRUE(sphereMap.GetTextureMethod());
    EXPECT_EQ(sphereMap.GetTextureMethod()->GetFlag(), 3);

    // Drops the calls made so far, so that the list below holds what Set does and nothing else.
    m_files.Recorder().ClearCalls();
    sphereMap.Set();
    const std::vector<std::string> expected = {"UseTexture(1)", "SetTextureMode(1)"};
    EXPECT_EQ(m_files.Recorder().Calls(), expected);
    m_files.Recorder().ClearCalls();
    sphereMap.Reset();
    // Reset makes no renderer call: the texture and its mode stay in force until something else
    // sets them.
    EXPECT_TRUE(m_files.Recorder().Calls().empty());

    // The clone points at the same method object, so a change made to that object shows in both.
    SharedPtr<Attrib> copy = sphereMap.Clone();
    EXPECT_EQ(static_cast<TextureMethodAttrib*>(copy.GetPtr())->GetTextureMethod().GetPtr(),
              sphereMap.GetTextureMethod().GetPtr());

    // Damaged: no flag, a flag of no method, a texture that is not there.
    TextureMethodAttrib bad;
    EXPECT_FALSE(LoadFrom(bad, ""));
    // Searched for rather than compared whole, since other messages may stand around it.
    EXPECT_NE(m_output.find("Expected leaf texture method flag."), std::string::npos);
    EXPECT_FALSE(LoadFrom(bad, "7\nwood.bmp\n0\n"));
    EXPECT_EQ(m_output, "t.attr, Line 2: \nBad leaf texture method flag.\n");
    // A flag of 1 is accepted, so this failure comes from the missing picture.
    EXPECT_FALSE(LoadFrom(bad, "1\nnone.bmp\n0\n"));
    EXPECT_NE(m_output.find("Couldn't load texture."), std::string::npos);
    // After three failed loads the attribute still holds no method.
    EXPECT_FALSE(bad.GetTextureMethod());
    // The texture server is shared beyond this fixture, so the texture loaded here is released
    // before the next test.
    SingleTextureServer::ReleaseTextures();
}

}
}
