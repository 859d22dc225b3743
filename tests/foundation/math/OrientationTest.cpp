/*
 * Checks a position paired with three angles in degrees, as it is compared, added, interpolated,
 * applied to a matrix, drawn and stored. The thread through the tests is which paths reduce angles
 * to less than one turn: the setters and Interpolate do, while sums, differences, Snap and Load
 * keep what they get. Make therefore builds reduced values and Unreduced goes through a sum to get
 * past the setters. Transforming and drawing share one order of turns, about z, then y, then x,
 * followed by the move.
 */
#include "foundation/math/Orientation.h"

#include "tests/support/MathFileHelpers.h"
#include "tests/support/TovuGLRecorder.h"

#include "foundation/math/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {
namespace {

// Goes through the setters, so an angle of a full turn or more does not arrive as given; use
// Unreduced where it must.
Orientation Make(float x, float y, float z, float xRot, float yRot, float zRot)
{
    Orientation o;
    o.SetVertex(VertexBase(x, y, z));
    o.SetXRot(xRot);
    o.SetYRot(yRot);
    o.SetZRot(zRot);
    return o;
}

// Angles stored as given, the way loading and sums store them (each half
// is below one turn, so the setters keep it).
Orientation Unreduced(float xRot, float yRot, float zRot)
{
    // For 360 each half is 180, which the setter keeps, and adding the halves gives 360 back.
    Orientation half = Make(0, 0, 0, xRot / 2, yRot / 2, zRot / 2);
    return half + half;
}

TEST(Orientation, SettersKeepAnglesStrictlyWithinOneTurn)
{
    // Whole turns are dropped towards zero and the sign stays: -725 loses two turns and becomes
    // -5, not 355. An exact multiple of 360 ends at 0.
    const struct {
        float in, stored;
    } kCases[] = {
        {370, 10},   {-370, -10}, {720, 0},       {-30, -30},  {359.5f, 359.5f}, {-725, -5},
        {360, 0},    {-360, 0},   {0, 0},         {1080.25f, 0.25f}, {-359.75f, -359.75f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        Orientation o;
        o.SetXRot(c.in);
        o.SetYRot(c.in);
        o.SetZRot(c.in);
        EXPECT_FLOAT_EQ(o.GetXRot(), c.stored);
        EXPECT_FLOAT_EQ(o.GetYRot(), c.stored);
        EXPECT_FLOAT_EQ(o.GetZRot(), c.stored);
    }
}

TEST(Orientation, HugeAnglesStayWithinOneTurn)
{
    // At 1e10 neighbouring floats lie 1024 apart, so subtracting 360 would give the same number
    // again. Reducing by repeated subtraction would never finish on such input. The last value is
    // close to the largest float.
    const float kHuge[] = {3.0e7f, -3.0e7f, 1.0e10f, -7.5e12f, 3.4e38f};
    for (float angle : kHuge) {
        SCOPED_TRACE(angle);
        Orientation o;
        o.SetYRot(angle);
        EXPECT_GT(o.GetYRot(), -360);
        EXPECT_LT(o.GetYRot(), 360);
        // Zero is allowed on both sides, since the angle may be a whole number of turns.
        if (angle > 0)
            EXPECT_GE(o.GetYRot(), 0);
        else
            EXPECT_LE(o.GetYRot(), 0);
    }
}

TEST(Orientation, EqualityUsesTheToleranceAndOrderIsExact)
{
    Orientation a = Make(1, 2, 3, 10, 20, 30);
    // The offset of 4e-5 lies within the tolerance and 6e-5 beyond it. The angles are held to a
    // similar limit, as 0.0001 degrees already makes a difference.
    EXPECT_TRUE(a == Make(1.00004f, 2, 3, 10, 20, 30));
    EXPECT_FALSE(a == Make(1.00006f, 2, 3, 10, 20, 30));
    EXPECT_TRUE(a != Make(1, 2, 3, 10, 20.0001f, 30));
    EXPECT_TRUE(a != Make(1, 2, 3, 10, 20, 30.0001f));
    // 360 stored unreduced is not 0.
    EXPECT_FALSE(Unreduced(0, 360, 0) == Orientation());
    EXPECT_FLOAT_EQ(Unreduced(0, 360, 0).GetYRot(), 360);

    // x alone decides, without tolerance: 1 is less than 1.00001 although y, z and the angles of a
    // are larger. Only when all earlier values tie, as two lines below, does the last angle count.
    EXPECT_TRUE(a < Make(1.00001f, 0, 0, 0, 0, 0));
    EXPECT_FALSE(Make(1.00001f, 0, 0, 0, 0, 0) < a);
    EXPECT_TRUE(a < Make(1, 2, 3, 10, 20, 31));
    EXPECT_FALSE(a < a);
}

TEST(Orientation, SumsAndDifferencesAreNotReduced)
{
    Orientation a = Make(1, 2, 3, 300, 200, 100);
    Orientation b = Make(4, 5, 6, 300, -300, 100);
    // About x, 300 + 300 stays 600 instead of becoming 240; about y, 200 - 300 gives -100.
    Orientation sum = a + b;
    EXPECT_FLOAT_EQ(sum.GetX(), 5);
    EXPECT_FLOAT_EQ(sum.GetXRot(), 600);
    EXPECT_FLOAT_EQ(sum.GetYRot(), -100);
    Orientation difference = a - b;
    EXPECT_FLOAT_EQ(difference.GetZ(), -3);
    EXPECT_FLOAT_EQ(difference.GetYRot(), 500);
    // The operators build new values, so their operands stay as they were.
    EXPECT_EQ(a.GetVertex(), VertexBase(1, 2, 3));
}

TEST(Orientation, InterpolateGoesThePlainWay)
{
    // From 350 to 10 the short way would be 20 degrees across zero. The plain way runs down
    // through 180, which is what halfway gives.
    Orientation a = Make(0, 0, 0, 0, 350, 0);
    Orientation b = Make(10, -4, 2, 90, 10, 0);
    Orientation half = a.Interpolate(b, 0.5f);
    EXPECT_FLOAT_EQ(half.GetX(), 5);
    EXPECT_FLOAT_EQ(half.GetY(), -2);
    EXPECT_FLOAT_EQ(half.GetXRot(), 45);
    EXPECT_FLOAT_EQ(half.GetYRot(), 180);
    // t is not clamped; the angles are reduced.
    Orientation past = a.Interpolate(b, 2);
    // At t = 2 the step is doubled: x is 0 + 2 * 10 = 20, and the y angle is 350 + 2 * (10 - 350)
    // = -330, already within one turn.
    EXPECT_FLOAT_EQ(past.GetX(), 20);
    EXPECT_FLOAT_EQ(past.GetXRot(), 180);
    EXPECT_FLOAT_EQ(past.GetYRot(), -330);

    // The reduction also applies at the two ends, so interpolating with t at 0 or 1 need not
    // return the angles of the operand: 400 comes back as 40.
    Orientation big = Unreduced(0, 400, 0);
    EXPECT_FLOAT_EQ(big.Interpolate(Orientation(), 0).GetYRot(), 40);
    EXPECT_FLOAT_EQ(Orientation().Interpolate(big, 1).GetYRot(), 40);
}

TEST(Orientation, TransformMatrixTurnsZThenYThenXThenMoves)
{
    // Quarter turns about all three axes at (1, 2, 3), on top of a move of
    // 10 along x. Worked by hand: a quarter turn about z takes (x, y, z) to
    // (-y, x, z), about y to (z, y, -x), about x to (x, -z, y).
    Matrix m;
    // The existing move tells the orders apart. The orientation has to act on the point before
    // what m already held; the other way round, the origin would land on (1, 2, 13) instead of
    // (11, 2, 3).
    m.Translate(10, 0, 0);
    Make(1, 2, 3, 90, 90, 90).TransformMatrix(m);
    const struct { VertexBase in, out; } kPoints[] = {
        {{0, 0, 0}, {11, 2, 3}},
        // (1,0,0) -z-> (0,1,0) -y-> (0,1,0) -x-> (0,0,1), moved.
        {{1, 0, 0}, {11, 2, 4}},
        // (0,1,0) -z-> (-1,0,0) -y-> (0,0,1) -x-> (0,-1,0), moved.
        {{0, 1, 0}, {11, 1, 3}},
        // (0,0,1) -z-> (0,0,1) -y-> (1,0,0) -x-> (1,0,0), moved.
        {{0, 0, 1}, {12, 2, 3}},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(testing::Message() << p.in);
        EXPECT_EQ(TransformVertex(p.in, m), p.out);
    }

    // Heading 90 turns +z onto +x before the move; 30 degrees about z turn
    // +x to (cos 30, sin 30, 0).
    const struct { Orientation o; VertexBase in, out; } kTurns[] = {
        {Make(5, 0, 0, 0, 90, 0), {0, 0, 1}, {6, 0, 0}},
        {Make(0, 0, 0, 0, 0, 30), {1, 0, 0}, {0.8660254f, 0.5f, 0}},
        {Make(0, 0, 0, 0, 0, 30), {0, 2, 0}, {-1, 1.7320508f, 0}},
    };
    for (const auto& t : kTurns) {
        SCOPED_TRACE(t.o.ToString());
        Matrix turn;
        // TransformMatrix multiplies into what is there, and a default matrix is all zeros, so
        // without the identity every point would end at the origin.
        turn.SetIdentity();
        t.o.TransformMatrix(turn);
        EXPECT_EQ(TransformVertex(t.in, turn), t.out);
    }
}

TEST(Orientation, DrawPlacesItOnTheRenderersMatrix)
{
    auto gl = TovuGLRecorder::Install();
    Orientation o = Make(1, 2, 3, 10, 20, 30);
    // The calls appear in reverse of how they act on a point: OpenGL applies the transform given
    // last first, so z, y and x turns come before the move, as in TransformMatrix.
    o.Draw();
    EXPECT_EQ(gl->Calls(), (std::vector<std::string>{"Translate(1,2,3)", "RotateX(10)", "RotateY(20)", "RotateZ(30)"}));
    gl->ClearCalls();
    o.DrawReversed();
    // The reversed form puts the translation last and negates the y angle only.
    EXPECT_EQ(gl->Calls(), (std::vector<std::string>{"RotateX(10)", "RotateY(-20)", "RotateZ(30)", "Translate(1,2,3)"}));
    TovuGLRecorder::Uninstall();
}

TEST(Orientation, SnapAndToString)
{
    // Each value goes to the nearest multiple of its step: 1.26 / 0.5 = 2.52 rounds to 3 steps, or
    // 1.5, and -23 / 45 = -0.51 rounds to -1 step, or -45.
    Orientation o = Make(1.26f, -2.75f, 0.2f, 44, 359, -23);
    o.Snap(0.5f, 45);
    EXPECT_FLOAT_EQ(o.GetX(), 1.5f);
    EXPECT_FLOAT_EQ(o.GetY(), -3);  // halves away from zero
    EXPECT_FLOAT_EQ(o.GetZ(), 0);
    EXPECT_FLOAT_EQ(o.GetXRot(), 45);
    EXPECT_FLOAT_EQ(o.GetYRot(), 360);  // not reduced afterwards
    EXPECT_FLOAT_EQ(o.GetZRot(), -45);
    EXPECT_EQ(Make(1, 2.5f, -3, 0, 90, 0.125f).ToString(),
              "1.000000|2.500000|-3.000000|0.000000|90.000000|0.125000");
}

TEST(Orientation, RecordRoundTrips)
{
    Orientation o = Make(1, -2.5f, 3, 10, 200, -30);
    auto text = MathWriteFile(false);
    EXPECT_TRUE(o.Save(*text));
    // Each value has its own line with six decimals, and the comment lines are skipped again on
    // loading.
    EXPECT_EQ(MathFileBytes(*text), "// Translation x, y, z\n1.000000\n-2.500000\n3.000000\n"
                                    "// Rotation x, y, z\n10.000000\n200.000000\n-30.000000\n");
    Orientation back;
    EXPECT_TRUE(back.Load(*MathReadFile(MathFileBytes(*text))));
    EXPECT_EQ(back, o);

    auto binary = MathWriteFile(true);
    EXPECT_TRUE(o.Save(*binary));
    // Six floats of 4 bytes; the two comments exist in the text form only.
    EXPECT_EQ(MathFileBytes(*binary).size(), 24u);
    Orientation fromBinary;
    EXPECT_TRUE(fromBinary.Load(*MathReadFile(MathFileBytes(*binary), true)));
    EXPECT_EQ(fromBinary, o);
}

TEST(Orientation, LoadStoresAnglesAsReadAndNamesTheMissingValue)
{
    Orientation o;
    // Loading bypasses the setters, so a full turn and more survive as written in the file.
    EXPECT_TRUE(o.Load(*MathReadFile("0\n0\n0\n0\n360\n-725\n")));
    EXPECT_FLOAT_EQ(o.GetYRot(), 360);
    EXPECT_FLOAT_EQ(o.GetZRot(), -725);
    EXPECT_FALSE(o == Orientation());

    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"", "Expected orientation X."},
        {"1\n", "Expected orientation Y."},
        {"1\n2\n", "Expected orientation Z."},
        {"1\n2\n3\n", "Expected orientation X rotation."},
        {"1\n2\n3\n4\n", "Expected orientation Y rotation."},
        {"1\n2\n3\n4\n5\n", "Expected orientation Z rotation."},
    };
    // Each text stops one value later than the one before, so every read has its turn to fail.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        Orientation partial;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(partial.Load(*MathReadFile(c.text)));
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    }
    // Values read before the failure are kept.
    Orientation partial;
    // Captured and dropped only to keep the expected error message out of the test output.
    testing::internal::CaptureStdout();
    partial.Load(*MathReadFile("7\n8\n"));
    testing::internal::GetCapturedStdout();
    // The missing z keeps the default of 0, so a failed load leaves a mixture of read and earlier
    // values.
    EXPECT_EQ(partial.GetVertex(), VertexBase(7, 8, 0));
}

}
}
