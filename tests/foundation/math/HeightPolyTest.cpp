/*
 * Checks a floor triangle made from a WallPoly: its height at a point, its extents in x and z, and
 * whether a point lies inside its outline. The normal is there from construction, but extents and
 * outline exist only after Setup, so each test calls that before relying on them.
 */
#include "foundation/math/HeightPoly.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

// A floor over (0, 0), (4, 0), (0, 4) in (x, z), rising along x: y = 1 + x / 2.
HeightPoly Ramp()
{
    // This vertex order makes the normal point up, as a floor needs.
    WallPoly wall;
    wall.SetVertex(VertexBase(0, 1, 0), 0);
    wall.SetVertex(VertexBase(0, 1, 4), 1);
    wall.SetVertex(VertexBase(4, 3, 0), 2);
    HeightPoly floor(wall);
    floor.Setup();
    return floor;
}

TEST(HeightPoly, MadeFromAWallThenSetUp)
{
    WallPoly wall;
    wall.SetVertex(VertexBase(1, 0, 2), 0);
    wall.SetVertex(VertexBase(1, 0, 5), 1);
    wall.SetVertex(VertexBase(3, 0, 2), 2);
    HeightPoly floor(wall);
    EXPECT_EQ(floor.GetNormal(), VertexBase(0, 1, 0));
    // Before Setup the extents are still 0 and the outline holds no point.
    EXPECT_EQ(floor.GetXMax(), 0);
    EXPECT_FALSE(floor.ContainsPoint(1.5f, 2.5f));
    floor.Setup();
    EXPECT_EQ(floor.GetXMin(), 1);
    EXPECT_EQ(floor.GetXMax(), 3);
    EXPECT_EQ(floor.GetZMin(), 2);
    EXPECT_EQ(floor.GetZMax(), 5);
    EXPECT_TRUE(floor.ContainsPoint(1.5f, 2.5f));
    floor.Setup();  // again: the outline is rebuilt, not extended
    EXPECT_TRUE(floor.ContainsPoint(1.5f, 2.5f));
}

TEST(HeightPoly, HeightOfThePlane)
{
    HeightPoly floor = Ramp();
    EXPECT_FLOAT_EQ(floor.GetY(0, 0), 1);
    EXPECT_FLOAT_EQ(floor.GetY(2, 1), 2);
    // GetY does not check the outline, so callers that need a real floor must ask ContainsPoint
    // first.
    EXPECT_FLOAT_EQ(floor.GetY(10, 10), 6);  // the plane, beyond the triangle too
}

TEST(HeightPoly, ContainsPointInsideTheOutline)
{
    HeightPoly floor = Ramp();
    // The extents are only the surrounding square: (3, 3) lies in it, but 3 + 3 is more than 4,
    // beyond the sloping edge.
    const struct {
        float x, z;
        bool inExtents, contains;
    } kCases[] = {
        {1, 1, true, true},   {3.9f, 0.05f, true, true}, {3, 3, true, false},
        {-0.1f, 1, false, false}, {4, 4, true, false},   {4.1f, 0, false, false},
        {2, 0, true, true},   // on the lower edge in z
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        EXPECT_EQ(floor.IsInExtents(c.x, c.z), c.inExtents);
        EXPECT_EQ(floor.ContainsPoint(c.x, c.z), c.contains);
    }
}

TEST(HeightPoly, OverlapNeedsMoreThanFiveHundredThousandths)
{
    HeightPoly floor = Ramp();  // x and z in [0, 4]
    // Shared edges do not count as overlap, nor does a sliver: 4 - 3.99996 = 0.00004 is too
    // little, 4 - 3.999 = 0.001 is enough.
    const struct {
        float xMin, xMax, zMin, zMax;
        bool overlaps;
    } kCases[] = {
        {1, 2, 1, 2, true},           {4, 5, 1, 2, false},     {3.99996f, 5, 1, 2, false},
        {3.999f, 5, 1, 2, true},      {1, 2, -1, 0, false},    {1, 2, -1, 0.001f, true},
        {-5, 10, -5, 10, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.xMin << " " << c.xMax << " " << c.zMin << " " << c.zMax);
        EXPECT_EQ(floor.OverlapsXZ(c.xMin, c.xMax, c.zMin, c.zMax), c.overlaps);
    }
    HeightPoly other = Ramp();
    EXPECT_TRUE(floor.OverlapsXZ(other));
}

}
}
