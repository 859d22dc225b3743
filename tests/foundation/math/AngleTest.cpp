/*
 * Pins down the angle conventions: headings run from +z towards +x, differences are signed short
 * turns, and rotations are returned as offsets. The early tests use fixed tables in degrees and
 * radians. The last one combines the functions, turning random points and then measuring the
 * result with GetXZAngle and AngleDifference, so a change of sign or direction in one of them
 * shows up there too.
 */
#include "foundation/math/Angle.h"

#include "foundation/math/VertexBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace Tovu {
namespace {

constexpr float kPi = 3.14159265f;

TEST(Angle, DegreesAndRadians)
{
    EXPECT_FLOAT_EQ(DegToRad(180), kPi);
    EXPECT_FLOAT_EQ(DegToRad(-90), -kPi / 2);
    EXPECT_FLOAT_EQ(RadToDeg(kPi / 2), 90);
    EXPECT_FLOAT_EQ(RadToDeg(DegToRad(37.5f)), 37.5f);
}

TEST(Angle, DifferenceIsTheSignedShortTurn)
{
    // The result is the turn from a to b: 45 to 225.5 is 180.5 forwards, so -179.5 is shorter.
    // Exact half turns can have either sign: 0 to 180 gives 180 and 180 to 0 gives -180, while 90
    // to -90 gives 180, as if -90 were 270.
    const struct {
        float a, b, expected;
    } kCases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180},   {180, 0, -180},  {-90, 270, 0},
        {720, 45, 45}, {0, 0, 0},      {-1, 1, 2},      {90, -90, 180},  {-725, 5, 10},
        {359.5f, 0.5f, 1}, {45, 225.5f, -179.5f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(AngleDifference(c.a, c.b), c.expected, 1e-4);
    }
}

TEST(Angle, DifferenceEndsForHugeAndInfiniteAngles)
{
    EXPECT_NEAR(AngleDifference(3.6e12f, 3.6e12f + 0), 0, 1e-4);
    // Neighbouring floats of this size lie far more than 360 apart, so only the range can be
    // checked. Taking 360 away leaves the value unchanged, so a loop of such steps would not end.
    float huge = 1e30f;
    float d = AngleDifference(huge, 0);
    EXPECT_GE(d, -180);
    EXPECT_LE(d, 180);
    EXPECT_TRUE(std::isnan(AngleDifference(std::numeric_limits<float>::infinity(), 0)));
}

TEST(Angle, DifferenceInRadians)
{
    EXPECT_NEAR(AngleDifferenceRadians(DegToRad(350), DegToRad(10)), DegToRad(20), 1e-5);
    EXPECT_NEAR(AngleDifferenceRadians(0, -kPi / 2), -kPi / 2, 1e-5);
}

TEST(Angle, XZHeadingsRunFromPlusZTowardsPlusX)
{
    // The heading is that of the first point seen from the second: (2, 3) from (2, 4) lies towards
    // -z, which is pi.
    const struct {
        float x1, z1, x2, z2, expected;
    } kCases[] = {
        {0, 1, 0, 0, 0},          {1, 0, 0, 0, kPi / 2}, {-1, 0, 0, 0, -kPi / 2},
        {0, -1, 0, 0, kPi},       {5, 5, 4, 4, kPi / 4}, {2, 3, 2, 4, kPi},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.z1 << " from " << c.x2 << "," << c.z2);
        EXPECT_NEAR(GetXZAngle(c.x1, c.z1, c.x2, c.z2), c.expected, 1e-6);
    }
}

TEST(Angle, XZAngleDegreesPointsBackFromQToP)
{
    // Height plays no part: in the last case p lies at (-1, -1) from q in x and z, a heading of
    // -135, given as 225.
    const struct {
        VertexBase p, q;
        float expected;
    } kCases[] = {
        {{0, 0, 0}, {0, 0, 1}, 180},   // q north of p: looking back south
        {{0, 0, 0}, {0, 0, -1}, 0},    // q south of p: back along +z (or 360)
        {{0, 0, 0}, {1, 0, 0}, 270},
        {{0, 0, 0}, {-1, 0, 0}, 90},
        {{3, 7, 3}, {4, -2, 4}, 225},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.q);
        float angle = GetXZAngleDegrees(c.p, c.q);
        EXPECT_GE(angle, 0);
        EXPECT_LE(angle, 360);
        // Both 0 and 360 are accepted for straight along +z; fmod folds them together.
        EXPECT_NEAR(std::fmod(angle, 360.0f), c.expected, 1e-4);
    }
}

TEST(Angle, RotationOffsetTurnsAPointAboutTheCentre)
{
    // dx and dz are the move, not the new position. About (2, 3), the arm (0, 2) to (2, 5) turns
    // by 90 into (2, 0), so the point moves by (2, -2).
    const struct {
        float x0, z0, x1, z1, angle, dx, dz;
    } kCases[] = {
        {0, 0, 0, 1, 90, 1, -1},    // (0, 1) moves to (1, 0)
        {0, 0, 0, 1, -90, -1, -1},  // to (-1, 0)
        {0, 0, 0, 1, 180, 0, -2},   // to (0, -1)
        {0, 0, 1, 0, 90, -1, -1},   // (1, 0) moves to (0, -1)
        {2, 3, 2, 5, 90, 2, -2},    // the same turn about another centre
        {0, 0, 3, 4, 0, 0, 0},
        {1, 1, 1, 1, 90, 0, 0},     // on the centre
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.z1 << " by " << c.angle);
        // A value no case expects, so an output left unwritten fails even where the offset is
        // zero.
        float dx = 99;
        float dz = 99;
        EXPECT_TRUE(GetRotationOffsetXZ(c.x0, c.z0, c.x1, c.z1, c.angle, dx, dz));
        EXPECT_NEAR(dx, c.dx, 1e-5);
        EXPECT_NEAR(dz, c.dz, 1e-5);
    }
}

TEST(Angle, RotationOffsetKeepsTheDistanceAndAddsTheHeading)
{
    // The fixed seed repeats the same sequence, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-50, 50);
    std::uniform_real_distribution<float> turn(-400, 400);
    for (int i = 0; i < 500; ++i) {
        float x0 = coordinate(random), z0 = coordinate(random);
        float x1 = coordinate(random), z1 = coordinate(random);
        float angle = turn(random);
        float dx = 0, dz = 0;
        GetRotationOffsetXZ(x0, z0, x1, z1, angle, dx, dz);
        float nx = x1 + dx, nz = z1 + dz;
        float before = std::hypot(x1 - x0, z1 - z0);
        EXPECT_NEAR(std::hypot(nx - x0, nz - z0), before, 1e-3);
        // Close to the centre, small rounding errors swing the heading widely, so it is checked
        // only beyond one unit.
        if (before > 1) {
            float headingBefore = RadToDeg(GetXZAngle(x1, z1, x0, z0));
            float headingAfter = RadToDeg(GetXZAngle(nx, nz, x0, z0));
            // Headings wrap, so they can't be subtracted directly: 170 turned by 20 is 190, which
            // GetXZAngle reports as -170, and AngleDifference gives 0 for the pair.
            EXPECT_NEAR(AngleDifference(headingBefore + angle, headingAfter), 0, 0.05);
        }
    }
}

}
}
