#include "scene/leaves/SolidLeafCharacterMesh.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/characters/CharacterMd2.h"
#include "scene/leaves/SolidLeaf.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/SolidComposite.h"
#include "tests/scene/characters/CharacterTestFiles.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The character list: the mesh "m.md2" with three frames of "stand", and
// the one character "pet" drawing it without skins.
const char* const kList = "1\nm.md2\n0\n1\npet\nmd2\nm.md2\n0\n";

// A wall in the x-y plane facing +z: x from -1 to 1, y from 0 to 2.
std::vector<LeafVertex> Wall()
{
    return {{-1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {-1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {-1, 2, 0, 0, 0}};
}

class SolidLeafCharacterMeshTest : public CharacterTest {
protected:
    SolidLeafCharacterMeshTest()
    {
        WriteMesh("m.md2", FrameRun("stand", 3));
        m_files.Write("wall.leaf", LeafLines("4\n", 2, Wall(), false, 1, 1));
        m_files.Write("pet.char", DataFile("// Character\npet\n// Simple solid\nwall.leaf\n"));
    }
    ~SolidLeafCharacterMeshTest() override
    {
        // The skins and the leaves point at textures, so they go first.
        Manager()->Clear();
        ClearSceneCaches();
    }
    void SetUp() override { ASSERT_TRUE(LoadList(kList)) << m_output; }

    SharedPtr<SolidLeafCharacterMesh> LoadPet()
    {
        SharedPtr<SolidComponent> node;
        EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("pet.char"); }), "");
        return SharedPtr<SolidLeafCharacterMesh>(dynamic_cast<SolidLeafCharacterMesh*>(node.GetPtr()));
    }
    // One engine frame of the given length, without updating anything.
    void NextFrame(float seconds) const { m_engine->SetTime(m_engine->GetElapsedTime() + seconds); }
};

TEST_F(SolidLeafCharacterMeshTest, LoadsACopyOfTheCharacterAndTheSimpleSolid)
{
    SharedPtr<SolidLeafCharacterMesh> leaf = LoadPet();
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->GetName(), "pet.char");
    EXPECT_EQ(leaf->GetCharacterName(), "pet");
    ASSERT_TRUE(leaf->GetCharacter());
    EXPECT_EQ(leaf->GetCharacter()->GetName(), "pet");
    auto* wall = dynamic_cast<SolidLeaf*>(leaf->GetSimpleSolid().GetPtr());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetName(), "wall.leaf");
    EXPECT_TRUE(leaf->IsLeaf());
    EXPECT_EQ(leaf->GetNumberOfPolygons(), 0);

    // Each leaf has a character of its own.
    SharedPtr<SolidLeafCharacterMesh> other = LoadPet();
    ASSERT_TRUE(other);
    EXPECT_NE(other->GetCharacter().GetPtr(), leaf->GetCharacter().GetPtr());
}

