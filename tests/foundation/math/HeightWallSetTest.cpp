#include "foundation/math/HeightWallSet.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Geometry.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

WallPoly MakePoly(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2)
{
    WallPoly poly;
    poly.SetVertex(p0, 0);
    poly.SetVertex(p1, 1);
    poly.SetVertex(p2, 2);
    return poly;
}

// A level floor at height y over x in [x0, x0 + size], z in [z0, z0 + size]
// (the triangle below the diagonal from (x0, z0 + size) to (x0 + size, z0)).
WallPoly Floor(float y, float x0 = 0, float z0 = 0, float size = 10)
{
    return MakePoly(VertexBase(x0, y, z0), VertexBase(x0, y, z0 + size), VertexBase(x0 + size, y, z0));
}

// An upright wall in the plane z = z0, facing +z, over x in [-10, 10] and
// y in [0, 10].
WallPoly WallFacingPlusZ(float z0)
{
    return MakePoly(VertexBase(-10, 0, z0), VertexBase(10, 0, z0), VertexBase(0, 10, z0));
}

TEST(HeightWallSet, AddPolySortsFloorsFromWallsAndWidensTheBox)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));
    set.AddPoly(WallFacingPlusZ(5));
    set.AddPoly(Floor(2, 20));
    ASSERT_EQ(set.GetNumHeightPolys(), 2);
    ASSERT_EQ(set.GetNumWallPolys(), 1);
    EXPECT_FLOAT_EQ(set.GetHeightPoly(1).GetY(21, 1), 2);
    EXPECT_FLOAT_EQ(set.GetWallPoly(0).GetD(), -5);
    const BoundingBox& box = set.GetBox();
    EXPECT_EQ(box.GetXMin(), -10);
    EXPECT_EQ(box.GetXMax(), 30);
    EXPECT_EQ(box.GetYMin(), 0);
    EXPECT_EQ(box.GetYMax(), 10);
    EXPECT_EQ(box.GetZMin(), 0);
    EXPECT_EQ(box.GetZMax(), 10);

    set.Clear();
    EXPECT_EQ(set.GetNumHeightPolys(), 0);
    EXPECT_EQ(set.GetNumWallPolys(), 0);
    EXPECT_EQ(set.GetBox().GetXMin(), 1000);
    EXPECT_EQ(set.GetBox().GetXMax(), -1000);
}

TEST(HeightWallSet, AddCopiesInOrderAndJoinsTheBoxes)
{
    HeightWallSet a;
    a.AddPoly(Floor(1));
    HeightWallSet b;
    b.AddPoly(Floor(3, -5, -5, 2));
    b.AddPoly(WallFacingPlusZ(2));

    HeightWallSet empty;
    HeightWallSet sum = a;
    sum.Add(empty);
    EXPECT_EQ(sum.GetBox().GetXMin(), 0);
    EXPECT_EQ(sum.GetBox().GetXMax(), 10);
    EXPECT_EQ(sum.GetBox().GetYMax(), 1);

    HeightWallSet fresh;
    fresh.Add(b);
    EXPECT_EQ(fresh.GetBox().GetXMin(), b.GetBox().GetXMin());
    EXPECT_EQ(fresh.GetBox().GetZMax(), b.GetBox().GetZMax());

    sum.Add(b);
    ASSERT_EQ(sum.GetNumHeightPolys(), 2);
    ASSERT_EQ(sum.GetNumWallPolys(), 1);
    EXPECT_FLOAT_EQ(sum.GetHeightPoly(0).GetY(1, 1), 1);
    EXPECT_FLOAT_EQ(sum.GetHeightPoly(1).GetY(-4, -4), 3);
    EXPECT_TRUE(sum.GetHeightPoly(1).ContainsPoint(-4.5f, -4.5f));  // the outline came along
    EXPECT_EQ(sum.GetBox().GetXMin(), -10);
    EXPECT_EQ(sum.GetBox().GetXMax(), 10);
    EXPECT_EQ(sum.GetBox().GetYMin(), 0);
    EXPECT_EQ(sum.GetBox().GetYMax(), 10);
    EXPECT_EQ(sum.GetBox().GetZMin(), -5);
    EXPECT_EQ(sum.GetBox().GetZMax(), 10);

    sum.Add(sum);
    EXPECT_EQ(sum.GetNumHeightPolys(), 4);
    EXPECT_EQ(sum.GetNumWallPolys(), 2);
}

