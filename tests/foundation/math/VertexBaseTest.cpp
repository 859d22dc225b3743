/*
 * Checks the three-float vector on which the other geometry tests build: comparison, arithmetic,
 * normals, text and loading. Equality and order follow different rules. Equality asks whether two
 * points are close, while the order compares rounded grid cells, so that it stays consistent for
 * maps and sorting. Two points can therefore be equal and still be ordered. The functions that
 * report trouble do so on stdout, which the tests capture.
 */
#include "foundation/math/VertexBase.h"

#include "tests/support/MathFileHelpers.h"
#include "tests/support/StrictWeakOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace Tovu {
namespace {

TEST(VertexBase, EqualityUsesTheToleranceAndOrderTheToleranceGrid)
{
    // Equality: every coordinate closer than 5e-5. Order: x, then y, then z,
    // each by the nearest multiple of 5e-5, so grid lines lie at odd
    // multiples of 2.5e-5.
    const struct {
        VertexBase a, b;
        // Here less means a < b and greater means b < a; both are false when the points share all
        // their cells. For 0 and 4e-5 the distance is below 5e-5, so they are equal, but 4e-5 is
        // 0.8 of a grid step and rounds to cell 1, so 0 is also less.
        bool equal, less, greater;
    } kCases[] = {
        {{0, 0, 0}, {0, 0, 0}, true, false, false},
        {{0, 0, 0}, {2e-5f, 0, 0}, true, false, false},
        {{0, 0, 0}, {0, -2e-5f, 2e-5f}, true, false, false},
        // Equal, but on either side of the grid line at 2.5e-5.
        {{0, 0, 0}, {4e-5f, 0, 0}, true, true, false},
        {{0, 0, 0}, {0, -4e-5f, 0}, true, false, true},
        {{0, 0, 0}, {6e-5f, 0, 0}, false, true, false},
        {{0, 0, 0}, {0, 0, 6e-5f}, false, true, false},
        {{0, 0, 0}, {0, -6e-5f, 0}, false, false, true},
        // x shares a cell, so y decides.
        {{1, 5, 0}, {1.00001f, 2, 0}, false, false, true},
        {{1, 2, 9}, {1.00001f, 2.00001f, 3}, false, false, true},
        {{-3, 0, 0}, {2, -7, -7}, false, true, false},
    };
    for (const auto& c : kCases) {
        std::ostringstream trace;
        trace << c.a << " vs " << c.b;
        SCOPED_TRACE(trace.str());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b < c.a, c.greater);
    }
}

TEST(VertexBase, OrderIsAStrictWeakOrder)
{
    // A chain of points 2e-5 apart: neighbours are all equal, the ends are
    // not. An order within the tolerance would find 0 ~ 4e-5 and 4e-5 ~ 8e-5
    // but 0 < 8e-5, which a map or a sort may not be given.
    std::vector<VertexBase> points;
    // Steps run from -1e-4 to 1e-4. The three chains vary x, then y and z in opposite directions,
    // then z at a large x, so that each coordinate gets to decide.
    for (int i = -5; i <= 5; ++i) {
        const float step = float(i) * 2e-5f;
        points.emplace_back(step, 0, 0);
        points.emplace_back(1, 1 + step, -step);
        points.emplace_back(1000, 0, 2 + step);
    }
    // With a plain < a NaN is neither less nor greater than anything, which would make it
    // equivalent to all numbers at once and break the order. It needs a fixed place.
    points.emplace_back(std::nanf(""), 0, 0);
    points.emplace_back(0, std::nanf(""), 0);
    ExpectStrictWeakOrder(points, [](const VertexBase& a, const VertexBase& b) { return a < b; });
    // That place is after the numbers: 5 comes before NaN and not the other way round.
    EXPECT_TRUE(VertexBase(5, 0, 0) < VertexBase(std::nanf(""), 0, 0));
    EXPECT_FALSE(VertexBase(std::nanf(""), 0, 0) < VertexBase(5, 0, 0));
}

TEST(VertexBase, NearbyPointsShareAMapKey)
{
    std::map<VertexBase, int> keys;
    keys[VertexBase(1, 2, 3)] = 1;
    // 1.00002 is 20000.4 grid steps and 2.99998 is 59999.6, which round to the cells of 1 and 3.
    // The entry is found again and its value replaced.
    keys[VertexBase(1.00002f, 2, 2.99998f)] = 2;
    // 3.001 is 20 cells further along z, so it becomes a key of its own.
    keys[VertexBase(1, 2, 3.001f)] = 3;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[VertexBase(1, 2, 3)], 2);
}

