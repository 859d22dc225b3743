/*
 * Drives movement functions, made by kind name and loaded from in-memory text, with a hand-stepped
 * clock, and compares the placements they write with values worked out by hand. The fixture owns
 * the engine, the recording sound player and the clock, and a test passes one Orientation through
 * repeated updates, so each result builds on the previous frame. A function has to be loaded
 * before it is ticked, and the engine's time is set before each tick's Recalc. Load failures are
 * checked through the exact text printed to stdout; sounds and screen shake are checked as side
 * effects of the blockers.
 */
#include "scene/motion/Function.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/Orientation.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/motion/FunctionBlocker.h"
#include "scene/motion/FunctionCtrlPoints.h"
#include "scene/motion/SingleFunctionFactory.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// One frame's time step: exact in binary, so steps add up to whole seconds.
constexpr double kStep = 1.0 / 32.0;

class CountingSoundPlayer : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float volume) override
    {
        m_wavs.push_back(name.substr(name.rfind('/') + 1) + "@" + std::to_string(volume));
        return true;
    }
    // Counts exact matches of file name and volume together, so the same sound at another volume
    // is not included.
    int Count(const std::string& entry) const
    {
        int count = 0;
        for (const std::string& wav : m_wavs)
            count += wav == entry ? 1 : 0;
        return count;
    }
    std::vector<std::string> m_wavs;
};

// GoogleTest builds a new fixture for each test, so the clock, the recorded sounds and the output
// start empty there. Loops over cases inside one test share them.
class FunctionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGameConfigDefaults();
        m_sounds = SharedPtr<CountingSoundPlayer>(new CountingSoundPlayer);
        m_engine->SetSoundPlayer(m_sounds);
        m_engine->SetTime(0.0);
    }
    // Looks the kind up in the shared factory and loads it. The expectations here don't stop the
    // test: an unknown kind is reported and comes back as a null pointer, so callers that
    // dereference the result must name a known kind.
    SharedPtr<Function> Make(const std::string& kind, const std::string& text)
    {
        SharedPtr<Function> function(Singleton<SingleFunctionFactory>::Instance()->Create(kind));
        EXPECT_TRUE(function) << kind;
        if (function) {
            EXPECT_TRUE(LoadFrom(*function, text)) << m_output;
        }
        return function;
    }
    // Reads the function's parameters from the text as the file "t.move";
    // what was printed goes to m_output.
    bool LoadFrom(Function& function, const std::string& text)
    {
        File file(true, File::kImplMemory);
        static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData("1\n" + text);
        EXPECT_TRUE(file.OpenRead("t.move"));
        // Only Load runs under the capture, so m_output holds its messages alone. Each capture
        // must be ended by GetCapturedStdout before the next one starts.
        testing::internal::CaptureStdout();
        const bool loaded = function.Load(file);
        m_output = testing::internal::GetCapturedStdout();
        return loaded;
    }
    // Moves the engine's clock on by one step and updates the function.
    void Tick(Function& function, Orientation& o)
    {
        m_time += kStep;
        m_engine->SetTime(m_time);
        function.Recalc(o);
    }
    // Ticks until the clock reads the time (a multiple of the step).
    void RunTo(double time, Function& function, Orientation& o)
    {
        // The half step of slack makes the loop stop at the tick nearest the wanted time: from 0,
        // RunTo(1.0) makes 32 ticks. A time already reached makes none.
        while (m_time < time - kStep / 2)
            Tick(function, o);
    }

    FreshEngine m_engine;
    SharedPtr<CountingSoundPlayer> m_sounds;
    std::string m_output;
    // Mirrors the engine's clock; both start at 0. It is not reset between functions made in one
    // test.
    double m_time = 0.0;
};

Orientation Place(float x, float y, float z, float xRot, float yRot, float zRot)
{
    Orientation o;
    o.SetVertex(VertexBase(x, y, z));
    o.SetXRot(xRot);
    o.SetYRot(yRot);
    o.SetZRot(zRot);
    return o;
}

// Angles are compared as plain numbers, so 0 and 360 count as different. A NaN fails too, since no
// comparison with it holds.
void ExpectPlace(const Orientation& actual, const Orientation& expected)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), 1e-4);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), 1e-4);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), 1e-4);
    EXPECT_NEAR(actual.GetXRot(), expected.GetXRot(), 1e-3);
    EXPECT_NEAR(actual.GetYRot(), expected.GetYRot(), 1e-3);
    EXPECT_NEAR(actual.GetZRot(), expected.GetZRot(), 1e-3);
}