TEST(HeightWallSet, FloorHeights)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));
    set.AddPoly(Floor(5));
    set.AddPoly(Floor(3, 100, 100));  // elsewhere
    set.AddPoly(Floor(5));            // a second floor at the same height
    const HeightPoly* one = &set.GetHeightPoly(0);
    const HeightPoly* five = &set.GetHeightPoly(1);

    float height = 99;
    EXPECT_TRUE(set.GetMaxHeight(2, 2, height));
    EXPECT_EQ(height, 5);
    height = 99;
    EXPECT_FALSE(set.GetMaxHeight(9, 9, height));  // beyond the diagonal
    EXPECT_EQ(height, 99);

    const struct {
        float yTop, yBottom;
        const HeightPoly* expected;
    } kCases[] = {
        {4, -1000, one}, {0.5f, -1000, nullptr}, {6, -1000, five}, {5, 5, five},
        {6, 2, five},    {4.9f, 1.1f, nullptr},  {1, 1, one},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.yTop << " " << c.yBottom);
        EXPECT_EQ(set.GetHeightPolyBetween(2, c.yTop, c.yBottom, 2), c.expected);
    }
    EXPECT_EQ(set.GetHeightPolyBelow(2, 4, 2), one);
    EXPECT_EQ(set.GetHeightPolyBelow(2, 0.5f, 2), nullptr);
    EXPECT_EQ(set.GetHeightPolyBelow(2, 1000, 2), five);  // ties keep the earlier floor
}

TEST(HeightWallSet, FloorsAtOrBelowMinusOneThousandAreNeverFound)
{
    HeightWallSet set;
    set.AddPoly(Floor(-1000));
    set.AddPoly(Floor(-1200));
    float height = 99;
    EXPECT_TRUE(set.GetMaxHeight(1, 1, height));
    EXPECT_EQ(height, -1000);
    EXPECT_EQ(set.GetHeightPolyBelow(1, 0, 1), nullptr);
}

TEST(HeightWallSet, FloorsAscending)
{
    HeightWallSet set;
    set.AddPoly(Floor(2));
    set.AddPoly(Floor(1));  // lower than the last one taken: skipped
    set.AddPoly(Floor(4));
    set.AddPoly(Floor(9));  // above the range
    set.AddPoly(Floor(4));
    HeightWallSet::HeightPolyPtrs list;
    set.GetHeightPolysAscending(1, 8, 0, 1, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &set.GetHeightPoly(0));
    EXPECT_EQ(list[1], &set.GetHeightPoly(2));
    EXPECT_EQ(list[2], &set.GetHeightPoly(4));
}

TEST(HeightWallSet, FloorsInABox)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));                   // x, z in [0, 10]
    set.AddPoly(Floor(1, 20));               // x in [20, 30]
    set.AddPoly(Floor(50));                  // too high
    set.AddPoly(MakePoly(VertexBase(0, -3, 0), VertexBase(0, -3, 10), VertexBase(10, 2, 0)));  // a ramp
    const struct {
        float xMin, xMax, yTop, yBottom, zMin, zMax;
        std::vector<int> expected;
    } kCases[] = {
        {5, 25, 10, 0, 2, 3, {0, 1, 3}},
        {10, 20, 10, 0, 2, 3, {}},            // touches both extents only
        {9.99996f, 20.00004f, 10, 0, 2, 3, {}},
        {9.999f, 20.001f, 10, 0, 2, 3, {0, 1, 3}},
        {0, 10, 0.5f, -10, 0, 10, {3}},       // only the ramp reaches down there
        {0, 10, 60, 49, 0, 10, {2}},
        {0, 10, 1, 1, 0, 10, {0, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.xMin << " " << c.xMax << " " << c.yTop << " " << c.yBottom);
        HeightWallSet::HeightPolyPtrs list;
        set.GetHeightPolysInBox(c.xMin, c.xMax, c.yTop, c.yBottom, c.zMin, c.zMax, list);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], &set.GetHeightPoly(c.expected[i]));
    }
}

