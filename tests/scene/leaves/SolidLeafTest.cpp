/*
 * Checks that a leaf's solidity and visibility act separately: collision polygons made from a
 * solid leaf answer the line, box and sphere queries, while a visible leaf sends its triangles to
 * the renderer. The fixture writes small leaf files, and most tests load one by name and place it
 * under a matrix before querying it. Drawing is judged from recorded renderer calls, so the record
 * is cleared just before the call being measured. The last tests cover cloning, a leaf whose load
 * failed, and leaves held by a composite.
 */
#include "scene/leaves/SolidLeaf.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/leaves/LeafData.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A wall in the x-y plane facing +z: x from -1 to 1, y from 0 to 2.
std::vector<LeafVertex> Wall()
{
    return {{-1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {-1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {-1, 2, 0, 0, 0}};
}

class SolidLeafTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The last two arguments are solidity, then visibility: ghost (1, 0) collides but is not
        // drawn, decor (0, 1) is drawn but does not collide. Texture flag 4 needs no texture file.
        m_files.Write("floor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        m_files.Write("ghost.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 0));
        m_files.Write("decor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
        m_files.Write("wall.leaf", LeafLines("4\n", 2, Wall(), false, 1, 1));
        m_files.Write("glass.leaf", LeafLines("4\n", 2, Wall(), false, 0, 1));
    }
    // A leaf loaded and placed under m.
    SharedPtr<SolidLeaf> Placed(const std::string& name, const Matrix& m = IdentityMatrix())
    {
        // Load has to come first, because the sphere and the polygons are both derived from the
        // loaded data. A failed load is reported but does not stop here, so the caller still gets
        // a leaf, one without data.
        SharedPtr<SolidLeaf> leaf(new SolidLeaf);
        EXPECT_TRUE(leaf->Load(name));
        leaf->CreateBoundingSphere(m);
        leaf->CreateCollisionPolys(m);
        return leaf;
    }
    int DrawCount() const
    {
        // Counts from the last ClearCalls on. A recorded call includes its arguments, as in
        // "DrawTriList(2)", so only the start of the string is compared.
        int count = 0;
        for (const std::string& call : m_files.Recorder().Calls())
            count += call.rfind("DrawTriList", 0) == 0 ? 1 : 0;
        return count;
    }

    SolidFiles m_files;
};

TEST_F(SolidLeafTest, FactoryMakesLeavesOfEveryLeafName)
{
    // The second name has two dots, so the type must be found from the ending and not from the
    // first dot.
    for (const char* name : {"rock.leaf", "a.b.leaf"}) {
        SCOPED_TRACE(name);
        SolidComponent* node = Singleton<SingleCompositeFactory>::Instance()->Create(name);
        EXPECT_NE(dynamic_cast<SolidLeaf*>(node), nullptr);
        // Create hands over a raw pointer that the caller owns.
        delete node;
    }
    // The ending is case-sensitive; an unknown one gives null.
    EXPECT_EQ(Singleton<SingleCompositeFactory>::Instance()->Create("rock.LEAF"), nullptr);
    SharedPtr<SolidComponent> leaf = SolidComponent::LoadSolid("floor.leaf");
    ASSERT_TRUE(leaf);
    EXPECT_TRUE(leaf->IsLeaf());
    // The file holds two triangles, yet the count is 0 here, before any call of
    // CreateCollisionPolys.
    EXPECT_EQ(leaf->GetNumberOfPolygons(), 0);
}