TEST_F(FunctionTest, FactoryKnowsTheSixKindsAndNothingElse)
{
    SingleFunctionFactory factory;
    for (const char* kind : {"shm_move", "shm_rotate", "points", "rotate", "blocker", "timed_blocker"}) {
        std::unique_ptr<Function> function(factory.Create(kind));
        EXPECT_TRUE(function) << kind;
    }
    std::unique_ptr<Function> shmRotate(factory.Create("shm_rotate"));
    EXPECT_TRUE(dynamic_cast<FunctionSimpleRotation*>(shmRotate.get()));
    std::unique_ptr<Function> timed(factory.Create("timed_blocker"));
    EXPECT_TRUE(dynamic_cast<FunctionTimedBlocker*>(timed.get()));
    // Names match exactly: another case or a trailing space gives null.
    for (const char* kind : {"", "Rotate", "spin", "shm_move "})
        EXPECT_FALSE(std::unique_ptr<Function>(factory.Create(kind))) << kind;
}

// A placement that stops short reports its own message before the kind's.
TEST_F(FunctionTest, MissingValuesAreReportedOnceWithTheKindsMessage)
{
    const std::string kSixFloats = "0\n0\n0\n0\n0\n0\n";
    struct Case {
        const char* kind;
        std::string text;
        bool loads;
        std::string output;
    };
    const Case cases[] = {
        {"rotate", "", false, "t.move, Line 1: \nFunction rotate expected x vel\n"},
        {"rotate", "1\n2\n", false, "t.move, Line 3: \nFunction rotate expected z vel\n"},
        {"rotate", "1\n2\n3\n", true, ""},
        {"shm_move", "2\n0\n3\n10\n", false, "t.move, Line 5: \nExpected function period Y.\n"},
        {"shm_rotate", "2\n0\n3\n10\n1\n1\n1\n1\n0\n0\n", false,
         "t.move, Line 11: \nExpected function multiplier Z.\n"},
        {"shm_move", "2\n0\n3\n10\n0\n0\n0\n0\n0\n0\n0\n0\n", true, ""},
        {"blocker", "0\n0\n0\n", false,
         "t.move, Line 4: \nExpected orientation X rotation.\nt.move, Line 4: \nFailed to load Before orientation in function.\n"},
        {"blocker", kSixFloats + "1\n", false,
         "t.move, Line 8: \nExpected orientation Y.\nt.move, Line 8: \nFailed to load After orientation in function.\n"},
        {"blocker", kSixFloats + kSixFloats, false, "t.move, Line 13: \nFailed to load duration in function.\n"},
        {"timed_blocker", kSixFloats + kSixFloats + "2\n", false, "t.move, Line 14: \nExpected open time.\n"},
        {"timed_blocker", kSixFloats + kSixFloats + "2\n3\n", true, ""},
        {"points", "", false,
         "t.move, Line 1: \nUnexpected end of file, wanted integer.\nt.move, Line 1: \nExpected number of control "
         "points.\n"},
        {"points", "3\n", false, "t.move, Line 2: \nRequired at least four control points.\n"},
        {"points", "4\n0\n" + kSixFloats, false, "t.move, Line 9: \nExpected control point time value.\n"},
        {"points", "4\n0\n" + kSixFloats + "1\n0\n", false,
         "t.move, Line 11: \nExpected orientation Y.\nt.move, Line 11: \nFailed to load orientation for control point.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        std::unique_ptr<Function> function(Singleton<SingleFunctionFactory>::Instance()->Create(c.kind));
        // Has to be the fatal form, because the next line dereferences the pointer.
        ASSERT_TRUE(function);
        EXPECT_EQ(LoadFrom(*function, c.text), c.loads);
        EXPECT_EQ(m_output, c.output);
    }
}

TEST_F(FunctionTest, ShmMoveSwingsXBetweenSevenAndThirteenFromTenAndLeavesSwitchedOffAxes)
{
    // Period 2, no phase, amplitude 3 about 10 on x; y and z have period 0.
    SharedPtr<Function> f = Make("shm_move", "2\n0\n3\n10\n0\n1\n1\n1\n0\n1\n1\n1\n");
    // The start x of 0 is replaced by 10 at once: the swing sets the coordinate and doesn't add to
    // it. y and z keep 5 and -4 although their amplitude and centre are 1, because a period of 0
    // switches the axis off.
    Orientation o = Place(0, 5, -4, 0, 30, 0);
    f->Recalc(o);  // the first frame has a time step of 0
    ExpectPlace(o, Place(10, 5, -4, 0, 30, 0));
    struct Sample {
        double time;
        float x;
    };
    // x = 10 + 3 sin(2 pi t / 2): at 0.25 the sine is sqrt(0.5), at 0.5 it is 1, at 1.5 it is -1.
    // The last sample repeats the one at 0.5 a full period later.
    const Sample samples[] = {{0.25, 10 + 3 * std::sqrt(0.5f)}, {0.5, 13}, {1.0, 10}, {1.5, 7}, {2.0, 10},
        {2.5, 13}};
    float lowest = 10, highest = 10;
    for (const Sample& s : samples) {
        // Ticks by hand instead of through RunTo so that the extremes cover every frame, not just
        // the samples. The peaks at 0.5 and 1.5 fall exactly on ticks 16 and 48.
        while (m_time < s.time - kStep / 2) {
            Tick(*f, o);
            lowest = std::min(lowest, o.GetX());
            highest = std::max(highest, o.GetX());
        }
        SCOPED_TRACE(s.time);
        ExpectPlace(o, Place(s.x, 5, -4, 0, 30, 0));
    }
    EXPECT_NEAR(lowest, 7, 1e-4);
    EXPECT_NEAR(highest, 13, 1e-4);
}

TEST_F(FunctionTest, ShmRotateTurnsTheAnglesAndLeavesThePosition)
{
    // y angle 45 + 90 sin(2 pi (t + 1) / 4): 135 at t = 0, 45 at t = 1.
    SharedPtr<Function> f = Make("shm_rotate", "0\n0\n0\n0\n4\n1\n90\n45\n0\n0\n0\n0\n");
    Orientation o = Place(1, 2, 3, 10, 0, 20);
    f->Recalc(o);
    ExpectPlace(o, Place(1, 2, 3, 10, 135, 20));
    RunTo(1.0, *f, o);
    ExpectPlace(o, Place(1, 2, 3, 10, 45, 20));
}

TEST_F(FunctionTest, RotateTurnsAtItsVelocityAndKeepsTheAngleWithinATurn)
{
    struct Case {
        float velocity;
        float start;
        double seconds;
        float end;
    };
    // A full turn is dropped and the sign kept: 350 + 22.5 = 372.5 becomes 12.5, and -350 - 22.5 =
    // -372.5 becomes -12.5. In the last case 4.5 seconds give 405, which becomes 45.
    const Case cases[] = {
        {90, 0, 1.0, 90},
        {90, 350, 0.25, 12.5},
        {-90, -350, 0.25, -12.5},
        {90, 0, 4.5, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SharedPtr<Function> f = Make("rotate", "0\n" + std::to_string(c.velocity) + "\n0\n");
        Orientation o = Place(1, 2, 3, 0, c.start, 0);
        // The clock runs on from the previous case, so the end is relative to it.
        const double end = m_time + c.seconds;
        while (m_time < end - kStep / 2) {
            Tick(*f, o);
            EXPECT_LT(std::fabs(o.GetYRot()), 360);
        }
        ExpectPlace(o, Place(1, 2, 3, 0, c.end, 0));
    }
}

TEST_F(FunctionTest, BlockerTicksOnTheWayThenShakesAndSoundsOnceAndStays)
{
    // From (0,0,0 / 0,0,0) to (4,0,0 / 0,90,0) in 2 seconds; the repeating
    // sound's period is the default 1 second.
    SharedPtr<Function> f = Make("blocker", "0\n0\n0\n0\n0\n0\n4\n0\n0\n0\n90\n0\n2\n");
    ScreenShake& shake = m_engine->GetScreenShake();
    Orientation o;
    // Halfway through the 2 seconds both position and angle are halfway. The timer stands at
    // exactly 1 second here, which does not sound yet.
    RunTo(1.0, *f, o);
    ExpectPlace(o, Place(2, 0, 0, 0, 45, 0));
    EXPECT_EQ(m_sounds->m_wavs.size(), 0u);
    Tick(*f, o);  // the sound timer passes 1 second at 33/32
    EXPECT_EQ(m_sounds->m_wavs, std::vector<std::string>{"lusk-tick.wav@1.000000"});
    RunTo(2.0, *f, o);
    ExpectPlace(o, Place(4, 0, 0, 0, 90, 0));
    EXPECT_FALSE(shake.IsActive());
    Tick(*f, o);  // past the duration
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(m_sounds->Count("blocker_final.wav@1.000000"), 1);
    // Clears the shake so that a second one during the following rest would show up.
    shake.Reset();
    RunTo(5.0, *f, o);
    ExpectPlace(o, Place(4, 0, 0, 0, 90, 0));
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(m_sounds->Count("blocker_final.wav@1.000000"), 1);
    EXPECT_EQ(m_sounds->Count("lusk-tick.wav@1.000000"), 1);

    // Time 0 starts it again from the before placement.
    f->SetTime(0);
    // One step of 1/32 out of 2 seconds is 1/64 of the way. Arrival now falls at clock time 7, so
    // running to 8 includes the second final sound.
    Tick(*f, o);
    ExpectPlace(o, Place(4.0f / 64, 0, 0, 0, 90.0f / 64, 0));
    RunTo(8.0, *f, o);
    ExpectPlace(o, Place(4, 0, 0, 0, 90, 0));
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(m_sounds->Count("blocker_final.wav@1.000000"), 2);
}

TEST_F(FunctionTest, BlockerWithoutDurationIsThereAtOnceWithoutNaN)
{
    for (const char* duration : {"0\n", "-1\n"}) {
        SCOPED_TRACE(duration);
        // Both durations share one player; without this the second would also see the first one's
        // sound.
        m_sounds->m_wavs.clear();
        SharedPtr<Function> f = Make("blocker", std::string("0\n0\n0\n0\n0\n0\n4\n0\n0\n0\n90\n0\n") + duration);
        Orientation o;
        f->Recalc(o);  // a step of 0 at time 0
        ExpectPlace(o, Place(4, 0, 0, 0, 90, 0));
        for (int i = 0; i < 4; ++i)
            Tick(*f, o);
        ExpectPlace(o, Place(4, 0, 0, 0, 90, 0));
        EXPECT_EQ(m_sounds->m_wavs, std::vector<std::string>{"blocker_final.wav@1.000000"});
    }
}

TEST_F(FunctionTest, TimedBlockerMovesLikeABlockerAndKeepsItsOpenTime)
{
    SharedPtr<Function> f = Make("timed_blocker", "0\n0\n0\n0\n0\n0\n4\n0\n0\n0\n0\n0\n1\n3\n");
    EXPECT_FLOAT_EQ(dynamic_cast<FunctionTimedBlocker&>(*f).GetOpenTime(), 3);
    Orientation o;
    RunTo(0.5, *f, o);
    ExpectPlace(o, Place(2, 0, 0, 0, 0, 0));
    // Well past the duration of 1 plus the open time of 3, the blocker is still at its after
    // placement: the function doesn't move it back itself.
    RunTo(10.0, *f, o);
    ExpectPlace(o, Place(4, 0, 0, 0, 0, 0));
    EXPECT_EQ(m_sounds->Count("blocker_final.wav@1.000000"), 1);
}

TEST_F(FunctionTest, PointsRunFromTheSecondToTheLastButOnePointThenStartAgain)
{
    // x positions 0, 0, 4, 4, 8 at times 0 to 4; y angles 0, 0, 90, 90, 90.
    SharedPtr<Function> f = Make("points",
        "5\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n2\n4\n0\n0\n0\n90\n0\n3\n4\n0\n0\n0\n90\n0\n4\n8\n0\n0\n0\n90\n"
        "0\n");
    ASSERT_EQ(dynamic_cast<FunctionCtrlPoints&>(*f).GetControlPoints().size(), 5u);
    // Starts at x = -1, off the path, so the sample at 0.5 shows that the placement is left alone
    // before P1.
    Orientation o = Place(-1, 0, 0, 0, 0, 0);
    struct Sample {
        double time;
        float x;
        float yRot;
    };
    // Before P1's time nothing moves; at x = 0.5 of the first segment the
    // tangents (4 and 2) give 2.25, of the second (2 and 4) 3.75.
    const Sample samples[] = {{0.5, -1, 0}, {1.0, 0, 0}, {1.5, 2.25f, 45}, {2.0, 4, 90}, {2.5, 3.75f, 90}};
    for (const Sample& s : samples) {
        RunTo(s.time, *f, o);
        SCOPED_TRACE(s.time);
        ExpectPlace(o, Place(s.x, 0, 0, 0, s.yRot, 0));
    }
    RunTo(3.0 - kStep, *f, o);
    const Orientation last = o;
    Tick(*f, o);  // passes P3's time: the path starts again
    EXPECT_FLOAT_EQ(f->GetTime(), 0);
    ExpectPlace(o, last);
    // The function's time is now 0.5, before P1's time of 1, so the last placement is held. At
    // clock time 4 it reaches 1 and jumps to P1.
    RunTo(3.5, *f, o);
    ExpectPlace(o, last);
    RunTo(4.0, *f, o);
    ExpectPlace(o, Place(0, 0, 0, 0, 0, 0));
}

TEST_F(FunctionTest, PointsWarnOfAFirstTimeOtherThanZeroAndMakeItZero)
{
    std::unique_ptr<Function> f(Singleton<SingleFunctionFactory>::Instance()->Create("points"));
    // The odd first time is only a warning: loading still succeeds, and the stored 0.5 is replaced
    // by 0.
    EXPECT_TRUE(LoadFrom(*f, "4\n0.5\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n2\n0\n0\n0\n0\n0\n0\n3\n0\n0\n0\n0\n0\n0\n"));
    EXPECT_EQ(m_output, "t.move, Line 3: \nWarning: first control point time should be 0.\n");
    EXPECT_FLOAT_EQ(dynamic_cast<FunctionCtrlPoints&>(*f).GetControlPoints()[0].time, 0);
}

}
}
