#include "scene/solids/SolidChildGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace Tovu {
namespace {

using Kind = SolidChildGrid::Child::Kind;

SolidChildGrid::Child Placed(float x, float z, float radius, float y = 0)
{
    SolidChildGrid::Child child;
    child.kind = Kind::kPlaced;
    child.sphere = BoundingSphere(x, y, z, radius);
    return child;
}

// A row of 40 pieces of radius 1, 3 apart along x from 0, like a fence.
std::vector<SolidChildGrid::Child> Fence()
{
    std::vector<SolidChildGrid::Child> children;
    for (int i = 0; i < 40; ++i)
        children.push_back(Placed(3.0f * static_cast<float>(i), 0, 1));
    return children;
}

std::vector<int> Found(const SolidChildGrid& grid, const BoundingSphere& sphere)
{
    std::vector<int> found;
    EXPECT_TRUE(grid.Find(sphere, found));
    return found;
}

TEST(SolidChildGridTest, OffersTheChildrenNearTheSphereInAscendingOrder)
{
    SolidChildGrid grid;
    grid.Build(Fence());
    ASSERT_TRUE(grid.IsBuilt());
    // Each query's list holds the pieces its sphere meets and only pieces
    // whose squares reach its own.
    const struct {
        BoundingSphere query;
        std::vector<int> met;
        size_t most;
    } kCases[] = {
        {BoundingSphere(6.5f, 0, 0, 0.5f), {2}, 2},
        {BoundingSphere(7.5f, 0, 0, 1), {2, 3}, 3},
        {BoundingSphere(60, 0, 0, 10), {17, 18, 19, 20, 21, 22, 23}, 9},
        {BoundingSphere(117, 0, 0, 0.1f), {39}, 2},
        // Beside the fence, above it, and beyond its end: nothing near.
        {BoundingSphere(30, 0, 5, 1), {}, 0},
        {BoundingSphere(200, 0, 0, 1), {}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.query.GetCentre().x);
        const std::vector<int> found = Found(grid, c.query);
        EXPECT_LE(found.size(), c.most);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
        for (const int met : c.met)
            EXPECT_NE(std::find(found.begin(), found.end(), met), found.end()) << met;
    }
}

TEST(SolidChildGridTest, NeverLeavesOutAChildTheSphereMeets)
{
    // Pieces of many sizes over a ground, some high up, one huge.
    std::vector<SolidChildGrid::Child> children;
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>((i * 37) % 101) - 50;
        const float z = static_cast<float>((i * 53) % 89) - 44;
        const float radius = 0.25f + static_cast<float>((i * 7) % 13);
        children.push_back(Placed(x, z, radius, static_cast<float>(i % 5)));
    }
    children.push_back(Placed(0, 0, 500));
    SolidChildGrid grid;
    grid.Build(children);
    for (int q = 0; q < 400; ++q) {
        const BoundingSphere query(static_cast<float>((q * 31) % 140) - 70, static_cast<float>(q % 7),
                                   static_cast<float>((q * 17) % 120) - 60, 0.1f + static_cast<float>(q % 9));
        const std::vector<int> found = Found(grid, query);
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].sphere.Intersects(query))
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<int>(i)))
                    << "query " << q << " left out child " << i;
        }
    }
}

TEST(SolidChildGridTest, KindsOfferedEverywhereOrNeverAndUnknownSpheres)
{
    std::vector<SolidChildGrid::Child> children = Fence();
    children[5].kind = Kind::kEverywhere;
    children[6].kind = Kind::kNone;
    // A piece with a sphere that is not a number is asked by every query.
    children[7].sphere = BoundingSphere(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1);
    SolidChildGrid grid;
    grid.Build(children);
    // Beside the fence, and on the piece that has no kind.
    EXPECT_EQ(Found(grid, BoundingSphere(100, 0, 5, 0.5f)), (std::vector<int>{5, 7}));
    EXPECT_EQ(Found(grid, BoundingSphere(18, 0, 0, 0.5f)), (std::vector<int>{5, 7}));

    // A query the grid cannot place asks for the whole walk.
    std::vector<int> found = {1};
    EXPECT_FALSE(grid.Find(BoundingSphere(std::numeric_limits<float>::infinity(), 0, 0, 1), found));
    EXPECT_TRUE(found.empty());

    grid.Clear();
    EXPECT_FALSE(grid.IsBuilt());
}

TEST(SolidChildGridTest, PiecesTooFarApartForTheGridAreOfferedToEveryQuery)
{
    // Each sphere is finite, but the span between the outer ones (6e38) is
    // beyond a float: the grid has no cell size for it, so every piece is
    // offered.
    const std::vector<SolidChildGrid::Child> children = {Placed(-3e38f, 0, 1), Placed(0, 0, 1), Placed(3e38f, 0, 1),
                                                         Placed(0, 3e38f, 1)};
    SolidChildGrid grid;
    grid.Build(children);
    ASSERT_TRUE(grid.IsBuilt());
    EXPECT_EQ(Found(grid, BoundingSphere(0, 0, 0, 1)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Found(grid, BoundingSphere(3e38f, 0, 0, 1)), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SolidChildGridTest, ChildrenWithoutPlaceLeaveAGridOfNone)
{
    std::vector<SolidChildGrid::Child> children(3);
    children[1].kind = Kind::kEverywhere;
    SolidChildGrid grid;
    grid.Build(children);
    EXPECT_EQ(Found(grid, BoundingSphere(0, 0, 0, 1)), (std::vector<int>{1}));
}

}
}
