/*
 * Checks a vertex that holds a position, a transformed position and a normal side by side, and the
 * loading of texture coordinates. Transform computes the transformed triple from the position, and
 * InverseTransform goes the opposite way, so the transformed triple has to be filled before the
 * inverse is asked for.
 */
#include "foundation/math/Vertex.h"

#include "tests/support/MathFileHelpers.h"

#include "foundation/math/Matrix.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(Vertex, TriplesStayApart)
{
    Vertex v(1, 2, 3);
    EXPECT_EQ(v.GetPosition(), VertexBase(1, 2, 3));
    EXPECT_EQ(v.GetTransformed().SquaredLength(), 0);
    EXPECT_EQ(v.GetNormal().SquaredLength(), 0);
    v.SetNormal(0, 0, -5);
    // The normal is brought to unit length when it is set, so (0, 0, -5) is stored as (0, 0, -1).
    // A zero normal is accepted and stays zero.
    EXPECT_EQ(v.GetNormal(), VertexBase(0, 0, -1));
    EXPECT_EQ(v.GetPosition(), VertexBase(1, 2, 3));
    v.SetNormal(0, 0, 0);
    EXPECT_EQ(v.GetNormal().SquaredLength(), 0);

    Vertex copy;
    copy = v;
    EXPECT_EQ(copy.GetPosition(), v.GetPosition());
    EXPECT_EQ(copy.GetNormal(), v.GetNormal());
    EXPECT_EQ(Vertex(VertexBase(4, 5, 6)).GetPosition(), VertexBase(4, 5, 6));
}

TEST(Vertex, TransformAndBack)
{
    // A quarter turn about y, (x, y, z) to (z, y, -x), then a move.
    Matrix m;
    m.RotateY(1.5707964f);
    Matrix move;
    move.Translate(3, -1, 2);
    m *= move;
    Vertex v(1, 2, 3);
    v.Transform(m);
    // (1, 2, 3) turns to (3, 2, -1) and moves to (6, 1, 1).
    EXPECT_EQ(v.GetTransformed(), VertexBase(3 + 3, 2 - 1, -1 + 2));
    EXPECT_EQ(v.GetPosition(), VertexBase(1, 2, 3));

    // Wiping the position proves that the next call rebuilds it from the transformed triple, which
    // SetPosition leaves alone.
    v.SetPosition(0, 0, 0);
    EXPECT_TRUE(v.InverseTransform(m));
    EXPECT_EQ(v.GetPosition(), VertexBase(1, 2, 3));
}

TEST(Vertex, InverseTransformOfASingularMatrixChangesNothing)
{
    Vertex v(1, 2, 3);
    Matrix m;
    m.Translate(1, 1, 1);
    v.Transform(m);
    Matrix flat;
    // Flattening y makes the determinant 0, so there is no inverse to go back through.
    flat.Scale(1, 0, 1);
    EXPECT_FALSE(v.InverseTransform(flat));
    EXPECT_EQ(v.GetPosition(), VertexBase(1, 2, 3));
    EXPECT_EQ(v.GetTransformed(), VertexBase(2, 3, 4));
}

TEST(TexCoord, LoadReadsSThenT)
{
    // S comes first in the file, and a comment may stand between the two values.
    auto file = MathReadFile("0.25\n// t\n0.75\n");
    TexCoord tc;
    EXPECT_TRUE(tc.Load(*file));
    EXPECT_EQ(tc.s, 0.25f);
    EXPECT_EQ(tc.t, 0.75f);

    const struct {
        const char* text;
        const char* message;
    } kCases[] = {{"// nothing\n", "Expected vertex S."}, {"1\n", "Expected vertex T."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        auto broken = MathReadFile(c.text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(tc.Load(*broken));
        EXPECT_NE(testing::internal::GetCapturedStdout().find(std::string(c.message) + "\n"), std::string::npos);
    }
}

}
}
