/*
 * Checks a 4 by 4 matrix of 16 floats, from its setters and products to inversion, streaming and
 * file records. Expected matrices are written out flat through FromElements, and several tests
 * push a point through TransformVertex to show what the elements mean. Points act as row vectors:
 * they meet the left factor of a product first, so a chain of *= applies its steps in the order
 * written. The test that reads the renderer's matrices works through an installed recorder, which
 * it uninstalls at its end.
 */
#include "foundation/math/Matrix.h"

#include "tests/support/MathFileHelpers.h"
#include "tests/support/TovuGLRecorder.h"

#include "foundation/math/VertexBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace Tovu {
namespace {

// Fills the elements from index 0 upwards, so each run of four values is one row. Pass at most 16
// values, as the index is not checked here; a shorter list leaves the remaining elements at their
// default of zero.
Matrix FromElements(std::initializer_list<float> elements)
{
    Matrix m;
    int i = 0;
    for (float e : elements)
        m[i++] = e;
    return m;
}

Matrix Identity()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

TEST(Matrix, DefaultIsZero)
{
    Matrix m;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], 0) << i;
    // Even the origin offset is zero here, so a default matrix collapses points onto the origin.
    // Code that wants a neutral start has to call SetIdentity first.
    EXPECT_EQ(TransformVertex(VertexBase(3, 4, 5), m), VertexBase(0, 0, 0));
}

