/*
 * Checks the distance, containment and merging functions for points, segments, triangles, polygons
 * and spheres. The three distance tests draw random shapes and compare each answer with the best
 * of many sampled points, since a sample can come close to the true minimum but not below it. They
 * also rebuild the nearest points from the returned parameters and measure again, so that distance
 * and parameters must agree. The remaining tests use small cases with results known by hand,
 * mostly at the borders where touching turns into missing.
 */
#include "foundation/math/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace Tovu {
namespace {

// Random cases, fixed seed: small triangles and segments in a box of side
// 4, with a share of degenerate and nearly parallel shapes.
class RandomShapes {
public:
    VertexBase Point()
    {
        return VertexBase(m_coordinate(m_random), m_coordinate(m_random), m_coordinate(m_random));
    }
    Triangle3 Triangle()
    {
        VertexBase p0 = Point();
        VertexBase p1 = Point();
        VertexBase p2 = Point();
        // One triangle in eight has no area and one in eight is level; the others stay as drawn.
        int kind = m_kind(m_random);
        if (kind == 0)
            p2 = p0 + (p1 - p0) * 0.5f;  // collinear
        else if (kind == 1)
            p2.y = p0.y, p1.y = p0.y;  // flat, level
        return Triangle3(p0, p1, p2);
    }
    LineSegment Segment(const Triangle3& near)
    {
        // The triangle passed in only supplies an edge and a height for the awkward cases. The
        // third kind nearly lies in the triangle's plane only when that triangle is level.
        VertexBase origin = Point();
        VertexBase end = Point();
        int kind = m_kind(m_random);
        if (kind == 0)
            end = origin;  // a point
        else if (kind == 1)
            end = origin + near.edge0 * 0.7f;  // parallel to an edge
        else if (kind == 2)
            origin.y = near.origin.y, end.y = near.origin.y + 1e-3f;  // nearly in a level plane
        // The direction keeps its full length, so r = 0 is the origin and r = 1 the end.
        return LineSegment(origin, end - origin);
    }

private:
    // All shapes draw from this one generator, so an added or reordered call changes the shapes
    // that follow it.
    std::mt19937 m_random{20261215};
    std::uniform_real_distribution<float> m_coordinate{-2, 2};
    std::uniform_int_distribution<int> m_kind{0, 7};
};

// s and u are weights along the two edges from the origin. The point lies on the triangle while
// neither is negative and s + u is at most 1.
VertexBase On(const Triangle3& t, float s, float u)
{
    return t.origin + t.edge0 * s + t.edge1 * u;
}

VertexBase On(const LineSegment& l, float r)
{
    return l.origin + l.direction * r;
}

// Gives 61 * 62 / 2 = 1891 grid points per triangle.
constexpr int kSteps = 60;

// The least squared distance from p to a grid of points on the triangle.
// Each point and distance is summed in plain floats in the order On and
// SquaredDistance take, so the answer is theirs: a call for each sum made
// this unoptimised loop most of the test's time.
float BruteForce(const VertexBase& p, const Triangle3& t)
{
    float best = 1e30f;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = float(i) / kSteps;
        const float rowX = t.origin.x + t.edge0.x * s;
        const float rowY = t.origin.y + t.edge0.y * s;
        const float rowZ = t.origin.z + t.edge0.z * s;
        // Stopping at i + j = kSteps keeps s + u at most 1, so no point beyond the third edge can
        // lower the result.
        for (int j = 0; i + j <= kSteps; ++j) {
            const float u = float(j) / kSteps;
            const float dx = p.x - (rowX + t.edge1.x * u);
            const float dy = p.y - (rowY + t.edge1.y * u);
            const float dz = p.z - (rowZ + t.edge1.z * u);
            best = std::min(best, dx * dx + dy * dy + dz * dz);
        }
    }
    return best;
}

// The slack of 1e-6 is for rounding in parameters that are clamped or divided.
void ExpectValidTriangleParameters(float s, float t)
{
    EXPECT_GE(s, -1e-6);
    EXPECT_GE(t, -1e-6);
    EXPECT_LE(s + t, 1 + 1e-6);
}

