/*
 * Checks explosion effects: how they load from a file, how their particles start, sink and expire,
 * and what they draw. An effect gets its particles from Load or Init, but they count as finished
 * until Reset places them and gives them velocities. Draw then advances them by the engine's
 * clock, so the tests set the time before each draw and compare the recorded GL calls, the probe's
 * log or the particles themselves. The multicolour kind wraps each particle's solid in a colour
 * taken from a cycle that all its effects share. The last tests load the shipped files and draw
 * into a hidden window.
 */
#include "world/effects/ExplosionEffect.h"

#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "scene/attributes/AttribDecorator.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A square of side 1 in the x-y plane facing +z, for the effect files.
std::string SquareLeaf()
{
    // Two triangles share the diagonal from (0, 0) to (1, 1). Both run counter-clockwise seen from
    // +z, which makes that side the front.
    return LeafLines("4\n", 2,
                     {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0},
                      {0, 1, 0, 0, 0}},
                     false, 0, 1);
}

// Keeps its own clock and a log of what the probe solid is asked to do, next to the recorder's
// list of GL calls.
class ExplosionEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random velocities repeat from run to run.
        std::srand(7);
        m_files.Write("square.leaf", SquareLeaf());
        // The engine is a singleton that outlives each test, so its clock is set back to 0 to
        // match m_time.
        m_engine->SetTime(0.0);
    }
    // One frame of the given length, then a draw of the effect.
    void DrawFrame(Effect& effect, double seconds)
    {
        // The engine takes an absolute time, so the frame lengths are added up here.
        m_time += seconds;
        m_engine->SetTime(m_time);
        effect.Draw();
    }
    int CountCalls(const std::string& start) const
    {
        // Searching backwards from position 0 can match at the very start only, so this tests for
        // a prefix without scanning the whole call.
        return int(std::count_if(Calls().begin(), Calls().end(),
                                 [&](const std::string& call) { return call.rfind(start, 0) == 0; }));
    }
    const std::vector<std::string>& Calls() const { return m_files.Recorder().Calls(); }
    // The probe writes into m_log through a pointer, under the name "p", which gives the entries
    // "p:Update" and "p:Draw".
    SharedPtr<SolidComponent> Probe() { return SharedPtr<SolidComponent>(new ProbeNode(&m_log, "p")); }
    int ProbeDraws() const { return int(std::count(m_log.begin(), m_log.end(), "p:Draw")); }

    SolidFiles m_files;
    SingleEngine* m_engine = Singleton<SingleEngine>::Instance();
    std::vector<std::string> m_log;
    double m_time = 0.0;
};

TEST_F(ExplosionEffectTest, LoadsTheFileAndSpreadsVelocitiesWithinAQuarterOfTheMaximum)
{
    m_files.Write("burst.txt", "// Solid\nsquare.leaf\n// Particles\n10\n// Max velocity\n2\n// Max time\n1.5\n");
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load("burst.txt"));
    ASSERT_EQ(effect.GetParticles().size(), 10u);
    // Both start beyond the opposite end of the range, so the first component replaces each of
    // them.
    float lowest = 1.0f;
    float highest = -1.0f;
    // 20 resets of 10 particles with 3 components each give the 600 values. With a maximum of 2
    // they must lie from -0.5 up to, but not including, 0.5.
    for (int round = 0; round < 20; ++round) {
        effect.Reset(VertexBase(1, 2, 3));
        for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
            for (float v : {p.vx, p.vy, p.vz}) {
                EXPECT_GE(v, -0.5f);
                EXPECT_LT(v, 0.5f);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
            EXPECT_EQ(p.x, 1.0f);
            EXPECT_EQ(p.y, 2.0f);
            EXPECT_EQ(p.z, 3.0f);
            // Whatever the file's maximum time says.
            EXPECT_EQ(p.life, 6.0f);
            EXPECT_EQ(p.age, 0.0f);
            EXPECT_FALSE(p.isFinished);
        }
    }
    // 600 draws fill the range.
    EXPECT_LT(lowest, -0.45f);
    EXPECT_GT(highest, 0.45f);
}