TEST(Matrix, SettersReplaceTheWholeMatrix)
{
    const float c = 0.95533649f;  // cos 0.3
    const float s = 0.29552021f;  // sin 0.3
    // Filled with nines so that a setter which left some element untouched would show up as a
    // stray 9.
    Matrix m = FromElements({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    const struct {
        const char* name;
        void (*set)(Matrix&);
        Matrix expected;
    } kCases[] = {
        {"identity", [](Matrix& x) { x.SetIdentity(); }, FromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"translate", [](Matrix& x) { x.Translate(2, 3, 4); },
         FromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1})},
        {"scale", [](Matrix& x) { x.Scale(2, 3, 4); }, FromElements({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"rotate x", [](Matrix& x) { x.RotateX(0.3f); },
         FromElements({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1})},
        {"rotate y", [](Matrix& x) { x.RotateY(0.3f); },
         FromElements({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1})},
        {"rotate z", [](Matrix& x) { x.RotateZ(0.3f); },
         FromElements({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        // Each setter gets its own copy of the nines, so no case can profit from what the one
        // before it wrote.
        Matrix x = m;
        k.set(x);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(x[i], k.expected[i]) << i;
    }
}

TEST(Matrix, TranslationLivesInElements12To14)
{
    Matrix m;
    m.Translate(7, -8, 9);
    EXPECT_EQ(TransformVertex(VertexBase(0, 0, 0), m), VertexBase(7, -8, 9));
    EXPECT_EQ(TransformVertex(VertexBase(1, 2, 3), m), VertexBase(8, -6, 12));
}

TEST(Matrix, RotationsTurnTheAxes)
{
    const float quarter = 1.5707964f;
    const struct {
        const char* name;
        void (*set)(Matrix&, float);
        VertexBase in, out;
    } kCases[] = {
        {"x", [](Matrix& m, float a) { m.RotateX(a); }, {0, 1, 0}, {0, 0, 1}},
        {"y", [](Matrix& m, float a) { m.RotateY(a); }, {0, 0, 1}, {1, 0, 0}},
        {"z", [](Matrix& m, float a) { m.RotateZ(a); }, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        Matrix m;
        k.set(m, quarter);
        EXPECT_EQ(TransformVertex(k.in, m), k.out);
    }
}

TEST(Matrix, MultiplyIsRowMajor)
{
    // Worked for the first row: element 0 is 1*2 + 2*0 + 3*1 + 4*0 = 5 and element 1 is 1*0 + 2*1
    // + 3*0 + 4*3 = 14, the row of a against the columns of b.
    Matrix a = FromElements({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix b = FromElements({2, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 3, 0, 1});
    Matrix expected = FromElements({5, 14, 3, 5, 17, 30, 7, 13, 29, 46, 11, 21, 41, 62, 15, 29});
    EXPECT_EQ(MultiplyMatrices(a, b), expected);
    EXPECT_EQ(a * b, expected);
    Matrix c = a;
    c *= b;
    EXPECT_EQ(c, expected);
    EXPECT_EQ(a * Identity(), a);
    EXPECT_EQ(Identity() * a, a);

    // A point goes through the left matrix first.
    Matrix move;
    move.Translate(1, 0, 0);
    Matrix turn;
    turn.RotateZ(1.5707964f);
    // With move first the origin goes to (1, 0, 0) and is then turned to (0, 1, 0). With turn
    // first it stays at the origin and only the move shows.
    EXPECT_EQ(TransformVertex(VertexBase(0, 0, 0), move * turn), VertexBase(0, 1, 0));
    EXPECT_EQ(TransformVertex(VertexBase(0, 0, 0), turn * move), VertexBase(1, 0, 0));
}

TEST(Matrix, EqualityAllowsFiveHundredThousandths)
{
    Matrix a;
    Matrix b;
    // One differing element is enough to decide: 5e-5 still counts as equal, 6e-5 no longer does.
    b[7] = 5e-5f;
    EXPECT_TRUE(a == b);
    b[7] = 6e-5f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    Matrix d = b - a;
    EXPECT_FLOAT_EQ(d[7], 6e-5f);
}

TEST(Matrix, Transposes)
{
    Matrix a = FromElements({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Transpose returns its result and leaves a alone, which the next check relies on.
    EXPECT_EQ(a.Transpose(), FromElements({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
    // Only the upper left 3 by 3 block is mirrored. Elements 3, 7 and 11 and the translation in 12
    // to 14 keep their places.
    EXPECT_EQ(a.TransposeRotation(), FromElements({1, 5, 9, 4, 2, 6, 10, 8, 3, 7, 11, 12, 13, 14, 15, 16}));
}

TEST(Matrix, InverseRefusesDeterminantsBelowFiveTenThousandths)
{
    // The determinant of a uniform scale is its cube: 0.08 gives 0.000512, just above the limit of
    // 0.0005, and 0.07 gives 0.000343, below it. The case of -0.08 shows that the size of the
    // determinant counts, not its sign.
    const struct {
        float scale;
        bool invertible;
    } kCases[] = {{0.08f, true}, {0.07f, false}, {1, true}, {0, false}, {-0.08f, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.scale);
        Matrix m;
        m.Scale(c.scale, c.scale, c.scale);
        Matrix out;
        // A marker in the output matrix: when the inverse is refused, it must still be there,
        // since callers may go on using what they passed in.
        out[3] = 42;
        EXPECT_EQ(m.Inverse(out), c.invertible);
        if (c.invertible) {
            EXPECT_EQ(m * out, Identity());
        } else {
            EXPECT_EQ(out[3], 42);
            EXPECT_EQ(out[0], 0);
        }
    }
}

TEST(Matrix, InverseUndoesRandomPlacements)
{
    // A fixed seed lets a failing placement be reproduced.
    std::mt19937 random(77);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    std::uniform_real_distribution<float> offset(-20, 20);
    // Scales of at least 0.5 keep the determinant at 0.125 or more, and turns and moves do not
    // change its size, so no placement comes near the limit at which Inverse refuses.
    std::uniform_real_distribution<float> scale(0.5f, 3);
    for (int i = 0; i < 200; ++i) {
        Matrix m;
        m.Scale(scale(random), scale(random), scale(random));
        // The same matrix serves for each step, which works because every setter replaces all 16
        // elements.
        Matrix step;
        step.RotateX(angle(random));
        m *= step;
        step.RotateY(angle(random));
        m *= step;
        step.RotateZ(angle(random));
        m *= step;
        step.Translate(offset(random), offset(random), offset(random));
        m *= step;
        Matrix inverse;
        ASSERT_TRUE(m.Inverse(inverse));
        VertexBase p(offset(random), offset(random), offset(random));
        VertexBase back = TransformVertex(TransformVertex(p, m), inverse);
        // Looser than the 5e-5 used for equality: scaled and moved coordinates can pass 100 on the
        // way, and the rounding there comes back through the inverse.
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
}

TEST(Matrix, StreamsRowsWithTabs)
{
    std::ostringstream out;
    out << FromElements({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0.5f});
    // Tabs stand between values only, and every row ends with a newline, the last one included.
    EXPECT_EQ(out.str(), "1\t2\t3\t4\n5\t6\t7\t8\n9\t10\t11\t12\n13\t14\t15\t0.5\n");
}

TEST(Matrix, CopiesTheRenderersMatricesElementByElement)
{
    auto gl = TovuGLRecorder::Install();
    float modelViewElements[16];
    float projectionElements[16];
    // The two ranges do not overlap, and no value repeats within one, so a swapped matrix or a
    // transposed copy would be noticed.
    for (int i = 0; i < 16; ++i) {
        modelViewElements[i] = float(i);
        projectionElements[i] = float(100 + i);
    }
    gl->SetMatrix(0, modelViewElements);
    gl->SetMatrix(1, projectionElements);
    Matrix modelView;
    modelView.ModelView();
    Matrix projection;
    projection.Projection();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(modelView[i], float(i));
        EXPECT_EQ(projection[i], float(100 + i));
    }
    // One read per matrix: index 0 serves ModelView and index 1 serves Projection.
    EXPECT_EQ(gl->Calls(), (std::vector<std::string>{"GetMatrix(0)", "GetMatrix(1)"}));
    TovuGLRecorder::Uninstall();
}

TEST(Matrix, RecordRoundTrips)
{
    Matrix m = FromElements({1, -2, 3.5f, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0.25f});
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto out = MathWriteFile(binary);
        EXPECT_TRUE(m.Save(*out));
        std::string bytes = MathFileBytes(*out);
        if (binary) {
            // 16 floats of 4 bytes each; the binary form carries no comment line or header.
            EXPECT_EQ(bytes.size(), 64u);
        } else {
            // The first 30 characters are the comment line (10), 1.000000 (9) and -2.000000 (10)
            // with their newlines, then the 3 of 3.5.
            EXPECT_EQ(bytes.substr(0, 30), "// Matrix\n1.000000\n-2.000000\n3");
        }
        Matrix back;
        EXPECT_TRUE(back.Load(*MathReadFile(bytes, binary)));
        // Exact comparison is possible because the values chosen survive being printed with six
        // decimals.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(back[i], m[i]) << i;
    }
}

TEST(Matrix, LoadNamesTheMissingElement)
{
    // Four values fill elements 0 to 3, so the index in the message counts from zero and names the
    // first element that could not be read.
    auto file = MathReadFile("1\n2\n3\n4\n");
    Matrix m;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m.Load(*file));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Matrix: failed at element 4\n"), std::string::npos) << out;
}

}
}