TEST_F(SolidLeafCharacterMeshTest, LoadFailuresReportTheirValue)
{
    const struct {
        const char* name;
        const char* lines;
        const char* message;
    } kCases[] = {
        {"no character", "", "Expected mesh name.\n"},
        // The simple solid, which does not exist, is not even tried.
        {"unknown character", "ghost\nnothing.leaf\n", "Bad mesh name.\n"},
        {"no simple solid", "pet\n", "Expected simple solid name.\n"},
        {"simple solid of no kind", "pet\nwall\n", "Bad component type: wall\nBad simple solid name.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_files.Write("bad.char", DataFile(c.lines));
        SolidLeafCharacterMesh leaf;
        EXPECT_EQ(WithoutFileLines(Printed([&] { EXPECT_FALSE(leaf.Load("bad.char")); })), c.message);
        EXPECT_EQ(leaf.GetName(), "");
        EXPECT_FALSE(leaf.GetCharacter());
        EXPECT_FALSE(leaf.GetSimpleSolid());
    }

    SolidLeafCharacterMesh leaf;
    EXPECT_EQ(WithoutFileLines(Printed([&] { EXPECT_FALSE(leaf.Load("none.char")); })), "Couldn't open file.\n");
    // With no character list loaded every name is unknown.
    Manager()->Clear();
    EXPECT_EQ(WithoutFileLines(Printed([&] { EXPECT_FALSE(leaf.Load("pet.char")); })), "Bad mesh name.\n");
    EXPECT_EQ(leaf.GetName(), "");
}

TEST_F(SolidLeafCharacterMeshTest, SimpleSolidStandsInForBoundsAndCollision)
{
    SharedPtr<SolidLeafCharacterMesh> leaf = LoadPet();
    ASSERT_TRUE(leaf);
    // The simple solid's own placement is never applied.
    leaf->GetSimpleSolid()->GetOrientation().SetVertex(VertexBase(100, 0, 0));
    Matrix moved;
    moved.Translate(3, 4, 5);
    leaf->CreateBoundingSphere(moved);
    leaf->CreateCollisionPolys(moved);
    // The wall's sphere: its middle (0, 1, 0) moved, through its corners.
    const BoundingSphere sphere = leaf->GetBoundingSphere();
    EXPECT_EQ(sphere, leaf->GetSimpleSolid()->GetBoundingSphere());
    EXPECT_NEAR(sphere.GetCentre().x, 3, 1e-5);
    EXPECT_NEAR(sphere.GetCentre().y, 5, 1e-5);
    EXPECT_NEAR(sphere.GetCentre().z, 5, 1e-5);
    EXPECT_NEAR(sphere.GetRadius(), 1.4142135f, 1e-5);

    HeightWallSet set;
    leaf->GetCollisionPolys(set, BoundingSphere(3, 5, 5, 1));
    EXPECT_EQ(set.GetNumWallPolys(), 2);
    EXPECT_TRUE(leaf->LineIntersects(VertexBase(3, 5, 10), VertexBase(3, 5, 0), 0.1f));
    EXPECT_FALSE(leaf->LineIntersects(VertexBase(6, 5, 10), VertexBase(6, 5, 0), 0.1f));
    BoundingBox box;
    box.Extend(2.5f, 4.5f, 4.5f);
    box.Extend(3.5f, 5.5f, 5.5f);
    EXPECT_TRUE(leaf->IntersectsBox(box));
    BoundingBox away;
    away.Extend(20, 20, 20);
    away.Extend(21, 21, 21);
    EXPECT_FALSE(leaf->IntersectsBox(away));

    // In a composite, the leaf's placement carries the simple solid.
    m_files.Write("pen.comp", DataFile("1\npet.char\n10\n0\n0\n0\n0\n0\n"));
    SharedPtr<SolidComponent> pen = SolidComponent::LoadSolid("pen.comp");
    ASSERT_TRUE(pen);
    pen->CreateBoundingSphere(IdentityMatrix());
    EXPECT_NEAR(pen->GetBoundingSphere().GetCentre().x, 10, 1e-5);
    EXPECT_NEAR(pen->GetBoundingSphere().GetCentre().y, 1, 1e-5);
}

TEST_F(SolidLeafCharacterMeshTest, CloneAnimatesTogetherWithItsOriginal)
{
    SharedPtr<SolidLeafCharacterMesh> leaf = LoadPet();
    ASSERT_TRUE(leaf);
    leaf->GetOrientation().SetYRot(45);
    SharedPtr<SolidComponent> copy = leaf->Clone();
    auto* clone = dynamic_cast<SolidLeafCharacterMesh*>(copy.GetPtr());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, leaf.GetPtr());
    EXPECT_EQ(clone->GetName(), "pet.char");
    EXPECT_EQ(clone->GetCharacterName(), "pet");
    EXPECT_EQ(clone->GetOrientation().GetYRot(), 45);
    EXPECT_EQ(clone->GetCharacter().GetPtr(), leaf->GetCharacter().GetPtr());
    EXPECT_EQ(clone->GetSimpleSolid().GetPtr(), leaf->GetSimpleSolid().GetPtr());

    // A frame of 0.04 s, the longest the engine allows: one update of each
    // leaf advances their one character by 0.08 s, short of the 0.1 s of a
    // frame step, and a third update steps it.
    auto* character = dynamic_cast<CharacterMd2*>(leaf->GetCharacter().GetPtr());
    ASSERT_NE(character, nullptr);
    NextFrame(0.04f);
    leaf->Update();
    copy->Update();
    EXPECT_NEAR(character->GetTimeSinceFrameStep(), 0.08f, 1e-6);
    EXPECT_EQ(character->GetCurrentFrame(), 0);
    leaf->Update();
    EXPECT_EQ(character->GetCurrentFrame(), 1);
}