TEST_F(ExplosionEffectTest, BadFilesFailWithTheirMessage)
{
    m_files.Write("square-only.txt", "square.leaf\n");
    m_files.Write("no-velocity.txt", "square.leaf\n10\n");
    m_files.Write("no-time.txt", "square.leaf\n10\n2\n");
    m_files.Write("no-solid.txt", "missing.leaf\n10\n2\n6\n");
    // The line is a comment and is skipped, so the file counts as having no solid name.
    m_files.Write("empty.txt", "// nothing\n");
    m_files.Write("huge.txt", "square.leaf\n2000000000\n2\n6\n");
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"absent.txt", "Failed to open explosion effect file."},
        {"empty.txt", "Expected Solid name."},
        {"no-solid.txt", "Failed to load Solid for explosion."},
        {"square-only.txt", "Expected number of particles."},
        {"no-velocity.txt", "Expected max particle velocity."},
        {"no-time.txt", "Expected max particle time."},
        {"huge.txt", "Too many particles: 2000000000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ExplosionEffect effect;
        // Starts as true so that the check below passes only if Load itself answered false.
        bool loaded = true;
        const std::string printed = Printed([&] { loaded = effect.Load(c.file); });
        EXPECT_FALSE(loaded);
        // The message is looked for inside the output, which leaves room for other lines, such as
        // one about the solid that was not found.
        EXPECT_NE(printed.find(std::string(c.message) + "\n"), std::string::npos) << printed;
        EXPECT_TRUE(effect.GetParticles().empty());
        // Drawing a failed effect does nothing.
        m_files.Recorder().ClearCalls();
        effect.Reset(VertexBase(0, 0, 0));
        effect.Draw();
        EXPECT_EQ(CountCalls("Translate"), 0);
    }
}

TEST_F(ExplosionEffectTest, FailedReloadKeepsTheEarlierParticles)
{
    m_files.Write("burst.txt", "square.leaf\n3\n2\n6\n");
    m_files.Write("short.txt", "square.leaf\n5\n");
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load("burst.txt"));
    // The count of 5 is read before the missing velocity ends the load, yet the effect still has
    // its 3 particles: a failed load must not replace them halfway.
    Printed([&] { EXPECT_FALSE(effect.Load("short.txt")); });
    EXPECT_EQ(effect.GetParticles().size(), 3u);
}

TEST_F(ExplosionEffectTest, ParticlesSinkFasterEachFrameAndMoveOncePerFrame)
{
    // No spread, so only the sinking moves the particle: after frame n of
    // 0.04 s its downward speed is n x 0.0004 and it has sunk by the sum.
    ExplosionEffect effect;
    // The arguments are the number of particles, their solid, the maximum velocity and the maximum
    // time.
    effect.Init(1, Probe(), 0.0f, 1.0f);
    effect.Reset(VertexBase(1, 2, 3));
    m_files.Recorder().ClearCalls();
    DrawFrame(effect, 0.04);
    DrawFrame(effect, 0.04);
    DrawFrame(effect, 0.04);
    std::vector<std::string> translates;
    for (const std::string& call : Calls())
        if (call.rfind("Translate", 0) == 0)
            translates.push_back(call);
    // The downward speeds are 0.0004, 0.0008 and 0.0012, so the particle has sunk by 0.0004,
    // 0.0012 and 0.0024 in all. Each frame moves it by its speed as it stands, without multiplying
    // by the frame's length.
    EXPECT_EQ(translates,
              (std::vector<std::string>{"Translate(1,1.9996,3)", "Translate(1,1.9988,3)", "Translate(1,1.9976,3)"}));
    // vy counts downwards: it is positive here while y falls.
    EXPECT_FLOAT_EQ(effect.GetParticles()[0].vy, 0.0012f);
    // The frame runs with lighting and depth writes off, restored after.
    TovuGL::Enable(TovuGL::Lighting);
    m_files.Recorder().ClearCalls();
    DrawFrame(effect, 0.04);
    // The fourth frame sinks by 0.0016 more, 0.004 in all, which gives 1.996. The state changes
    // enclose the drawing and are undone in reverse order, so later drawing finds lighting and
    // depth writes on again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PushAttrib(7)", "Disable(2)", "SetDepthMask(0)", "PushMatrix()",
                                                 "Translate(1,1.996,3)", "DrawTriList(0)", "PopMatrix()",
                                                 "SetDepthMask(1)", "Enable(2)", "PopAttrib()"}));
    // The solid is updated before it is drawn.
    EXPECT_EQ(m_log[0], "p:Update");
    EXPECT_EQ(m_log[1], "p:Draw");
}

