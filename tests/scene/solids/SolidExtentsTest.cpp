/*
 * Checks two ways of measuring a solid. One takes the solid leaves' points as they stand in their
 * own files, the other the collision polygons after every placement is applied. Both tests load
 * the same yard, which the fixture writes first, and get 1 by 3 by 1 from the one and 4 by 4 by 1
 * from the other.
 */
#include "scene/solids/SolidExtents.h"

#include "foundation/math/BoundingBox.h"
#include "scene/leaves/SolidLeaf.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

class SolidExtentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_files.Write("floor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        m_files.Write("decor.leaf", LeafLines("4\n", 2, FloorSquare(), false, 0, 1));
        m_files.Write("post.leaf", LeafLines("4\n", 2, {{0, 0, 0, 0, 0}, {0.5f, 0, 0, 0, 0}, {0, 3, 0, 0, 0}}, false, 1, 1));
        // A floor at x = 0 and another 3 to the right, a post raised by 1,
        // and a decoration far away that is not solid.
        m_files.Write("yard.comp", DataFile("4\nfloor.leaf\n0\n0\n0\n0\n0\n0\nfloor.leaf\n3\n0\n0\n0\n0\n0\n"
                                            "post.leaf\n0\n1\n0\n0\n0\n0\ndecor.leaf\n50\n0\n0\n0\n0\n0\n"));
        // A valid composite with only the non-solid leaf in it, for the cases where there is
        // nothing to measure.
        m_files.Write("decor.comp", DataFile("1\ndecor.leaf\n0\n0\n0\n0\n0\n0\n"));
    }

    SolidFiles m_files;
};

TEST_F(SolidExtentsTest, BoxBySolidLeavesIgnoresPlacements)
{
    SharedPtr<SolidComponent> yard = SolidComponent::LoadSolid("yard.comp");
    ASSERT_TRUE(yard);
    BoundingBox box;
    ExtendBySolid(box, yard.GetPtr());
    EXPECT_EQ(box.GetXMin(), 0);
    EXPECT_EQ(box.GetXMax(), 1);
    EXPECT_EQ(box.GetYMin(), 0);
    EXPECT_EQ(box.GetYMax(), 3);
    EXPECT_EQ(box.GetZMin(), 0);
    EXPECT_EQ(box.GetZMax(), 1);

    BoundingBox untouched;
    ExtendBySolid(untouched, nullptr);
    // The temporary SharedPtr lives until the end of the whole statement, so the raw pointer stays
    // valid during the call.
    ExtendBySolid(untouched, SolidComponent::LoadSolid("decor.comp").GetPtr());
    EXPECT_EQ(untouched.GetXMin(), 1000);
    EXPECT_EQ(untouched.GetXMax(), -1000);
}

TEST_F(SolidExtentsTest, ExtentsOfTheCollisionPolygonsAtTheIdentity)
{
    SharedPtr<SolidComponent> yard = SolidComponent::LoadSolid("yard.comp");
    ASSERT_TRUE(yard);
    // Placed elsewhere first: the measure places it at the identity again.
    Matrix away;
    // At the identity no part of the yard lies beyond x = 51, but after this move all of it lies
    // at 100 or more. The sphere check against 60 further down tells the two apart.
    away.Translate(100, 0, 0);
    yard->CreateBoundingSphere(away);
    yard->CreateCollisionPolys(away);
    float width = 0, height = 0, depth = 0;
    GetSolidExtents(yard.GetPtr(), width, height, depth);
    // The floors reach from x = 0 to 3 + 1, and the raised post from y = 1 to 1 + 3. Counting the
    // decoration would make the width 51.
    EXPECT_FLOAT_EQ(width, 4);
    EXPECT_FLOAT_EQ(height, 4);
    EXPECT_FLOAT_EQ(depth, 1);
    EXPECT_FLOAT_EQ(GetSolidWidth(yard.GetPtr()), 4);
    EXPECT_FLOAT_EQ(GetSolidHeight(yard.GetPtr()), 4);
    EXPECT_FLOAT_EQ(GetSolidDepth(yard.GetPtr()), 1);
    // The spheres are back in the yard's own coordinates.
    EXPECT_LT(yard->GetBoundingSphere().GetCentre().x, 60);

    SharedPtr<SolidComponent> decor = SolidComponent::LoadSolid("decor.comp");
    EXPECT_EQ(GetSolidWidth(decor.GetPtr()), 0);
    EXPECT_EQ(GetSolidHeight(decor.GetPtr()), 0);
    EXPECT_EQ(GetSolidWidth(nullptr), 0);
}

}
}