TEST(Geometry, PointSegmentDistanceMatchesSampling)
{
    RandomShapes shapes;
    for (int n = 0; n < 500; ++n) {
        SCOPED_TRACE(n);
        Triangle3 unused = shapes.Triangle();
        LineSegment l = shapes.Segment(unused);
        VertexBase p = shapes.Point();
        // Starts outside the valid range, so a parameter left unwritten fails the checks below.
        float r = -1;
        float d = SquaredDistance(p, l, &r);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 1);
        EXPECT_NEAR(d, SquaredDistance(p, On(l, r)), 1e-4);
        float best = 1e30f;
        // Both ends are sampled, and the steps are at most 6.93 / 400 = 0.017 long, 6.93 being the
        // box's diagonal. Rounding aside, the sampled best is less than 0.0001 too large, well
        // within the lower bound below.
        for (int i = 0; i <= 400; ++i)
            best = std::min(best, SquaredDistance(p, On(l, i / 400.0f)));
        EXPECT_LE(d, best + 1e-5);
        EXPECT_GE(d, best - 0.05f);
    }
}

TEST(Geometry, PointTriangleDistanceMatchesSampling)
{
    RandomShapes shapes;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        Triangle3 t = shapes.Triangle();
        VertexBase p = shapes.Point();
        float s = -1;
        float u = -1;
        float d = SquaredDistance(p, t, &s, &u);
        ExpectValidTriangleParameters(s, u);
        EXPECT_NEAR(d, SquaredDistance(p, On(t, s, u)), 1e-4);
        float best = BruteForce(p, t);
        EXPECT_LE(d, best + 1e-5);
        // The grid can miss the nearest point by part of a step, up to 6.93 / 60 = 0.12 along an
        // edge, so this bound is looser than the upper one.
        EXPECT_GE(d, best - 0.15f);
    }
}

TEST(Geometry, SegmentTriangleDistanceMatchesSampling)
{
    RandomShapes shapes;
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(n);
        Triangle3 t = shapes.Triangle();
        LineSegment l = shapes.Segment(t);
        float r = -1;
        float s = -1;
        float u = -1;
        float d = SquaredDistance(l, t, &r, &s, &u);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 1);
        ExpectValidTriangleParameters(s, u);
        EXPECT_NEAR(d, SquaredDistance(On(l, r), On(t, s, u)), 1e-4);
        // 41 points of the segment against 1891 of the triangle make 77531 distances per case.
        float best = 1e30f;
        for (int i = 0; i <= 40; ++i)
            best = std::min(best, BruteForce(On(l, i / 40.0f), t));
        EXPECT_LE(d, best + 1e-5);
        EXPECT_GE(d, best - 0.3f);
    }
}

TEST(Geometry, SegmentThroughATriangleIsExactlyZero)
{
    // Lies in the plane y = 0 with legs of 4 along x and z. A segment from y = 3 to y = -1 meets
    // it at r = 3 / 4; the hit (1, 0, 2) gives s = 1 / 4 and u = 2 / 4.
    Triangle3 t(VertexBase(0, 0, 0), VertexBase(4, 0, 0), VertexBase(0, 0, 4));
    const struct {
        VertexBase from, to;
        float r, s, u;
    } kCases[] = {
        {{1, 1, 1}, {1, -1, 1}, 0.5f, 0.25f, 0.25f},
        {{1, 3, 2}, {1, -1, 2}, 0.75f, 0.25f, 0.5f},
        {{0.5f, 0, 0.5f}, {0.5f, -1, 0.5f}, 0, 0.125f, 0.125f},  // starts on it
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from);
        float r = -1, s = -1, u = -1;
        EXPECT_EQ(SquaredDistance(LineSegment(c.from, c.to - c.from), t, &r, &s, &u), 0);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(u, c.u);
    }
    // Passing beside it or stopping short is not zero.
    EXPECT_FLOAT_EQ(SquaredDistance(LineSegment(VertexBase(3, 1, 3), VertexBase(0, -2, 0)), t), 2);
    // Stops at y = 2, so 2 * 2 = 4. The segment before it passes through (3, 0, 3), whose nearest
    // triangle point is (2, 0, 2): 1 + 1 = 2.
    EXPECT_FLOAT_EQ(SquaredDistance(LineSegment(VertexBase(1, 3, 1), VertexBase(0, -1, 0)), t), 4);
}