TEST_F(SolidLeafCharacterMeshTest, UnloadedLeafDrawsAnimatesAndMeetsNothing)
{
    SolidLeafCharacterMesh leaf;
    leaf.SetBoundingSphere(BoundingSphere(1, 2, 3, 4));
    m_files.Recorder().ClearCalls();
    leaf.Draw();
    leaf.Update();
    EXPECT_EQ(leaf.DrawVisible(ViewDownMinusZ()), 0);
    leaf.CreateBoundingSphere(IdentityMatrix());
    leaf.CreateCollisionPolys(IdentityMatrix());
    leaf.StoreTransform(IdentityMatrix());
    leaf.DrawBoundingSphere();
    EXPECT_EQ(leaf.GetBoundingSphere(), BoundingSphere(1, 2, 3, 4));
    HeightWallSet set;
    leaf.GetCollisionPolys(set, BoundingSphere(0, 0, 0, 100));
    EXPECT_EQ(set.GetNumWallPolys() + set.GetNumHeightPolys(), 0);
    EXPECT_FALSE(leaf.LineIntersects(VertexBase(0, 0, 5), VertexBase(0, 0, -5), 1));
    BoundingBox box;
    box.Extend(-5, -5, -5);
    box.Extend(5, 5, 5);
    EXPECT_FALSE(leaf.IntersectsBox(box));
    EXPECT_TRUE(m_files.Recorder().Calls().empty());
    EXPECT_TRUE(leaf.Clone());
}

// The pet's square mesh, drawn for real in front of the camera on a hidden
// window cleared to blue.
class SolidLeafCharacterMeshDrawing : public SolidLeafCharacterMeshTest {
protected:
    static constexpr int kSide = 64;

    ~SolidLeafCharacterMeshDrawing() override
    {
        // Every texture goes while the context is still there.
        Manager()->Clear();
        ClearSceneCaches();
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }
    // Whether the middle of the frame shows the mesh (white) rather than
    // the blue background.
    bool MiddleIsDrawn() const
    {
        std::vector<unsigned char> pixels(size_t(kSide) * kSide * 3);
        TovuGL::GetScreenshot(pixels.data(), kSide, kSide);
        const unsigned char* middle = &pixels[(size_t(kSide / 2) * kSide + kSide / 2) * 3];
        return middle[0] > 200 && middle[1] > 200;
    }

    TestGLContext m_context{kSide, kSide};
};

TEST_F(SolidLeafCharacterMeshDrawing, DrawsWhenTheSimpleSolidIsInView)
{
    ASSERT_TRUE(m_context.IsReady());
    SharedPtr<SolidLeafCharacterMesh> leaf = LoadPet();
    ASSERT_TRUE(leaf);
    const struct {
        const char* name;
        float z;
        bool isDrawn;
    } kCases[] = {
        {"simple solid in front", -5, true},
        // The mesh itself would be in view, but its simple solid is behind
        // the camera.
        {"simple solid behind", 20, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_context.StartDrawing();
        TovuGL::SetColour(1, 1, 1, 1);
        Matrix placed;
        placed.Translate(0, 0, c.z);
        leaf->CreateBoundingSphere(placed);
        Frustum frustum;
        frustum.Update();
        EXPECT_EQ(leaf->DrawVisible(frustum), 0);
        EXPECT_EQ(MiddleIsDrawn(), c.isDrawn);
    }
    m_context.StartDrawing();
    TovuGL::SetColour(1, 1, 1, 1);
    leaf->Draw();
    EXPECT_TRUE(MiddleIsDrawn());
}

}
}
