/*
 * Checks bounding spheres: overlap, merging, equality, segment tests, and saving and loading.
 * Contact is treated in two ways, since spheres that only touch don't intersect while a segment
 * that touches does. Spheres of almost no radius count as having no volume, and neither intersect
 * nor enlarge another. Saved records are read back through the same helpers in text and binary,
 * and a failed load must leave the sphere as it was.
 */
#include "foundation/math/BoundingSphere.h"

#include "tests/support/MathFileHelpers.h"

#include "foundation/files/File.h"
#include "foundation/math/Geometry.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(BoundingSphere, IntersectsOnlyWhenOverlapping)
{
    // Overlap needs the centres closer than the sum of the radii: at distance 2, two unit spheres
    // only touch. A radius of 3e-5 is too small to count, even at the other's centre.
    const struct {
        BoundingSphere a, b;
        bool hits;
    } kCases[] = {
        {{0, 0, 0, 1}, {2, 0, 0, 1}, false},      // touching
        {{0, 0, 0, 1}, {1.999f, 0, 0, 1}, true},
        {{0, 0, 0, 1}, {0, 0, 0, 3e-5f}, false},  // no volume
        {{0, 0, 0, 3e-5f}, {0, 0, 0, 1}, false},
        {{0, 0, 0, 0}, {0, 0, 0, 1}, false},
        {{1, 1, 1, 2}, {2, 2, 2, 0.5f}, true},
        {{0, 0, 0, 1}, {0, 3, 0, 1.5f}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.GetCentre() << c.a.GetRadius() << " " << c.b.GetCentre()
                                        << c.b.GetRadius());
        EXPECT_EQ(c.a.Intersects(c.b), c.hits);
        EXPECT_EQ(c.b.Intersects(c.a), c.hits);
    }
}

TEST(BoundingSphere, MergingGrowsToHoldBoth)
{
    // In the first pair the spheres span x from -1 to 4, so the merged centre is 1.5 and the
    // radius 2.5. If one holds the other, the larger comes back unchanged.
    const struct {
        BoundingSphere a, b, expected;
    } kCases[] = {
        {{0, 0, 0, 1}, {3, 0, 0, 1}, {1.5f, 0, 0, 2.5f}},
        {{0, 0, 0, 1}, {0.5f, 0, 0, 0.25f}, {0, 0, 0, 1}},  // contained
        {{0, 0, 0, 1}, {50, 50, 50, 0}, {0, 0, 0, 1}},      // no volume: unchanged
        {{0.5f, 0, 0, 0.25f}, {0, 0, 0, 1}, {0, 0, 0, 1}},  // the other contains this
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.b.GetCentre());
        BoundingSphere sum = c.a + c.b;
        EXPECT_EQ(sum.GetCentre(), c.expected.GetCentre());
        EXPECT_FLOAT_EQ(sum.GetRadius(), c.expected.GetRadius());
        // A copy, because += changes its left side and the table is const.
        BoundingSphere grown = c.a;
        grown += c.b;
        EXPECT_EQ(grown, sum);
    }
}

TEST(BoundingSphere, EqualityIsTolerantOnTheCentreOnly)
{
    BoundingSphere a(1, 2, 3, 4);
    // A shift of 0.00004 in the centre passes and 0.0001 doesn't, while a radius differing by only
    // 0.00001 already makes the spheres unequal.
    EXPECT_EQ(a, BoundingSphere(1.00004f, 2, 3, 4));
    EXPECT_NE(a, BoundingSphere(1.0001f, 2, 3, 4));
    EXPECT_NE(a, BoundingSphere(1, 2, 3, 4.00001f));
}

TEST(BoundingSphere, SegmentsTouchingCount)
{
    BoundingSphere s(0, 0, 0, 1);
    // The segment grazes the sphere at (0, 1, 0), exactly one radius from the centre.
    EXPECT_TRUE(s.IntersectsSegment(VertexBase(-3, 1, 0), VertexBase(3, 1, 0)));
    EXPECT_FALSE(s.IntersectsSegment(VertexBase(-3, 1.001f, 0), VertexBase(3, 1.001f, 0)));
    // The line through these points crosses the centre, but the segment starts outside at x = 1.5,
    // so its ends must be respected.
    EXPECT_FALSE(s.IntersectsSegment(VertexBase(1.5f, 0, 0), VertexBase(3, 0, 0)));
    EXPECT_TRUE(s.IntersectsSegment(LineSegment(VertexBase(0, 5, 0), VertexBase(0, -10, 0))));
    EXPECT_FALSE(s.IntersectsSegment(LineSegment(VertexBase(0, 5, 0), VertexBase(0, 3.9f, 0))));
}

TEST(BoundingSphere, SaveFailsWhenTheFileTakesNoWrites)
{
    // A plain file never opened answers false to every write.
    File unopened(false, File::kImplPlain);
    EXPECT_FALSE(BoundingSphere(1, 2, 3, 4).Save(unopened));
}

TEST(BoundingSphere, RecordRoundTrips)
{
    BoundingSphere s(1, -2, 3.5f, 4);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto out = MathWriteFile(binary);
        EXPECT_TRUE(s.Save(*out));
        if (!binary) {
            // The text form is a heading comment, then x, y, z and radius on lines of their own;
            // Load has to skip that comment when the same bytes are read back.
            EXPECT_EQ(MathFileBytes(*out), "// Sphere x, y, z, r\n1.000000\n-2.000000\n3.500000\n4.000000\n");
        }
        BoundingSphere back;
        // The reader must use the mode the bytes were written in.
        EXPECT_TRUE(back.Load(*MathReadFile(MathFileBytes(*out), binary)));
        EXPECT_EQ(back, s);
    }
}

TEST(BoundingSphere, LoadChangesNothingUnlessAllFourValuesAreThere)
{
    // The last case has a complete centre but no radius, so Load must not store the centre before
    // the radius has been read.
    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"", "Failed to load bounding sphere centre"},
        {"1\n2\n", "Failed to load bounding sphere centre"},
        {"1\n2\n3\n", "Failed to load bounding sphere radius"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        BoundingSphere s(9, 9, 9, 9);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(s.Load(*MathReadFile(c.text)));
        std::string out = testing::internal::GetCapturedStdout();
        // Searched for within the output rather than compared whole, as other text may be printed
        // around it.
        EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
        EXPECT_EQ(s, BoundingSphere(9, 9, 9, 9));
    }
}

}
}