TEST(HeightWallSet, WallHits)
{
    HeightWallSet set;
    set.AddPoly(Floor(0, -20, -20, 40));
    set.AddPoly(WallFacingPlusZ(0));
    set.AddPoly(WallFacingPlusZ(-1));
    const WallPoly* first = &set.GetWallPoly(0);
    const struct {
        const char* what;
        BoundingSphere start, end;
        const WallPoly* hit;
        size_t count;
    } kCases[] = {
        {"clear", {0, 5, 5, 0.5f}, {0, 5, 4, 0.5f}, nullptr, 0},
        {"through both", {0, 5, 2, 0.5f}, {0, 5, -3, 0.5f}, first, 2},
        {"into the first", {0, 5, 2, 0.5f}, {0, 5, 0.2f, 0.5f}, first, 1},
        {"from behind", {0, 5, -5, 0.5f}, {0, 5, -0.5f, 0.4f}, nullptr, 0},
        {"beside", {15, 5, 2, 0.5f}, {15, 5, -3, 0.5f}, nullptr, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(set.GetWallHit(c.start, c.end), c.hit);
        WallPolys walls;
        EXPECT_EQ(set.GetWallsHit(c.start, c.end, walls), c.count > 0);
        EXPECT_EQ(walls.size(), c.count);
        EXPECT_EQ(set.Intersects(c.start, c.end), c.count > 0);
        VertexBase from = c.start.GetCentre();
        VertexBase to = c.end.GetCentre();
        if (c.start.GetRadius() == c.end.GetRadius()) {
            EXPECT_EQ(set.IsWallOnSegment(from, to, c.start.GetRadius()), c.hit != nullptr);
            EXPECT_EQ(set.IsWallOnSegment(LineSegment(from, to - from), c.start.GetRadius()), c.hit != nullptr);
        }
    }
    // Walking on the floor is no wall hit.
    EXPECT_EQ(set.GetWallHit(BoundingSphere(5, 0.4f, 5, 0.5f), BoundingSphere(6, 0.4f, 5, 0.5f)), nullptr);
}

TEST(HeightWallSet, BoxRejectionLeavesTheListAlone)
{
    HeightWallSet set;
    set.AddPoly(WallFacingPlusZ(0));  // box: x [-10, 10], y [0, 10], z [0, 0]
    WallPolys walls = {WallFacingPlusZ(7)};

    // Nothing new is hit, but the list held a wall: true.
    EXPECT_TRUE(set.GetWallsHit(BoundingSphere(0, 5, 0.4f, 0.5f), BoundingSphere(0, 5, 0.45f, 0.3f), walls));
    EXPECT_EQ(walls.size(), 1u);
    // Both spheres wholly above the box: rejected, false.
    EXPECT_FALSE(set.GetWallsHit(BoundingSphere(0, 12, 3, 1), BoundingSphere(0, 12, -3, 1), walls));
    EXPECT_EQ(walls.size(), 1u);
    // One of them reaching into the box's range on that axis is enough to look.
    EXPECT_TRUE(set.GetWallsHit(BoundingSphere(0, 12, 3, 1), BoundingSphere(0, 10.5f, -3, 1), walls));
    EXPECT_EQ(walls.size(), 1u);
    const struct {
        BoundingSphere start, end;
    } kRejected[] = {
        {{-12, 5, 1, 1}, {-11.1f, 5, -1, 0.1f}}, {{12, 5, 1, 1}, {11.5f, 5, -1, 1}},
        {{0, -2, 1, 1}, {0, -1.01f, -1, 1}},     {{0, 5, 2, 1}, {0, 5, 1.1f, 1}},
        {{0, 5, -2, 1}, {0, 5, -1.1f, 1}},
    };
    for (const auto& c : kRejected) {
        SCOPED_TRACE(testing::Message() << c.start.GetCentre() << " " << c.end.GetCentre());
        EXPECT_FALSE(set.GetWallsHit(c.start, c.end, walls));
    }
    HeightWallSet empty;
    EXPECT_FALSE(empty.GetWallsHit(BoundingSphere(0, 0, 0, 1), BoundingSphere(0, 0, 0, 1), walls));
}

}
}
