/*
 * Checks two-dimensional vectors and the segments built from them. Vectors compare within a small
 * tolerance, which the other tests lean on when they compare computed results with EXPECT_EQ.
 * Segments compare without regard to direction, and their intersection reports a point only when
 * there is a single crossing.
 */
#include "foundation/math/Vec2.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(Vec2, EqualityUsesTheTolerance)
{
    // Both coordinates are off by 4e-5 and still pass; 1e-4 in either one is too much.
    EXPECT_EQ(Vec2(1, 2), Vec2(1.00004f, 1.99996f));
    EXPECT_NE(Vec2(1, 2), Vec2(1.0001f, 2));
    EXPECT_NE(Vec2(1, 2), Vec2(1, 2.0001f));
}

TEST(Vec2, ArithmeticAndLength)
{
    Vec2 v = Vec2(1, 2) + Vec2(2, 2);
    EXPECT_EQ(v, Vec2(3, 4));
    EXPECT_EQ(Vec2(1, 2) - Vec2(2, 2), Vec2(-1, 0));
    EXPECT_FLOAT_EQ(v.Length(), 5);
    // 3 * -1 + 4 * 2 = 5.
    EXPECT_FLOAT_EQ(v.DotProduct(Vec2(-1, 2)), 5);
    v *= 2;
    EXPECT_EQ(v, Vec2(6, 8));
}

TEST(Vec2, NormalizeFailsOnlyForZero)
{
    Vec2 v(3, -4);
    EXPECT_TRUE(v.Normalize());
    // The length is 5, so each coordinate is divided by 5.
    EXPECT_EQ(v, Vec2(0.6f, -0.8f));
    Vec2 zero;
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(Segment2, EqualInEitherDirection)
{
    Segment2 s(Vec2(0, 0), Vec2(1, 2));
    EXPECT_TRUE(s == Segment2(Vec2(0, 0), Vec2(1, 2)));
    EXPECT_TRUE(s == Segment2(Vec2(1, 2), Vec2(0, 0)));
    // Exchanging the coordinates of an end point is not the same as exchanging the ends.
    EXPECT_FALSE(s == Segment2(Vec2(0, 0), Vec2(2, 1)));
    EXPECT_FLOAT_EQ(Segment2(Vec2(1, 1), Vec2(4, 5)).Length(), 5);
}

TEST(Segment2, Intersects)
{
    const struct {
        Segment2 a, b;
        bool hits;
        Vec2 point;
    } kCases[] = {
        {{{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, true, {1, 0}},
        {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, {}},      // parallel
        {{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, false, {}},      // overlapping but parallel
        {{{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, {1, 1}},
        {{{0, 0}, {1, 0}}, {{1, -1}, {1, 1}}, true, {1, 0}},  // end point touching
        {{{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, false, {}},     // beyond this segment's end
        {{{0, 0}, {4, 0}}, {{2, 1}, {2, 3}}, false, {}},      // beyond the other's end
        {{{0, 0}, {4, 0}}, {{2, 0}, {2, 3}}, true, {2, 0}},   // the other's end touching
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.p0.x << "," << c.a.p0.y << " " << c.b.p0.x << "," << c.b.p0.y);
        // A marker that must survive a miss: the point is written only when the segments meet, so
        // callers may not read it otherwise.
        Vec2 point(99, 99);
        EXPECT_EQ(c.a.Intersects(c.b, point), c.hits);
        if (c.hits)
            EXPECT_EQ(point, c.point);
        else
            EXPECT_EQ(point, Vec2(99, 99));
    }
}

TEST(Vec2, ToStringHasTwoDecimals)
{
    EXPECT_EQ(Vec2(1, 2).ToString(), "1.00, 2.00");
    // -0.125 is stored exactly and lies halfway between two results; it goes to the even last
    // digit, -0.12.
    EXPECT_EQ(Vec2(-0.125f, 10.5f).ToString(), "-0.12, 10.50");
}

}
}
