/*
 * Drives moving solids through short ".move" files: a child's name, its placement, a function name
 * and that function's numbers. The fixture writes the files, loads them through the general loader
 * and keeps what was printed. Time passes only when a test ticks the engine's clock, and a solid
 * moves only when Update is called after that. The tests cover the change reported for an update,
 * the messages for damaged files, drawing with and without culling, and a solid that has no child.
 */
#include "scene/solids/MovingSolid.h"

#include "foundation/math/Matrix.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A power of two, so adding it up in a double is exact and a movement of 0.03125 seconds ends
// after precisely one tick.
constexpr double kStep = 1.0 / 32.0;

// Writes the six numbers of a placement, one per line: position first, then the rotations about x,
// y and z, which default to 0.
std::string Placement(float x, float y, float z, float xRot = 0, float yRot = 0, float zRot = 0)
{
    std::string lines;
    for (float value : {x, y, z, xRot, yRot, zRot})
        lines += std::to_string(value) + "\n";
    return lines;
}

class MovingSolidTest : public testing::Test {
protected:
    // An empty composite serves as the child in these files, and the clock starts at 0 to match
    // m_time.
    void SetUp() override
    {
        m_files.Write("empty.comp", DataFile("0\n"));
        m_files.Engine()->SetTime(0.0);
    }
    // Loads the node through the loader of every kind; what was printed
    // goes to m_output.
    SharedPtr<SolidComponent> Load(const std::string& name)
    {
        // The output is captured around the load alone, so a failed assertion can show why the
        // file was refused.
        testing::internal::CaptureStdout();
        SharedPtr<SolidComponent> node = SolidComponent::LoadSolid(name);
        m_output = testing::internal::GetCapturedStdout();
        return node;
    }
    // Moves the clock on by one step but updates no solid; tests call Update themselves.
    void Tick()
    {
        m_time += kStep;
        m_files.Engine()->SetTime(m_time);
    }

    SolidFiles m_files;
    std::string m_output;
    double m_time = 0.0;
};

TEST_F(MovingSolidTest, DeltaIsTheChangeOfOneUpdateWithAnglesNotReduced)
{
    struct Case {
        float fromYRot, toYRot;
        Orientation delta;
    };
    // Both cases go from x 1 to x 3, so the position changes by 2. Turning from 10 to 30 gives 20.
    // From 350 to 10 the plain difference is -340, and that is expected as it stands, not brought
    // round to 20.
    Orientation turned;
    turned.SetVertex(VertexBase(2, 0, 0));
    turned.SetYRot(20);
    Orientation passedZero;
    passedZero.SetVertex(VertexBase(2, 0, 0));
    passedZero.SetYRot(-340);
    const Case cases[] = {{10, 30, turned}, {350, 10, passedZero}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromYRot);
        // A blocker that gets there in one step of 1/32 s.
        m_files.Write("door.move", DataFile("empty.comp\n" + Placement(1, 0, 0, 0, c.fromYRot) + "blocker\n" +
                                            Placement(1, 0, 0, 0, c.fromYRot) + Placement(3, 0, 0, 0, c.toYRot) +
                                            "0.03125\n"));
        SharedPtr<SolidComponent> node = Load("door.move");
        MovingSolid* moving = dynamic_cast<MovingSolid*>(node.GetPtr());
        ASSERT_TRUE(moving) << m_output;
        EXPECT_EQ(moving->GetName(), "door.move");
        // Before the first update nothing has moved, so the delta is the default orientation.
        Orientation delta;
        moving->GetOrientationDelta(delta);
        EXPECT_EQ(delta, Orientation());
        // The clock has to advance before Update: one tick covers the blocker's whole 1/32 second,
        // so this single update carries it from start to end.
        Tick();
        moving->Update();
        moving->GetOrientationDelta(delta);
        EXPECT_EQ(delta, c.delta) << delta.ToString();
        EXPECT_FLOAT_EQ(moving->GetSolid()->GetOrientation().GetX(), 3);
        // A clone shares the function and starts with no delta.
        SharedPtr<SolidComponent> copy = moving->Clone();
        MovingSolid& clone = dynamic_cast<MovingSolid&>(*copy);
        // The clone holds the very same function object but a child of its own.
        EXPECT_EQ(clone.GetFunction().GetPtr(), moving->GetFunction().GetPtr());
        EXPECT_NE(clone.GetSolid().GetPtr(), moving->GetSolid().GetPtr());
        clone.GetOrientationDelta(delta);
        EXPECT_EQ(delta, Orientation());
    }
}