TEST_F(ExplosionEffectTest, ParticlesLiveSixSecondsAndTheEffectEndsOneFrameAfterTheLast)
{
    // At 0.035 s a frame the age passes 6 s in frame 172 (6.02 s), which is
    // still drawn; frame 173 finds nothing running.
    struct Step {
        int frame;
        int drawsSoFar;
        bool finished;
    };
    // Two particles are drawn in each frame while they live, so frame 171 makes 342 draws and
    // frame 172 makes 344, where the count stays. The maximum time of 0.5 given to Init does not
    // shorten this.
    const Step steps[] = {
        {1, 2, false}, {171, 342, false}, {172, 344, false}, {173, 344, true}, {200, 344, true},
    };
    ExplosionEffect effect;
    effect.Init(2, Probe(), 1.0f, 0.5f);
    effect.Reset(VertexBase(0, 0, 0));
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        // The rows continue one run of the effect, so the frame and draw counts carry over from
        // row to row.
        while (frame < step.frame) {
            DrawFrame(effect, 0.035);
            ++frame;
        }
        EXPECT_EQ(ProbeDraws(), step.drawsSoFar);
        EXPECT_EQ(effect.IsFinished(), step.finished);
    }
    // The frame that finds the effect over still brackets its flags; later
    // frames reach the renderer no more.
    m_files.Recorder().ClearCalls();
    DrawFrame(effect, 0.035);
    EXPECT_TRUE(Calls().empty());

    // A reset revives it.
    effect.Reset(VertexBase(0, 0, 0));
    EXPECT_FALSE(effect.IsFinished());
    DrawFrame(effect, 0.035);
    // The revived effect draws its two particles once more, 344 + 2.
    EXPECT_EQ(ProbeDraws(), 346);
}

TEST_F(ExplosionEffectTest, NeverResetEffectFinishesAtItsFirstDrawWithoutDrawing)
{
    ExplosionEffect effect;
    effect.Init(4, Probe(), 1.0f, 6.0f);
    DrawFrame(effect, 0.035);
    // Without a Reset the particles are still marked finished, so the first frame finds nothing
    // running and ends the effect.
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_EQ(ProbeDraws(), 0);
}

TEST_F(ExplosionEffectTest, ResetOfARunningEffectRestartsEveryParticleAtTheNewPlace)
{
    ExplosionEffect effect;
    effect.Init(3, Probe(), 1.0f, 6.0f);
    effect.Reset(VertexBase(0, 0, 0));
    for (int i = 0; i < 10; ++i)
        DrawFrame(effect, 0.035);
    effect.Reset(VertexBase(5, 6, 7));
    // Ten frames have aged and moved the particles, so both the place and the age must come from
    // the second Reset.
    for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
        EXPECT_EQ(p.x, 5.0f);
        EXPECT_EQ(p.y, 6.0f);
        EXPECT_EQ(p.z, 7.0f);
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_FALSE(p.isFinished);
    }
}

TEST_F(ExplosionEffectTest, InitReplacesTheParticlesAndNoCountLeavesNone)
{
    ExplosionEffect effect;
    effect.Init(5, Probe(), 1.0f, 6.0f);
    effect.Init(2, Probe(), 1.0f, 6.0f);
    EXPECT_EQ(effect.GetParticles().size(), 2u);
    for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
        // New particles wait at the origin, marked finished, until a Reset starts them.
        EXPECT_TRUE(p.isFinished);
        EXPECT_EQ(p.x, 0.0f);
    }
    // A negative count is taken as none and still clears the two particles from before.
    effect.Init(-3, Probe(), 1.0f, 6.0f);
    EXPECT_TRUE(effect.GetParticles().empty());
}