TEST(VertexBase, ArithmeticIsComponentWise)
{
    VertexBase a(1, 2, 3);
    VertexBase b(-4, 0.5f, 2);
    VertexBase sum = a + b;
    VertexBase difference = a - b;
    VertexBase scaled = a * -2;
    EXPECT_EQ(sum, VertexBase(-3, 2.5f, 5));
    EXPECT_EQ(difference, VertexBase(5, 1.5f, 1));
    EXPECT_EQ(scaled, VertexBase(-2, -4, -6));
    // The operators return new vectors; a has not been changed by the three lines above.
    EXPECT_EQ(a, VertexBase(1, 2, 3));
    EXPECT_FLOAT_EQ(a.SquaredLength(), 14);
    EXPECT_FLOAT_EQ(VertexBase(0, 3, 4).Length(), 5);
    // The difference is (5, 1.5, 1), whose squares are summed without a root.
    EXPECT_FLOAT_EQ(SquaredDistance(a, b), 25 + 2.25f + 1);
    EXPECT_FLOAT_EQ(DotProduct(a, b), -4 + 1 + 6);
}

TEST(VertexBase, NormalizeRefusesOnlyTheZeroVector)
{
    VertexBase v(0, 3, 4);
    // Success has to be silent, so the output is captured here too.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(v.Normalize());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    // Far below the equality tolerance, yet normalised: only an exact zero length is refused. The
    // square, 1e-30, still fits a float.
    VertexBase tiny(1e-15f, 0, 0);
    EXPECT_TRUE(tiny.Normalize());
    EXPECT_FLOAT_EQ(tiny.x, 1);

    VertexBase zero;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Normalize: can't normalize zero length vector!\n");
    // A refused vector is left as it was and not filled with NaN from a division by zero.
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);
}

TEST(VertexBase, NormalizeNonZeroLeavesZeroSilently)
{
    VertexBase zero;
    testing::internal::CaptureStdout();
    // Unlike the Normalize member, this one accepts a zero vector without a message, so it suits
    // input where zero is expected.
    NormalizeNonZero(zero);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(zero.SquaredLength(), 0);
    VertexBase v(0, 0, -2);
    // The result is also returned, so the call can be used inside an expression.
    EXPECT_EQ(NormalizeNonZero(v), VertexBase(0, 0, -1));
}

TEST(VertexBase, CrossProductAndTriangleNormal)
{
    VertexBase out;
    CrossProduct(VertexBase(1, 0, 0), VertexBase(0, 1, 0), out);
    EXPECT_EQ(out, VertexBase(0, 0, 1));
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    CrossProduct(VertexBase(1, 2, 3), VertexBase(4, 5, 6), out);
    EXPECT_EQ(out, VertexBase(-3, 6, -3));

    // Counter-clockwise seen from +y: the normal points up.
    VertexBase normal;
    // The edges from the first corner are (0, 0, 2) and (2, 0, 0); their cross product is (0, 4,
    // 0), normalised to (0, 1, 0). The order of the corners decides which side the normal points
    // to.
    TriangleNormal(VertexBase(0, 0, 0), VertexBase(0, 0, 2), VertexBase(2, 0, 0), normal);
    EXPECT_EQ(normal, VertexBase(0, 1, 0));
    // The same corners with the last two exchanged give the opposite normal.
    CalcNormal(VertexBase(0, 0, 0), VertexBase(2, 0, 0), VertexBase(0, 0, 2), normal);
    EXPECT_EQ(normal, VertexBase(0, -1, 0));
    // A degenerate triangle leaves the zero normal.
    TriangleNormal(VertexBase(0, 0, 0), VertexBase(1, 1, 1), VertexBase(2, 2, 2), normal);
    EXPECT_EQ(normal.SquaredLength(), 0);
}

TEST(VertexBase, StreamsInParentheses)
{
    std::ostringstream out;
    out << VertexBase(1, 2.5f, -3);
    EXPECT_EQ(out.str(), "(1, 2.5, -3)");
}

TEST(VertexBase, SnapAndToString)
{
    // 1.26 is 2.52 steps of 0.5 and goes up to 1.5; 0.74 is 1.48 steps and goes down to 0.5; -2.5
    // is already a multiple.
    VertexBase v(1.26f, -2.5f, 0.74f);
    v.Snap(0.5f);
    EXPECT_EQ(v, VertexBase(1.5f, -2.5f, 0.5f));
    // The argument is the number of decimals; with 0 the decimal point disappears as well.
    EXPECT_EQ(VertexBase(1, 2.5f, -3).ToString(2), "1.00|2.50|-3.00");
    EXPECT_EQ(VertexBase(0.125f, 0, 9).ToString(0), "0|0|9");
}

TEST(VertexBase, LoadReadsThreeFloatsAndNamesTheMissingOne)
{
    // Comment lines and blank lines between the values are skipped.
    auto file = MathReadFile("// a vertex\n1.5\n\n-2\n3.25\n");
    VertexBase v;
    EXPECT_TRUE(v.Load(*file));
    EXPECT_EQ(v, VertexBase(1.5f, -2, 3.25f));

    const struct {
        const char* text;
        const char* message;
    } kCases[] = {{"", "Expected vertex X."}, {"1\n", "Expected vertex Y."}, {"1\n2\n", "Expected vertex Z."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        auto broken = MathReadFile(c.text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(v.Load(*broken));
        std::string out = testing::internal::GetCapturedStdout();
        // Besides the missing coordinate, the message gives the file, here mem, and the line.
        EXPECT_NE(out.find("mem, Line "), std::string::npos) << out;
        EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    }
}

}
}