TEST_F(SolidLeafTest, SolidityGivesPolygonsVisibilityGivesDrawing)
{
    // The floor square is two triangles, so a solid leaf yields two height polygons and a
    // non-solid one none.
    const struct { const char* name; bool draws; int floors; } kCases[] = {
        {"floor.leaf", true, 2}, {"ghost.leaf", false, 2}, {"decor.leaf", true, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SharedPtr<SolidLeaf> leaf = Placed(c.name);
        m_files.Recorder().ClearCalls();
        leaf->Draw();
        EXPECT_EQ(DrawCount(), c.draws ? 1 : 0);
        HeightWallSet set;
        leaf->GetCollisionPolys(set, BoundingSphere(0.5f, 0, 0.5f, 1));
        EXPECT_EQ(set.GetNumHeightPolys(), c.floors);
        EXPECT_EQ(set.GetNumWallPolys(), 0);
        // Box arguments are pairs of limits for x, y and z; y from -1 to 1 straddles the floor at
        // y 0.
        EXPECT_EQ(leaf->IntersectsBox(BoundingBox(0, 1, -1, 1, 0, 1)), c.floors > 0);
    }
}

TEST_F(SolidLeafTest, CollisionPolygonsFollowTheMatrix)
{
    Matrix raised;
    raised.Translate(0, 2, 0);
    SharedPtr<SolidLeaf> leaf = Placed("floor.leaf", raised);
    // Placing again replaces the polygons.
    leaf->CreateCollisionPolys(raised);
    HeightWallSet set;
    leaf->GetCollisionPolys(set, BoundingSphere(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(set.GetNumHeightPolys(), 0);   // the sphere is below the raised leaf
    leaf->GetCollisionPolys(set, BoundingSphere(0.5f, 2, 0.5f, 1));
    // Two and not four: the second placement did not add to the first. The earlier query left this
    // same set empty.
    EXPECT_EQ(set.GetNumHeightPolys(), 2);
    float height = 0;
    ASSERT_TRUE(set.GetMaxHeight(0.25f, 0.25f, height));
    EXPECT_NEAR(height, 2, 1e-5);
    const BoundingSphere sphere = leaf->GetBoundingSphere();
    EXPECT_NEAR(sphere.GetCentre().x, 0.5f, 1e-6);
    EXPECT_NEAR(sphere.GetCentre().y, 2, 1e-6);
    // The unit square's half diagonal is sqrt(0.5 * 0.5 + 0.5 * 0.5) = sqrt(0.5), about 0.707;
    // moving the leaf leaves it unchanged.
    EXPECT_NEAR(sphere.GetRadius(), std::sqrt(0.5f), 1e-6);
}

TEST_F(SolidLeafTest, LinesAndBoxesMeetOnlySolidWalls)
{
    SharedPtr<SolidLeaf> wall = Placed("wall.leaf");
    SharedPtr<SolidLeaf> glass = Placed("glass.leaf");
    // The first line crosses the wall at z 0, the second stops short at z 3, and the third passes
    // at x 5, beyond the wall's edge at x 1.
    const struct { VertexBase from, to; bool hits; } kCases[] = {
        {VertexBase(0, 1, 5), VertexBase(0, 1, -5), true},
        {VertexBase(0, 1, 5), VertexBase(0, 1, 3), false},
        {VertexBase(5, 1, 5), VertexBase(5, 1, -5), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.from.x);
        EXPECT_EQ(wall->LineIntersects(c.from, c.to, 0.1f), c.hits);
        // LineSegment takes a start and a direction, not two end points: the first case gives (0,
        // 0, -10).
        EXPECT_EQ(wall->IntersectsLineSeg(LineSegment(c.from, c.to - c.from), 0.1f), c.hits);
        EXPECT_FALSE(glass->LineIntersects(c.from, c.to, 0.1f));
    }
    EXPECT_TRUE(wall->IntersectsBox(BoundingBox(0, 0.5f, 0.5f, 1, -0.5f, 0.5f)));
    EXPECT_FALSE(wall->IntersectsBox(BoundingBox(2, 3, 0.5f, 1, -0.5f, 0.5f)));
    EXPECT_FALSE(glass->IntersectsBox(BoundingBox(0, 0.5f, 0.5f, 1, -0.5f, 0.5f)));
    HeightWallSet set;
    wall->GetCollisionPolys(set, BoundingSphere(0, 1, 0, 1));
    // The wall's triangles stand upright, so they are gathered as wall polygons and not as height
    // polygons.
    EXPECT_EQ(set.GetNumWallPolys(), 2);
}

TEST_F(SolidLeafTest, DrawVisibleDrawsOnlyInView)
{
    const Frustum frustum = ViewDownMinusZ();
    Matrix ahead;
    ahead.Translate(0, 0, -10);
    Matrix behind;
    behind.Translate(0, 0, 10);
    const struct { const Matrix* m; int draws; } kCases[] = {{&ahead, 1}, {&behind, 0}};
    for (const auto& c : kCases) {
        SharedPtr<SolidLeaf> leaf = Placed("floor.leaf", *c.m);
        m_files.Recorder().ClearCalls();
        // The result is 0 whether or not the leaf is drawn, so only the recorded calls tell the
        // two cases apart.
        EXPECT_EQ(leaf->DrawVisible(frustum), 0);
        EXPECT_EQ(DrawCount(), c.draws);
    }
}

TEST_F(SolidLeafTest, CloneSharesTheDataButNotThePolygons)
{
    SharedPtr<SolidLeaf> leaf = Placed("floor.leaf");
    // Set before cloning, so that the copy's z of 3 can only have come from the original.
    leaf->GetOrientation().SetVertex(VertexBase(1, 2, 3));
    SharedPtr<SolidComponent> copy = leaf->Clone();
    auto* cloned = dynamic_cast<SolidLeaf*>(copy.GetPtr());
    ASSERT_NE(cloned, nullptr);
    // Both leaves point to the same data object, not to equal copies.
    EXPECT_EQ(cloned->GetLeafData(), leaf->GetLeafData());
    EXPECT_EQ(cloned->GetName(), "floor.leaf");
    EXPECT_EQ(cloned->GetBoundingSphere(), leaf->GetBoundingSphere());
    EXPECT_EQ(cloned->GetOrientation().GetZ(), 3);
    // The clone finds nothing until CreateCollisionPolys is called on it, although the original
    // was already placed. The set is still empty then, so the final two polygons are the clone's
    // own.
    HeightWallSet set;
    cloned->GetCollisionPolys(set, BoundingSphere(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(set.GetNumHeightPolys(), 0);
    cloned->CreateCollisionPolys(IdentityMatrix());
    cloned->GetCollisionPolys(set, BoundingSphere(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(set.GetNumHeightPolys(), 2);
}

TEST_F(SolidLeafTest, LeafWithoutDataDoesNothing)
{
    SolidLeaf leaf;
    Printed([&] { EXPECT_FALSE(leaf.Load("none.leaf")); });
    EXPECT_EQ(leaf.GetName(), "none.leaf");
    EXPECT_FALSE(leaf.IsSolid());
    // A sphere set by hand shows that CreateBoundingSphere leaves the old one alone when there is
    // no data to measure.
    leaf.SetBoundingSphere(BoundingSphere(1, 1, 1, 1));
    leaf.CreateBoundingSphere(IdentityMatrix());
    leaf.CreateCollisionPolys(IdentityMatrix());
    EXPECT_EQ(leaf.GetBoundingSphere(), BoundingSphere(1, 1, 1, 1));
    m_files.Recorder().ClearCalls();
    leaf.Draw();
    EXPECT_EQ(DrawCount(), 0);
    // The line runs through the centre of the sphere set above and the box contains it, so the
    // false answers come from the lack of polygons, not from a miss.
    EXPECT_FALSE(leaf.LineIntersects(VertexBase(1, 1, 5), VertexBase(1, 1, -5), 1));
    EXPECT_FALSE(leaf.IntersectsBox(BoundingBox(0, 2, 0, 2, 0, 2)));
}

TEST_F(SolidLeafTest, CompositeSphereOfTwoPlacedLeaves)
{
    // A leaf whose box is x in [-0.6, 0.6], y in [-0.8, 0.8]: a unit sphere
    // about its own origin.
    m_files.Write("unit.leaf",
                  LeafLines("4\n", 2, {{-0.6f, -0.8f, 0, 0, 0}, {0.6f, -0.8f, 0, 0, 0}, {0.6f, 0.8f, 0, 0, 0}}, false, 1, 1));
    // Each component is a name and six numbers, the first being its x offset: here 10 and -10.
    m_files.Write("pair.comp", DataFile("2\nunit.leaf\n10\n0\n0\n0\n0\n0\nunit.leaf\n-10\n0\n0\n0\n0\n0\n"));
    SharedPtr<SolidComponent> pair = SolidComponent::LoadSolid("pair.comp");
    ASSERT_TRUE(pair);
    pair->CreateBoundingSphere(IdentityMatrix());
    const BoundingSphere sphere = pair->GetBoundingSphere();
    EXPECT_NEAR(sphere.GetCentre().x, 0, 1e-5);
    EXPECT_NEAR(sphere.GetCentre().y, 0, 1e-5);
    // Unit spheres centred at x 10 and -10 reach from -11 to 11, giving centre 0 and radius 11.
    EXPECT_NEAR(sphere.GetRadius(), 11, 1e-5);
    EXPECT_EQ(pair->GetNumberOfPolygons(), 0);
    auto* composite = static_cast<SolidComposite*>(pair.GetPtr());
    // Two components naming the same file share one data object.
    EXPECT_EQ(static_cast<SolidLeaf*>(composite->GetComponent(0).GetPtr())->GetLeafData(),
              static_cast<SolidLeaf*>(composite->GetComponent(1).GetPtr())->GetLeafData());
}

TEST_F(SolidLeafTest, MissingLeafInACompositeReportsAtEveryLevel)
{
    m_files.Write("scene.comp", DataFile("1\nrock.leaf\n0\n0\n0\n0\n0\n0\n"));
    SharedPtr<SolidComponent> scene;
    // The messages run from the innermost failure outward, and one missing component makes the
    // whole composite fail, leaving the pointer empty.
    EXPECT_EQ(Printed([&] { scene = SolidComponent::LoadSolid("scene.comp"); }),
              "rock.leaf, Line 0: \nCouldn't open file.\n"
              "Failed to load component: rock.leaf\n"
              "scene.comp, Line 5: \nFailed to load composite: rock.leaf\n"
              "Failed to load component: scene.comp\n");
    EXPECT_FALSE(scene);
}

}
}
