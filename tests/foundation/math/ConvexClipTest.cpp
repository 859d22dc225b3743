#include "foundation/math/ConvexClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The square of half side 1 about the origin, in the order a shadow lays
// out its corners: (+,+), (+,-), (-,-), (-,+).
ClipContour Square()
{
    return {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
}

ClipContour Reversed(ClipContour c)
{
    return ClipContour(c.rbegin(), c.rend());
}

std::string Text(const ClipContour& c)
{
    std::string text;
    for (const ClipPoint& p : c)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    return text;
}

void ExpectCorners(const ClipContour& seen, const ClipContour& expected)
{
    SCOPED_TRACE(Text(seen));
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(seen[i].z, expected[i].z, 1e-12) << i;
    }
}

TEST(ConvexClip, SignedAreaIsPositiveFromXTowardsZ)
{
    const ClipContour unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(SignedArea(unit), 1);
    EXPECT_DOUBLE_EQ(SignedArea(Reversed(unit)), -1);
    EXPECT_DOUBLE_EQ(SignedArea(Square()), -4);
    EXPECT_DOUBLE_EQ(SignedArea({{0, 0}, {3, 0}}), 0);
    EXPECT_DOUBLE_EQ(SignedArea({}), 0);
}

TEST(ConvexClip, SquareAgainstOneTriangle)
{
    const struct {
        const char* what;
        ClipContour triangle;
        ClipContour expected;
    } kCases[] = {
        {"wholly inside: the square as it is", {{-10, -10}, {10, -10}, {0, 10}}, Square()},
        {"cut at x = 0: the right half", {{0, -10}, {0, 10}, {20, 0}}, {{1, 1}, {1, -1}, {0, -1}, {0, 1}}},
        {"corner cut by x + z = 1: five corners",
         {{-10, 11}, {11, -10}, {-10, -10}},
         {{1, 0}, {1, -1}, {-1, -1}, {-1, 1}, {0, 1}}},
        // Two subject corners lie on the triangle's slanted edge: each is
        // kept once, with no crossing point repeating it.
        {"half along the diagonal", {{-1, -1}, {1, -1}, {1, 1}}, {{1, 1}, {1, -1}, {-1, -1}}},
        {"triangle inside the square", {{0, 0}, {0.5, 0}, {0, 0.5}}, {{0.5, 0}, {0, 0}, {0, 0.5}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        for (const ClipContour& triangle : {c.triangle, Reversed(c.triangle)}) {
            ClipContour result;
            EXPECT_TRUE(ClipConvex(Square(), triangle, result));
            // The cut keeps the square's winding whichever way the triangle
            // runs; a result can start anywhere, so compare from the corner
            // the expected list starts with.
            ClipContour rotated = result;
            for (size_t i = 0; i < result.size(); ++i) {
                if (std::fabs(result[i].x - c.expected[0].x) < 1e-12 &&
                    std::fabs(result[i].z - c.expected[0].z) < 1e-12) {
                    rotated.assign(result.begin() + long(i), result.end());
                    rotated.insert(rotated.end(), result.begin(), result.begin() + long(i));
                }
            }
            ExpectCorners(rotated, c.expected);
            EXPECT_LT(SignedArea(result), 0);
        }
    }
}

TEST(ConvexClip, ASquareWhollyInsideStartsAtItsFirstCorner)
{
    ClipContour result;
    ASSERT_TRUE(ClipConvex(Square(), {{-10, -10}, {10, -10}, {0, 10}}, result));
    ExpectCorners(result, Square());
    ASSERT_TRUE(ClipConvex(Reversed(Square()), {{-10, -10}, {10, -10}, {0, 10}}, result));
    ExpectCorners(result, Reversed(Square()));
    EXPECT_DOUBLE_EQ(SignedArea(result), 4);
}

TEST(ConvexClip, NoPieceWhereNothingOrTooLittleOverlaps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        ClipContour subject;
        ClipContour triangle;
    } kCases[] = {
        {"far away", Square(), {{5, 5}, {6, 5}, {5, 6}}},
        {"touching along the edge x = 1", Square(), {{1, -1}, {3, 0}, {1, 1}}},
        {"touching at a corner", Square(), {{1, 1}, {2, 1}, {1, 2}}},
        // Narrower than the corner tolerance: its corners merge pairwise.
        {"a strip 1e-7 wide", Square(), {{1 - 1e-7, -10}, {1 - 1e-7, 10}, {20, 0}}},
        // Corners far apart, but an area of 5e-7 square units.
        {"a sliver of a triangle", Square(), {{0, 0}, {1, 0}, {0.5, 1e-6}}},
        {"a triangle of no area", Square(), {{0, 0}, {1, 1}, {2, 2}}},
        {"a triangle with a corner that is not a number", Square(), {{0, 0}, {1, 0}, {nan, 1}}},
        {"a subject of two corners", {{0, 0}, {1, 0}}, {{-10, -10}, {10, -10}, {0, 10}}},
        {"a subject of no area", {{0, 0}, {0.5, 0}, {1, 0}}, {{-10, -10}, {10, -10}, {0, 10}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ClipContour result = {{7, 7}};
        EXPECT_FALSE(ClipConvex(c.subject, c.triangle, result));
        EXPECT_TRUE(result.empty()) << Text(result);
    }
}

TEST(ConvexClip, ListsKeptFromEarlierCutsLeaveNothingBehind)
{
    // One result and one scratch list serve every cut in turn, as a shadow
    // keeps them; each answer is that of a fresh cut.
    const struct {
        const char* what;
        ClipContour triangle;
        bool overlaps;
        ClipContour expected;
    } kCuts[] = {
        {"corner cut by x + z = 1", {{-10, 11}, {11, -10}, {-10, -10}}, true,
         {{1, 0}, {1, -1}, {-1, -1}, {-1, 1}, {0, 1}}},
        {"far away", {{5, 5}, {6, 5}, {5, 6}}, false, {}},
        {"cut at x = 0", {{0, -10}, {0, 10}, {20, 0}}, true, {{1, 1}, {1, -1}, {0, -1}, {0, 1}}},
        {"triangle inside the square", {{0, 0}, {0.5, 0}, {0, 0.5}}, true, {{0.5, 0}, {0, 0}, {0, 0.5}}},
    };
    ClipContour result = {{7, 7}, {8, 8}};
    ClipContour scratch = {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}};
    for (const auto& c : kCuts) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClipConvex(Square(), c.triangle, result, scratch), c.overlaps);
        ExpectCorners(result, c.expected);
    }
}

TEST(ConvexClip, SmallButRealPiecesAreKept)
{
    // A hundredth of a unit on a side, 5e-5 square units: well above the
    // smallest area kept.
    ClipContour result;
    ASSERT_TRUE(ClipConvex(Square(), {{0, 0}, {0.01, 0}, {0, 0.01}}, result));
    EXPECT_EQ(result.size(), 3u);
    EXPECT_NEAR(SignedArea(result), -5e-5, 1e-15);
    // A strip a ten-thousandth wide down the square's right edge.
    ASSERT_TRUE(ClipConvex(Square(), {{1 - 1e-4, -10}, {1 - 1e-4, 10}, {20, 0}}, result));
    EXPECT_EQ(result.size(), 4u);
    EXPECT_NEAR(SignedArea(result), -2e-4, 1e-12);
}

}
}
