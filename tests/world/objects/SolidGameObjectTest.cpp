/*
 * Checks that a SolidGameObject takes its placement, bounding sphere, collision volume and drawing
 * from the solid it is given. Logging nodes write their calls to the fixture's log, which is
 * compared with the expected order of calls. The record tests load a solid's name and placement
 * from text in memory, with the solid's own file in a temporary folder set as the file root, and
 * then compare the saved text or the printed errors.
 */
#include "world/objects/SolidGameObject.h"

#include "engine/core/GameConfig.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class TestSolidObject : public SolidGameObject {
public:
    const char* GetTypeName() override { return "test-solid"; }
};

// A logging leaf whose collision polygons are the floor [0, 4] by [0, 2]
// carried to where its last CreateCollisionPolys matrix put it.
class FloorNode : public ProbeNode {
public:
    using ProbeNode::ProbeNode;
    // Elements 12 and 14 are the x and z translation of a column-major matrix, as OpenGL lays it
    // out. The y translation is not kept, so the floor stays at height 0.
    void CreateCollisionPolys(const Matrix& m) override
    {
        ProbeNode::CreateCollisionPolys(m);
        m_x = m[12];
        m_z = m[14];
    }
    void GetCollisionPolys(HeightWallSet& set, const BoundingSphere&) const override
    {
        AddFloorSquare(set, m_x, m_x + 4, m_z, m_z + 2, 0);
    }

private:
    float m_x = 0;
    float m_z = 0;
};

class SolidGameObjectTest : public testing::Test {
protected:
    // Members are built before the constructor's body runs, so the engine is already there when
    // the defaults are set.
    SolidGameObjectTest() { SetGameConfigDefaults(); }

    std::vector<std::string>& Log() { return m_engine.GlCalls(); }

    FreshEngine m_engine;
};

TEST_F(SolidGameObjectTest, TheSolidGivesPlacementSphereCollisionVolumeAndShadowSize)
{
    SharedPtr<SolidComponent> solid(new FloorNode(&Log(), "s"));
    solid->GetOrientation().SetVertex(VertexBase(10, 1, -5));
    TestSolidObject object;
    EXPECT_EQ(object.GetOrientation(), nullptr);
    EXPECT_EQ(object.GetBoundingSphere(), nullptr);
    object.SetSolid(solid);

    // The addresses are compared: the object hands out the solid's own orientation, not a second
    // one that could fall out of step with it.
    EXPECT_EQ(object.GetOrientation(), &solid->GetOrientation());
    ASSERT_NE(object.GetBoundingSphere(), nullptr);
    EXPECT_EQ(object.GetBoundingSphere()->GetCentre(), VertexBase(10, 1, -5));
    const HeightWallSet* volume = object.GetCollisionVolume();
    // The floor now covers x 10 to 14 and z -5 to -3 and counts as two polygons.
    ASSERT_EQ(volume->GetNumHeightPolys(), 2);
    EXPECT_FLOAT_EQ(volume->GetBox().GetXMin(), 10);
    EXPECT_FLOAT_EQ(volume->GetBox().GetZMax(), -3);
    // ((4 - 0) + (2 - 0)) / 2.
    EXPECT_FLOAT_EQ(object.GetShadowSize(), 3);

    Orientation moved;
    moved.SetVertex(VertexBase(-2, 0, 7));
    // Writes through to the solid and moves the sphere and the polygons with it. The volume
    // pointer fetched earlier is used again, so the same set must have been refilled: x now starts
    // at -2 and z ends at 7 + 2 = 9. The count of 2 shows that the old floor did not stay behind.
    object.SetOrientation(moved);
    EXPECT_EQ(solid->GetOrientation().GetVertex(), VertexBase(-2, 0, 7));
    EXPECT_EQ(object.GetBoundingSphere()->GetCentre(), VertexBase(-2, 0, 7));
    ASSERT_EQ(volume->GetNumHeightPolys(), 2);
    EXPECT_FLOAT_EQ(volume->GetBox().GetXMin(), -2);
    EXPECT_FLOAT_EQ(volume->GetBox().GetZMax(), 9);
}