// The colour a multicolour particle's solid is wrapped in.
Colour ParticleColour(const ExplosionEffect::Particle& particle)
{
    // The way to the colour is a composite with one component, a decorator, whose attribute holds
    // the colour. The checks are non-fatal because a function that returns a value cannot use the
    // fatal ones, so each step also guards against null and falls back to a default colour.
    auto* wrapper = dynamic_cast<SolidComposite*>(particle.solid.GetPtr());
    EXPECT_NE(wrapper, nullptr);
    if (!wrapper || wrapper->GetNumComponents() != 1)
        return Colour();
    auto* decorator = dynamic_cast<AttribDecorator*>(wrapper->GetComponent(0).GetPtr());
    EXPECT_NE(decorator, nullptr);
    auto* tint = decorator ? dynamic_cast<ColourAttrib*>(decorator->GetAttrib().GetPtr()) : nullptr;
    EXPECT_NE(tint, nullptr);
    return tint ? tint->GetColour() : Colour();
}

// Gives the place of a colour in the cycle, or -1 for any other. Exact comparison works because
// 0.5 and 1 have exact float values.
int ColourIndex(const Colour& colour)
{
    const Colour cycle[] = {{1, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {0.5f, 1, 1, 1}};
    for (int i = 0; i < 4; ++i)
        if (colour.R() == cycle[i].R() && colour.G() == cycle[i].G() && colour.B() == cycle[i].B() &&
            colour.A() == cycle[i].A())
            return i;
    return -1;
}

TEST_F(ExplosionEffectTest, MulticolourParticlesCycleTheFourColoursAcrossInits)
{
    // From the program-start list the first particle takes the second
    // colour, green; each particle after it takes the next.
    ExplosionEffectMulticolour::ResetColourCycle();
    ExplosionEffectMulticolour effect;
    effect.Init(3, Probe(), 2.0f, 6.0f);
    // Unlike the plain effect, whose second Init replaces the particles, this one adds to them: 3
    // + 6 = 9.
    effect.Init(6, Probe(), 2.0f, 6.0f);
    ASSERT_EQ(effect.GetParticles().size(), 9u);
    const Colour first = ParticleColour(effect.GetParticles()[0]);
    EXPECT_EQ(first.R(), 0.5f);
    EXPECT_EQ(first.G(), 1.0f);
    EXPECT_EQ(first.B(), 0.5f);
    EXPECT_EQ(first.A(), 1.0f);
    // Particle i takes colour (i + 1) mod 4. The sequence runs on from the third particle to the
    // fourth, where the second Init begins.
    const int kIndices[] = {1, 2, 3, 0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ColourIndex(ParticleColour(effect.GetParticles()[size_t(i)])), kIndices[i]);
    }
    // A second effect carries on the same cycle.
    ExplosionEffectMulticolour other;
    other.Init(1, Probe(), 2.0f, 6.0f);
    // The ninth particle took colour 1, so the next one made anywhere takes 2.
    EXPECT_EQ(ColourIndex(ParticleColour(other.GetParticles()[0])), 2);
    // Its maximum velocity is kept, so the particles spread.
    effect.Reset(VertexBase(0, 0, 0));
    bool moving = false;
    for (const ExplosionEffect::Particle& p : effect.GetParticles())
        moving = moving || p.vx != 0.0f || p.vz != 0.0f;
    EXPECT_TRUE(moving);
}

TEST_F(ExplosionEffectTest, MulticolourLoadBuildsColouredParticles)
{
    m_files.Write("burst.txt", "square.leaf\n4\n2\n6\n");
    ExplosionEffectMulticolour effect;
    ASSERT_TRUE(effect.Load("burst.txt"));
    ASSERT_EQ(effect.GetParticles().size(), 4u);
    // The cycle is not reset here, so the starting colour depends on what ran before. The check
    // therefore asks for any of the four and not for a certain order.
    for (const ExplosionEffect::Particle& p : effect.GetParticles())
        EXPECT_GE(ColourIndex(ParticleColour(p)), 0);
}

