#include "world/behaviours/HeadingInterpolator.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/CharacterGameObject.h"
#include "foundation/math/Orientation.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {
namespace {

// A fresh engine whose time step is 1/30 second, so that each update closes
// 4.5 / 30 = 0.15 of the remaining angle, and a character turned by the
// tests. Updating the interpolator does not move the character, so it needs
// no mesh.
class HeadingInterpolatorTest : public testing::Test {
protected:
    void SetUp() override { SetGameConfigDefaults(); }
    void Turn(float yRot)
    {
        Orientation turned;
        turned.SetYRot(yRot);
        m_character.SetOrientation(turned);
    }
    void UpdateAfter(float step)
    {
        m_engine->SetTime(m_engine->GetElapsedTime() + step);
        ASSERT_FLOAT_EQ(m_engine->GetDeltaTime(), step);
        m_interpolator.Update(&m_character);
    }
    float YRot() { return m_character.GetOrientation()->GetYRot(); }

    FreshEngine m_engine;
    CharacterGameObject m_character;
    HeadingInterpolator m_interpolator;
};

const float kFrame = 1.0f / 30;

TEST_F(HeadingInterpolatorTest, StartsAtZeroUnchanged)
{
    EXPECT_FLOAT_EQ(m_interpolator.GetTarget(), 0.0f);
    EXPECT_FALSE(m_interpolator.IsChanged());
}

TEST_F(HeadingInterpolatorTest, OneFrameSetsTheHeadingAndClosesTheAngleTheShorterWay)
{
    const struct {
        const char* name;
        float from, target, to;
    } kCases[] = {
        // 350 to 10: diff -340, aimed at 370; 350 + 0.15 x 20.
        {"350 to 10 rises", 350, 10, 353},
        // 359 to 10: 359 + 0.15 x 11 = 360.65, stored less a whole turn.
        {"359 to 10 wraps past 360", 359, 10, 0.65f},
        // 10 to 350: diff 340, aimed at -10; 10 - 0.15 x 20.
        {"10 to 350 falls", 10, 350, 7},
        {"1 to 350 falls below 0", 1, 350, -0.65f},
        {"100 to 40 plain", 100, 40, 91},
        // Exactly 180 either way is not adjusted.
        {"0 to 180", 0, 180, 27},
        {"190 to 10", 190, 10, 163},
        // The stop compares before the adjustment: diff 359.5, aimed at -10,
        // -9.5 - 0.15 x 0.5.
        {"-9.5 to 350 keeps easing", -9.5f, 350, -9.575f},
        // Diff 600, adjusted once to aim at -60: the longer way round.
        {"-300 to 300", -300, 300, -264},
        {"300 to -300", 300, -300, 264},
        // Within 1 degree the rotation stays.
        {"10 to 10.5 stays", 10, 10.5f, 10},
        {"10 to 9.2 stays", 10, 9.2f, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadingInterpolator interpolator;
        Turn(c.from);
        m_character.SetHeading(123);
        interpolator.SetTarget(c.target);
        EXPECT_TRUE(interpolator.IsChanged());
        m_engine->SetTime(m_engine->GetElapsedTime() + kFrame);
        interpolator.Update(&m_character);
        EXPECT_FALSE(interpolator.IsChanged());
        EXPECT_NEAR(YRot(), c.to, 1e-3);
        // The direction of travel is the target's, not the body's.
        EXPECT_FLOAT_EQ(m_character.GetHeading(), c.target);
        float sinH = 0;
        float cosH = 0;
        m_character.GetHeadingVector(&sinH, &cosH);
        EXPECT_NEAR(sinH, std::sin(c.target * 3.14159265f / 180), 1e-5);
        EXPECT_NEAR(cosH, std::cos(c.target * 3.14159265f / 180), 1e-5);
    }
}

TEST_F(HeadingInterpolatorTest, TurnFrom350To10WrapsThenStopsWithinOneDegree)
{
    // Unwrapped, the body is at 370 - 20 x 0.85^n after n frames: past 360
    // at frame 5 (361.13, stored 1.13), within 1 degree after frame 19
    // (370 - 0.912 = 369.088, stored 9.088), and still from then on.
    Turn(350);
    m_interpolator.SetTarget(10);
    const struct {
        int frame;
        float yRot;
    } kFrames[] = {{1, 353}, {2, 355.55f}, {4, 359.56f}, {5, 1.126f}, {18, 8.928f}, {19, 9.088f}, {25, 9.088f}};
    int frame = 0;
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.frame);
        while (frame < f.frame) {
            UpdateAfter(kFrame);
            ++frame;
        }
        EXPECT_NEAR(YRot(), f.yRot, 2e-3);
    }
}

TEST_F(HeadingInterpolatorTest, AnEqualTargetLeavesTheHeadingAlone)
{
    // The stored target starts at 0: setting 0 changes nothing.
    Turn(0);
    m_character.SetHeading(50);
    m_interpolator.SetTarget(0);
    EXPECT_FALSE(m_interpolator.IsChanged());
    UpdateAfter(kFrame);
    EXPECT_FLOAT_EQ(m_character.GetHeading(), 50);

    m_interpolator.SetTarget(10);
    UpdateAfter(kFrame);
    EXPECT_FLOAT_EQ(m_character.GetHeading(), 10);
    m_character.SetHeading(70);
    m_interpolator.SetTarget(10);
    EXPECT_FALSE(m_interpolator.IsChanged());
    UpdateAfter(kFrame);
    EXPECT_FLOAT_EQ(m_character.GetHeading(), 70);
    EXPECT_FLOAT_EQ(m_interpolator.GetTarget(), 10);
}

TEST_F(HeadingInterpolatorTest, ATimeStepOfZeroLeavesTheRotation)
{
    Turn(350);
    m_interpolator.SetTarget(10);
    UpdateAfter(0);
    EXPECT_NEAR(YRot(), 350, 1e-4);
    EXPECT_FLOAT_EQ(m_character.GetHeading(), 10);
}

}
}
