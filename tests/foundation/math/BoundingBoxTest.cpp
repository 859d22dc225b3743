/*
 * Checks axis-aligned boxes held as a minimum and maximum on each axis. An empty box has its
 * limits inverted, which lets Extend grow it from the first point and keeps it from intersecting
 * the box it is tried against. The tests also cover conversion to and from spheres, moving and
 * turning, and an ordering that ignores the maximums.
 */
#include "foundation/math/BoundingBox.h"

#include "foundation/math/BoundingSphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {
namespace {

void ExpectBox(const BoundingBox& box, float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    EXPECT_NEAR(box.GetXMin(), xMin, 1e-5);
    EXPECT_NEAR(box.GetXMax(), xMax, 1e-5);
    EXPECT_NEAR(box.GetYMin(), yMin, 1e-5);
    EXPECT_NEAR(box.GetYMax(), yMax, 1e-5);
    EXPECT_NEAR(box.GetZMin(), zMin, 1e-5);
    EXPECT_NEAR(box.GetZMax(), zMax, 1e-5);
}

TEST(BoundingBox, ExtendFromEmpty)
{
    BoundingBox box;
    // With minimums at 1000 and maximums at -1000, the first point added replaces both, giving a
    // box of no size at that point.
    ExpectBox(box, 1000, -1000, 1000, -1000, 1000, -1000);
    box.Extend(1, 2, 3);
    ExpectBox(box, 1, 1, 2, 2, 3, 3);
    box.Extend(-1, 5, 3);
    ExpectBox(box, -1, 1, 2, 5, 3, 3);
    // The constructor stores limits as given, so callers must pass each minimum before its
    // maximum.
    BoundingBox unsorted(5, 1, 0, 0, 0, 0);
    EXPECT_EQ(unsorted.GetXMin(), 5);
}

TEST(BoundingBox, IntersectsNeedsMoreThanFiveHundredThousandthsOnEveryAxis)
{
    // An overlap of 0.001 counts, but one of 0.00004 is below the tolerance and touching faces
    // don't count. One failing axis is enough: the fifth pair only touches in y, and the sixth is
    // apart in z alone.
    const struct {
        BoundingBox a, b;
        bool hits;
    } kCases[] = {
        {{0, 1, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}, false},
        {{0, 1.001f, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}, true},
        {{0, 1.00004f, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}, false},
        {{0, 1, 0, 1, 0, 1}, {0.5f, 0.6f, 0.5f, 0.6f, 0.5f, 0.6f}, true},
        {{0, 1, 0, 1, 0, 1}, {0.5f, 0.6f, 1, 2, 0.5f, 0.6f}, false},
        {{0, 1, 0, 1, 0, 1}, {0.5f, 0.6f, 0.5f, 0.6f, -2, -0.5f}, false},
        {{0, 1, 0, 1, 0, 1}, {}, false},  // the empty box
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.GetXMax() << " " << c.b.GetXMin());
        EXPECT_EQ(c.a.Intersects(c.b), c.hits);
        EXPECT_EQ(c.b.Intersects(c.a), c.hits);
    }
}

TEST(BoundingBox, SpheresAsBoxes)
{
    BoundingBox box;
    box.SetFromSphere(BoundingSphere(1, 2, 3, 0.5f));
    ExpectBox(box, 0.5f, 1.5f, 1.5f, 2.5f, 2.5f, 3.5f);
    BoundingBox unit(0, 1, 0, 1, 0, 1);
    // The sphere reaches down to x = 0.9, overlapping by 0.1; with radius 0.5 it stops at x = 1
    // and only touches.
    EXPECT_TRUE(unit.IntersectsSphere(BoundingSphere(1.5f, 0.5f, 0.5f, 0.6f)));
    EXPECT_FALSE(unit.IntersectsSphere(BoundingSphere(1.5f, 0.5f, 0.5f, 0.5f)));

    BoundingSphere s = unit.GetBoundingSphere();
    EXPECT_EQ(s.GetCentre(), VertexBase(0.5f, 0.5f, 0.5f));
    // Half the diagonal, so that the sphere reaches the corners: three times 0.5 squared is 0.75.
    EXPECT_FLOAT_EQ(s.GetRadius(), std::sqrt(0.75f));
}

TEST(BoundingBox, TranslateAndRotateY)
{
    BoundingBox box(0, 2, -1, 1, 0, 1);
    box.Translate(1, 2, 3);
    ExpectBox(box, 1, 3, 1, 3, 3, 4);

    BoundingBox footprint(0, 2, -1, 1, 0, 1);
    footprint.RotateY(90);
    // A quarter turn takes (x, z) to (z, -x): z from 0 to 1 becomes x, and x from 0 to 2 becomes z
    // from -2 to 0.
    ExpectBox(footprint, 0, 1, -1, 1, -2, 0);
    BoundingBox turned(-1, 1, 0, 5, -1, 1);
    turned.RotateY(45);
    float h = std::sqrt(2.0f);
    // The box stays aligned to the axes, so it grows to hold the turned corners, which now lie on
    // the axes at distance sqrt(2).
    ExpectBox(turned, -h, h, 0, 5, -h, h);
}

TEST(BoundingBox, OrderAndEqualityLookAtTheMinimumsOnly)
{
    BoundingBox a(0, 1, 0, 1, 0, 1);
    BoundingBox b(0, 5, 0, 5, 0, 5);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    BoundingBox c(0, 1, 0, 1, 0.5f, 1);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(a != c);
    // The x minimum decides first, then y, then z: here y settles it although z is larger.
    EXPECT_TRUE(BoundingBox(0, 1, -1, 1, 9, 9) < a);
    EXPECT_TRUE(BoundingBox(-1, 1, 9, 9, 9, 9) < a);
}

TEST(BoundingBox, ToStringLabelsEachValue)
{
    // Values have six decimals and run straight into the next label, with no separator.
    EXPECT_EQ(BoundingBox(0, 1, -2, 2.5f, 3, 4).ToString(),
              "xmin: 0.000000xmax: 1.000000ymin: -2.000000ymax: 2.500000zmin: 3.000000zmax: 4.000000");
}

}
}