// The effect files the game ships, read from the build's data.glue.
TEST(ShippedExplosionEffects, LoadWithTheirSolids)
{
    ASSERT_FALSE(DemoBuildDir().empty());
    FreshEngine engine;
    ClearSceneCaches();
    File::SetRoot(DemoBuildDir() + "/", "/");
    ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    struct Shipped {
        const char* file;
        size_t particles;
        float maxComponent;  // a quarter of the file's maximum velocity
    };
    // The limits correspond to maximum velocities of 0.3 and 0.2 in the files.
    const Shipped shipped[] = {{"pet-stars-explode.txt", 24, 0.075f}, {"heartexplode.txt", 12, 0.05f}};
    for (const Shipped& effectFile : shipped) {
        SCOPED_TRACE(effectFile.file);
        ExplosionEffect effect;
        bool loaded = false;
        // Empty output means that neither the effect file nor its solid gave a message.
        EXPECT_EQ(Printed([&] { loaded = effect.Load(effectFile.file); }), "");
        ASSERT_TRUE(loaded);
        ASSERT_EQ(effect.GetParticles().size(), effectFile.particles);
        EXPECT_TRUE(effect.GetParticles()[0].solid);
        effect.Reset(VertexBase(0, 0, 0));
        for (const ExplosionEffect::Particle& p : effect.GetParticles()) {
            EXPECT_GE(p.vx, -effectFile.maxComponent);
            EXPECT_LT(p.vx, effectFile.maxComponent);
        }
    }
    ClearSceneCaches();
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot("", "/");
}

// Drawing for real over a blue background: a hidden window 480 by 320.
class ExplosionEffectDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        std::srand(11);
        m_files.Write("square.leaf", SquareLeaf());
        m_files.Write("burst.txt", "square.leaf\n12\n0.04\n6\n");
    }
    // TearDown runs before the members are destroyed, so the renderer is switched to a recorder
    // while m_context still exists.
    void TearDown() override { TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder)); }

    // Clears to the background, advances 0.035 s and draws the effect;
    // answers how many pixels are not background.
    int DrawFrame(Effect& effect)
    {
        m_context.StartDrawing();
        m_time += 0.035;
        Singleton<SingleEngine>::Instance()->SetTime(m_time);
        effect.Draw();
        // Three bytes for each pixel, 480 x 320 x 3 = 460800 in all.
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(pixels.data(), kWidth, kHeight);
        int changed = 0;
        // A pixel counts as background when red and green are under 16 and blue is over 240, which
        // allows for small rounding differences in pure blue.
        for (size_t i = 0; i < pixels.size(); i += 3)
            changed += pixels[i] < 16 && pixels[i + 1] < 16 && pixels[i + 2] > 240 ? 0 : 1;
        return changed;
    }

    SolidFiles m_files;
    TestGLContext m_context{kWidth, kHeight};
    double m_time = 0.0;
};

TEST_F(ExplosionEffectDrawing, ChangesThePixelsWhileItPlaysAndNoneAfter)
{
    ExplosionEffect effect;
    ASSERT_TRUE(effect.Load("burst.txt"));
    Singleton<SingleEngine>::Instance()->PushColour(1, 1, 1, 1);
    // Well in front of the camera and high, so the sinking squares stay in
    // view for their whole life.
    effect.Reset(VertexBase(0, 3, -20));
    std::vector<int> changed;
    for (int frame = 1; frame <= 180; ++frame) {
        const int count = DrawFrame(effect);
        // Keeps frames 1 and 90 and the nine from 172 to 180, 11 counts in all.
        if (frame == 1 || frame == 90 || frame >= 172)
            changed.push_back(count);
    }
    // Frames 1, 90 and 172 (the last drawn) show squares; 173 on nothing.
    ASSERT_EQ(changed.size(), 11u);
    EXPECT_GT(changed[0], 100);
    EXPECT_GT(changed[1], 100);
    EXPECT_GT(changed[2], 100);
    // Index 3 is frame 173, the first after the last drawn one, and index 10 is frame 180.
    for (size_t i = 3; i < changed.size(); ++i)
        EXPECT_EQ(changed[i], 0) << i;
    EXPECT_TRUE(effect.IsFinished());
}

}
}