TEST(Geometry, PointInPolygonByCrossings)
{
    const Vec2 triangle[3] = {{0, 0}, {4, 0}, {0, 4}};
    const Vec2 square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Owning just one of two opposite edges lets squares stacked in y share an edge without both
    // claiming a point on it. A count of 0 gives false whatever the points are.
    const struct {
        const Vec2* points;
        int count;
        Vec2 p;
        bool inside;
    } kCases[] = {
        {triangle, 3, {1, 1}, true},   {triangle, 3, {3, 3}, false},   {triangle, 3, {-1, 1}, false},
        {triangle, 3, {1, -0.1f}, false}, {triangle, 3, {1.9f, 1.9f}, true},
        {square, 4, {1, 1}, true},     {square, 4, {3, 1}, false},
        // The lower edge belongs to the polygon, the upper one does not.
        {square, 4, {1, 0}, true},     {square, 4, {1, 2}, false},
        {square, 4, {1, 1e-6f}, true},
        {triangle, 0, {1, 1}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.count << ": " << c.p.x << "," << c.p.y);
        EXPECT_EQ(PointInPolygon(c.count, c.points, c.p), c.inside);
    }
}

TEST(Geometry, MergedSpheresHoldBoth)
{
    // Spheres apart merge to half of distance plus both radii: (4 + 1 + 3) / 2 = 4, spanning y
    // from -1 to 7, hence the centre at 3. When one holds the other, the larger comes back
    // unchanged, in either argument order. Equal centres leave no direction to move along and must
    // still work.
    const struct {
        Sphere3 a, b, expected;
    } kCases[] = {
        {{{0, 0, 0}, 1}, {{3, 0, 0}, 1}, {{1.5f, 0, 0}, 2.5f}},
        {{{0, 0, 0}, 1}, {{0.5f, 0, 0}, 0.25f}, {{0, 0, 0}, 1}},
        {{{0.5f, 0, 0}, 0.25f}, {{0, 0, 0}, 1}, {{0, 0, 0}, 1}},
        {{{0, 0, 0}, 1}, {{0, 4, 0}, 3}, {{0, 3, 0}, 4}},
        {{{2, 2, 2}, 1}, {{2, 2, 2}, 1}, {{2, 2, 2}, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.centre << " + " << c.b.centre);
        Sphere3 merged = MergeSpheres(c.a, c.b);
        EXPECT_EQ(merged.centre, c.expected.centre);
        EXPECT_FLOAT_EQ(merged.radius, c.expected.radius);
        // The merged sphere touches both from outside, so a rounding error could fail an exact
        // check; the radius is widened slightly.
        EXPECT_TRUE(SphereContains({merged.centre, merged.radius * 1.0001f}, c.a));
        EXPECT_TRUE(SphereContains({merged.centre, merged.radius * 1.0001f}, c.b));
    }
    // Touching from within counts as contained: 1 + 1 is not more than 2, while 1.1 + 1 is.
    EXPECT_TRUE(SphereContains({{0, 0, 0}, 2}, {{1, 0, 0}, 1}));
    EXPECT_FALSE(SphereContains({{0, 0, 0}, 2}, {{1.1f, 0, 0}, 1}));
    EXPECT_FALSE(SphereContains({{0, 0, 0}, 1}, {{0, 0, 0}, 2}));
}

TEST(Geometry, SegmentTouchesSphere)
{
    Sphere3 sphere{{0, 0, 0}, 1};
    EXPECT_TRUE(SegmentTouchesSphere(LineSegment(VertexBase(-5, 0.5f, 0), VertexBase(10, 0, 0)), sphere));
    // A tangent segment counts as touching.
    EXPECT_TRUE(SegmentTouchesSphere(LineSegment(VertexBase(-5, 1, 0), VertexBase(10, 0, 0)), sphere));
    EXPECT_FALSE(SegmentTouchesSphere(LineSegment(VertexBase(-5, 1.01f, 0), VertexBase(10, 0, 0)), sphere));
    // The line through this segment would cross the sphere, but the segment starts at x = 2 and
    // runs away from it.
    EXPECT_FALSE(SegmentTouchesSphere(LineSegment(VertexBase(2, 0, 0), VertexBase(10, 0, 0)), sphere));
}

}
}