TEST_F(MovingSolidTest, DamagedFilesAreRefusedWithTheirMessages)
{
    // A complete, valid ending for a file, so the case with the missing child fails for that
    // reason and no other.
    const std::string kBlocker = "blocker\n" + Placement(0, 0, 0) + Placement(1, 0, 0) + "1\n";
    struct Case {
        std::string lines;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"", {"Expected moving solid name.", "Failed to load platform."}},
        {"missing.comp\n" + Placement(0, 0, 0) + kBlocker,
         {"Couldn't open file.", "Failed to load moving solid.", "Failed to load platform."}},
        {"empty.comp\n1\n2\n", {"Expected orientation Z.", "Failed to load platform."}},
        {"empty.comp\n" + Placement(0, 0, 0), {"Expected moving solid function name.", "Failed to load platform."}},
        {"empty.comp\n" + Placement(0, 0, 0) + "spin\n1\n2\n3\n",
         {"Bad moving solid function name.", "Failed to load platform."}},
        {"empty.comp\n" + Placement(0, 0, 0) + "rotate\n1\n",
         {"Function rotate expected y vel", "Failed to load platform."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        m_files.Write("bad.move", DataFile(c.lines));
        EXPECT_FALSE(Load("bad.move"));
        // Messages must appear in the order listed, so a search starts just after the previous
        // find. It moves on by one character only, because the line break that ends one message
        // also opens the next. A message that is not found leaves the position alone, and later
        // ones are still looked for.
        size_t at = 0;
        for (const std::string& message : c.messages) {
            const size_t found = m_output.find("\n" + message + "\n", at);
            EXPECT_NE(found, std::string::npos) << message << " in " << m_output;
            at = found == std::string::npos ? at : found + 1;
        }
    }
    // Calls Load on the object itself, since the general loader would return null and leave
    // nothing to inspect. A file that cannot be opened leaves the name empty.
    testing::internal::CaptureStdout();
    MovingSolid unopened;
    EXPECT_FALSE(unopened.Load("none.move"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Couldn't open file."), std::string::npos);
    EXPECT_EQ(unopened.GetName(), "");
}

TEST_F(MovingSolidTest, DrawVisiblePlacesTheChildAsDrawDoes)
{
    // All three turning speeds are 0, so the placement is the same for both ways of drawing. At z
    // -10 the child is in view, and culling has no reason to drop it.
    m_files.Write("spin.move", DataFile("empty.comp\n" + Placement(0, 0, -10, 0, 30, 0) + "rotate\n0\n0\n0\n"));
    SharedPtr<SolidComponent> node = Load("spin.move");
    ASSERT_TRUE(node) << m_output;
    MovingSolid& moving = dynamic_cast<MovingSolid&>(*node);
    // The child's sphere comes out at the child's placement.
    node->CreateBoundingSphere(IdentityMatrix());
    EXPECT_EQ(node->GetBoundingSphere(), moving.GetSolid()->GetBoundingSphere());

    TovuGLRecorder& gl = m_files.Recorder();
    gl.ClearCalls();
    node->Draw();
    const std::vector<std::string> drawn = gl.Calls();
    gl.ClearCalls();
    node->DrawVisible(ViewDownMinusZ());
    EXPECT_EQ(gl.Calls(), drawn);
    // The size is asserted before front and back are read; three calls mean something lies between
    // the push and the pop.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn.front(), "PushMatrix()");
    EXPECT_EQ(drawn.back(), "PopMatrix()");
}

TEST_F(MovingSolidTest, WithoutAChildNothingHappens)
{
    // A default-built solid holds no child, and the calls below must cope with that. The recorder
    // must end up empty, so not even a matrix push is allowed.
    MovingSolid empty;
    m_files.Recorder().ClearCalls();
    empty.Update();
    empty.Draw();
    EXPECT_EQ(empty.DrawVisible(ViewDownMinusZ()), 0);
    EXPECT_EQ(empty.GetNumberOfPolygons(), 0);
    EXPECT_FALSE(empty.IsLeaf());
    EXPECT_EQ(m_files.Recorder().Calls().size(), 0u);
}

}
}