TEST_F(SolidGameObjectTest, DrawsTheSolidUnderItsPlacementUnlessHidden)
{
    SharedPtr<SolidComponent> solid(new ProbeNode(&Log(), "s"));
    solid->GetOrientation().SetVertex(VertexBase(1, 2, 3));
    solid->GetOrientation().SetYRot(90);
    TestSolidObject object;
    object.SetSolid(solid);
    const struct {
        int state;
        std::vector<std::string> calls;
    } kCases[] = {
        {0, {"PushMatrix()", "Translate(1,2,3)", "RotateX(0)", "RotateY(90)", "RotateZ(0)", "s:Draw",
             "DrawTriList(0)", "PopMatrix()"}},
        {GameObject::kStateHidden, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        object.SetState(c.state);
        // Cleared after the state is set, so the comparison covers DrawSolid's calls alone. A
        // hidden object must not even push a matrix.
        Log().clear();
        object.DrawSolid();
        EXPECT_EQ(Log(), c.calls);
    }
}

TEST_F(SolidGameObjectTest, UpdateRunsTheSolidsAnimation)
{
    SharedPtr<SolidComponent> solid(new ProbeNode(&Log(), "s"));
    TestSolidObject object;
    object.SetSolid(solid);
    Log().clear();
    object.Update();
    EXPECT_EQ(Log(), std::vector<std::string>{"s:Update"});
}

TEST_F(SolidGameObjectTest, RecordIsReadAndWrittenBack)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    // The numbers carry six decimals because the saved text is compared character by character
    // with this record.
    const std::string record =
        "// Solid name\nempty.comp\n// Orientation\n"
        "// Translation x, y, z\n1.500000\n0.000000\n-2.000000\n// Rotation x, y, z\n0.000000\n30.000000\n0.000000\n";
    SharedPtr<File> in = MemoryFile(FactoryText(record));
    TestSolidObject object;
    ASSERT_TRUE(object.Load(in.GetPtr()));
    ASSERT_TRUE(object.GetSolid());
    EXPECT_EQ(object.GetSolid()->GetName(), "empty.comp");
    EXPECT_EQ(object.GetOrientation()->GetVertex(), VertexBase(1.5f, 0, -2));
    EXPECT_FLOAT_EQ(object.GetOrientation()->GetYRot(), 30);

    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(object.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText(record));

    // Without a solid there is no name or placement to write, so saving has to fail.
    TestSolidObject empty;
    SharedPtr<File> nowhere = MemoryOutput();
    EXPECT_FALSE(empty.Save(nowhere.GetPtr()));
}

TEST_F(SolidGameObjectTest, RecordErrorsAreReported)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    const struct {
        const char* body;
        const char* messages[2];
    } kCases[] = {
        {"", {"Expected solid name", "Failed to load solid"}},
        {"missing.comp\n1\n2\n3\n0\n0\n0\n", {"Failed to load solid", "Failed to load solid"}},
        {"empty.comp\n1\n2\n", {"Failed to load orientation", "Failed to load orientation"}},
        // Names from a downloaded zoo may not lead out of the data folder,
        // even to a file that is there.
        {"sub/empty.comp\n1\n2\n3\n0\n0\n0\n", {"Bad file name, folders are not allowed: sub/empty.comp", ""}},
        {"sub\\empty.comp\n1\n2\n3\n0\n0\n0\n", {"Bad file name, folders are not allowed: sub\\empty.comp", ""}},
        {"..empty.comp\n1\n2\n3\n0\n0\n0\n", {"Bad file name, folders are not allowed: ..empty.comp", ""}},
    };
    dir.Write("sub/empty.comp", "// File version\n11\n\n0\n");
    dir.Write("..empty.comp", "// File version\n11\n\n0\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        SharedPtr<File> in = MemoryFile(FactoryText(c.body));
        TestSolidObject object;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(object.Load(in.GetPtr()));
        const std::string output = testing::internal::GetCapturedStdout();
        for (const char* message : c.messages)
            EXPECT_NE(output.find(message), std::string::npos) << output;
        // In the third case the solid's file is a good one and the placement breaks off after two
        // of its six numbers, yet the object must still be left without a solid.
        EXPECT_FALSE(object.GetSolid());
    }
}

}
}
