/*
 * Checks a collection of triangles that sorts them into floors and walls, keeps a box around them,
 * and answers height queries and sphere sweeps. Sets can be joined in two ways: Add copies the
 * other set's triangles, while Link reads them where they lie. Linked triangles are numbered ahead
 * of the set's own, and that order decides ties and which wall is reported first. The last test
 * runs one grid of queries against a linked and a copied set and demands equal answers, so any
 * shortcut taken for links must not change a result.
 */
#include "foundation/math/HeightWallSet.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovu {
namespace {

// The order of the points sets the facing: the normal is the cross product of p1 - p0 and p2 - p0.
WallPoly MakePoly(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2)
{
    WallPoly poly;
    poly.SetVertex(p0, 0);
    poly.SetVertex(p1, 1);
    poly.SetVertex(p2, 2);
    return poly;
}

// A level floor at height y over x in [x0, x0 + size], z in [z0, z0 + size]
// (the triangle below the diagonal from (x0, z0 + size) to (x0 + size, z0)).
WallPoly Floor(float y, float x0 = 0, float z0 = 0, float size = 10)
{
    // With x0 and z0 at 0 and size 10, a point is on the floor while x + z stays below 10: (2, 2)
    // is, (9, 9) is not. The vertex order turns the normal up, so AddPoly takes it as a floor.
    return MakePoly(VertexBase(x0, y, z0), VertexBase(x0, y, z0 + size), VertexBase(x0 + size, y, z0));
}

// An upright wall in the plane z = z0, facing +z, over x in [-10, 10] and
// y in [0, 10].
WallPoly WallFacingPlusZ(float z0)
{
    // The triangle narrows upwards: at height y it spans x from y - 10 to 10 - y, so only -5 to 5
    // at the height 5 used by most sweeps below.
    return MakePoly(VertexBase(-10, 0, z0), VertexBase(10, 0, z0), VertexBase(0, 10, z0));
}

TEST(HeightWallSet, AddPolySortsFloorsFromWallsAndWidensTheBox)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));
    set.AddPoly(WallFacingPlusZ(5));
    set.AddPoly(Floor(2, 20));
    ASSERT_EQ(set.GetNumHeightPolys(), 2);
    ASSERT_EQ(set.GetNumWallPolys(), 1);
    // Floors and walls are numbered apart, so the wall added in between does not shift this floor
    // to index 2.
    EXPECT_FLOAT_EQ(set.GetHeightPoly(1).GetY(21, 1), 2);
    // The plane satisfies normal * point + D = 0, so a wall at z = 5 facing +z has D = -5.
    EXPECT_FLOAT_EQ(set.GetWallPoly(0).GetD(), -5);
    const BoundingBox& box = set.GetBox();
    EXPECT_EQ(box.GetXMin(), -10);
    EXPECT_EQ(box.GetXMax(), 30);
    EXPECT_EQ(box.GetYMin(), 0);
    EXPECT_EQ(box.GetYMax(), 10);
    EXPECT_EQ(box.GetZMin(), 0);
    EXPECT_EQ(box.GetZMax(), 10);

    set.Clear();
    EXPECT_EQ(set.GetNumHeightPolys(), 0);
    EXPECT_EQ(set.GetNumWallPolys(), 0);
    // An empty set's box is inside out, minimum 1000 and maximum -1000, so the first triangle
    // within that range sets both sides.
    EXPECT_EQ(set.GetBox().GetXMin(), 1000);
    EXPECT_EQ(set.GetBox().GetXMax(), -1000);
}

TEST(HeightWallSet, AddCopiesInOrderAndJoinsTheBoxes)
{
    HeightWallSet a;
    a.AddPoly(Floor(1));
    HeightWallSet b;
    b.AddPoly(Floor(3, -5, -5, 2));
    b.AddPoly(WallFacingPlusZ(2));

    HeightWallSet empty;
    HeightWallSet sum = a;
    // The inside-out box of an empty set must leave the sum's box as it was.
    sum.Add(empty);
    EXPECT_EQ(sum.GetBox().GetXMin(), 0);
    EXPECT_EQ(sum.GetBox().GetXMax(), 10);
    EXPECT_EQ(sum.GetBox().GetYMax(), 1);

    HeightWallSet fresh;
    fresh.Add(b);
    EXPECT_EQ(fresh.GetBox().GetXMin(), b.GetBox().GetXMin());
    EXPECT_EQ(fresh.GetBox().GetZMax(), b.GetBox().GetZMax());

    sum.Add(b);
    ASSERT_EQ(sum.GetNumHeightPolys(), 2);
    ASSERT_EQ(sum.GetNumWallPolys(), 1);
    EXPECT_FLOAT_EQ(sum.GetHeightPoly(0).GetY(1, 1), 1);
    EXPECT_FLOAT_EQ(sum.GetHeightPoly(1).GetY(-4, -4), 3);
    EXPECT_TRUE(sum.GetHeightPoly(1).ContainsPoint(-4.5f, -4.5f));  // the outline came along
    EXPECT_EQ(sum.GetBox().GetXMin(), -10);
    EXPECT_EQ(sum.GetBox().GetXMax(), 10);
    EXPECT_EQ(sum.GetBox().GetYMin(), 0);
    EXPECT_EQ(sum.GetBox().GetYMax(), 10);
    EXPECT_EQ(sum.GetBox().GetZMin(), -5);
    EXPECT_EQ(sum.GetBox().GetZMax(), 10);

    // Adding a set to itself must read only the triangles present at the start, though the lists
    // grow meanwhile: 2 floors become 4 and 1 wall becomes 2.
    sum.Add(sum);
    EXPECT_EQ(sum.GetNumHeightPolys(), 4);
    EXPECT_EQ(sum.GetNumWallPolys(), 2);
}

TEST(HeightWallSet, FloorHeights)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));
    set.AddPoly(Floor(5));
    set.AddPoly(Floor(3, 100, 100));  // elsewhere
    set.AddPoly(Floor(5));            // a second floor at the same height
    // Taken after the last AddPoly, so that no later growth of the set can move the floors they
    // point to.
    const HeightPoly* one = &set.GetHeightPoly(0);
    const HeightPoly* five = &set.GetHeightPoly(1);

    float height = 99;
    EXPECT_TRUE(set.GetMaxHeight(2, 2, height));
    EXPECT_EQ(height, 5);
    height = 99;
    // A miss returns false and leaves the caller's height untouched, which is why it was preset to
    // 99.
    EXPECT_FALSE(set.GetMaxHeight(9, 9, height));  // beyond the diagonal
    EXPECT_EQ(height, 99);

    // The highest floor within the range wins, and both limits are inclusive: 5 to 5 still finds
    // the floor at 5. Between 4.9 and 1.1 there is none. In the call, x comes first, then the two
    // heights, then z.
    const struct {
        float yTop, yBottom;
        const HeightPoly* expected;
    } kCases[] = {
        {4, -1000, one}, {0.5f, -1000, nullptr}, {6, -1000, five}, {5, 5, five},
        {6, 2, five},    {4.9f, 1.1f, nullptr},  {1, 1, one},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.yTop << " " << c.yBottom);
        EXPECT_EQ(set.GetHeightPolyBetween(2, c.yTop, c.yBottom, 2), c.expected);
    }
    EXPECT_EQ(set.GetHeightPolyBelow(2, 4, 2), one);
    EXPECT_EQ(set.GetHeightPolyBelow(2, 0.5f, 2), nullptr);
    EXPECT_EQ(set.GetHeightPolyBelow(2, 1000, 2), five);  // ties keep the earlier floor
}

TEST(HeightWallSet, FloorsAtOrBelowMinusOneThousandAreNeverFound)
{
    HeightWallSet set;
    set.AddPoly(Floor(-1000));
    set.AddPoly(Floor(-1200));
    float height = 99;
    // GetMaxHeight has no such limit: it reports -1000 as a real height, while the search for a
    // floor below a point leaves that floor out.
    EXPECT_TRUE(set.GetMaxHeight(1, 1, height));
    EXPECT_EQ(height, -1000);
    EXPECT_EQ(set.GetHeightPolyBelow(1, 0, 1), nullptr);
}

TEST(HeightWallSet, FloorsAscending)
{
    HeightWallSet set;
    set.AddPoly(Floor(2));
    set.AddPoly(Floor(1));  // lower than the last one taken: skipped
    set.AddPoly(Floor(4));
    set.AddPoly(Floor(9));  // above the range
    set.AddPoly(Floor(4));
    HeightWallSet::HeightPolyPtrs list;
    // The list is built in one pass in the order of adding, not sorted: a floor is taken if it is
    // within the range and no lower than the last one taken. The 9 is out of range and must not
    // count as the last taken, or the second 4 would be lost; equal heights are kept.
    set.GetHeightPolysAscending(1, 8, 0, 1, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &set.GetHeightPoly(0));
    EXPECT_EQ(list[1], &set.GetHeightPoly(2));
    EXPECT_EQ(list[2], &set.GetHeightPoly(4));
}

TEST(HeightWallSet, FloorsInABox)
{
    HeightWallSet set;
    set.AddPoly(Floor(1));                   // x, z in [0, 10]
    set.AddPoly(Floor(1, 20));               // x in [20, 30]
    set.AddPoly(Floor(50));                  // too high
    set.AddPoly(MakePoly(VertexBase(0, -3, 0), VertexBase(0, -3, 10), VertexBase(10, 2, 0)));  // a ramp
    // Only the extents are compared, not the outlines: at x = 9.999 and z = 2 the floor's own
    // triangle has already ended, since x + z is more than 10, yet it is listed. The limits in x
    // and z need an overlap above the small tolerance, while those in height are inclusive, as the
    // range from 1 to 1 shows.
    const struct {
        float xMin, xMax, yTop, yBottom, zMin, zMax;
        std::vector<int> expected;
    } kCases[] = {
        {5, 25, 10, 0, 2, 3, {0, 1, 3}},
        {10, 20, 10, 0, 2, 3, {}},            // touches both extents only
        {9.99996f, 20.00004f, 10, 0, 2, 3, {}},
        {9.999f, 20.001f, 10, 0, 2, 3, {0, 1, 3}},
        {0, 10, 0.5f, -10, 0, 10, {3}},       // only the ramp reaches down there
        {0, 10, 60, 49, 0, 10, {2}},
        {0, 10, 1, 1, 0, 10, {0, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.xMin << " " << c.xMax << " " << c.yTop << " " << c.yBottom);
        HeightWallSet::HeightPolyPtrs list;
        set.GetHeightPolysInBox(c.xMin, c.xMax, c.yTop, c.yBottom, c.zMin, c.zMax, list);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], &set.GetHeightPoly(c.expected[i]));
    }
}

TEST(HeightWallSet, WallHits)
{
    HeightWallSet set;
    set.AddPoly(Floor(0, -20, -20, 40));
    set.AddPoly(WallFacingPlusZ(0));
    set.AddPoly(WallFacingPlusZ(-1));
    const WallPoly* first = &set.GetWallPoly(0);
    // Walls stop a sphere only from the side they face, so the sweep from z = -5 passes the wall
    // at -1 freely. It ends 0.5 from either wall with radius 0.4, touching neither. The sphere
    // ending at z = 0.2 with radius 0.5 reaches the first wall but stays 1.2 from the second.
    const struct {
        const char* what;
        BoundingSphere start, end;
        const WallPoly* hit;
        size_t count;
    } kCases[] = {
        {"clear", {0, 5, 5, 0.5f}, {0, 5, 4, 0.5f}, nullptr, 0},
        {"through both", {0, 5, 2, 0.5f}, {0, 5, -3, 0.5f}, first, 2},
        {"into the first", {0, 5, 2, 0.5f}, {0, 5, 0.2f, 0.5f}, first, 1},
        {"from behind", {0, 5, -5, 0.5f}, {0, 5, -0.5f, 0.4f}, nullptr, 0},
        {"beside", {15, 5, 2, 0.5f}, {15, 5, -3, 0.5f}, nullptr, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // With several walls in the way, the first in the set's order is reported.
        EXPECT_EQ(set.GetWallHit(c.start, c.end), c.hit);
        WallPolys walls;
        EXPECT_EQ(set.GetWallsHit(c.start, c.end, walls), c.count > 0);
        EXPECT_EQ(walls.size(), c.count);
        EXPECT_EQ(set.Intersects(c.start, c.end), c.count > 0);
        VertexBase from = c.start.GetCentre();
        VertexBase to = c.end.GetCentre();
        // IsWallOnSegment takes a single radius, so it can be compared only for sweeps whose
        // radius does not change.
        if (c.start.GetRadius() == c.end.GetRadius()) {
            EXPECT_EQ(set.IsWallOnSegment(from, to, c.start.GetRadius()), c.hit != nullptr);
            EXPECT_EQ(set.IsWallOnSegment(LineSegment(from, to - from), c.start.GetRadius()), c.hit != nullptr);
        }
    }
    // Walking on the floor is no wall hit.
    EXPECT_EQ(set.GetWallHit(BoundingSphere(5, 0.4f, 5, 0.5f), BoundingSphere(6, 0.4f, 5, 0.5f)), nullptr);
}

TEST(HeightWallSet, BoxRejectionLeavesTheListAlone)
{
    HeightWallSet set;
    set.AddPoly(WallFacingPlusZ(0));  // box: x [-10, 10], y [0, 10], z [0, 0]
    // A wall already in the list, from no set tested here, shows whether a call clears it and
    // whether it colours the return value.
    WallPolys walls = {WallFacingPlusZ(7)};

    // Nothing new is hit, but the list held a wall: true.
    EXPECT_TRUE(set.GetWallsHit(BoundingSphere(0, 5, 0.4f, 0.5f), BoundingSphere(0, 5, 0.45f, 0.3f), walls));
    EXPECT_EQ(walls.size(), 1u);
    // Both spheres wholly above the box: rejected, false.
    EXPECT_FALSE(set.GetWallsHit(BoundingSphere(0, 12, 3, 1), BoundingSphere(0, 12, -3, 1), walls));
    EXPECT_EQ(walls.size(), 1u);
    // One of them reaching into the box's range on that axis is enough to look.
    EXPECT_TRUE(set.GetWallsHit(BoundingSphere(0, 12, 3, 1), BoundingSphere(0, 10.5f, -3, 1), walls));
    EXPECT_EQ(walls.size(), 1u);
    // In each pair both spheres lie beyond the same side of the box, some only just: -11.1 + 0.1 =
    // -11 is left of -10, and 1.1 - 1 = 0.1 is in front of 0. The result is false even though the
    // list holds a wall.
    const struct {
        BoundingSphere start, end;
    } kRejected[] = {
        {{-12, 5, 1, 1}, {-11.1f, 5, -1, 0.1f}}, {{12, 5, 1, 1}, {11.5f, 5, -1, 1}},
        {{0, -2, 1, 1}, {0, -1.01f, -1, 1}},     {{0, 5, 2, 1}, {0, 5, 1.1f, 1}},
        {{0, 5, -2, 1}, {0, 5, -1.1f, 1}},
    };
    for (const auto& c : kRejected) {
        SCOPED_TRACE(testing::Message() << c.start.GetCentre() << " " << c.end.GetCentre());
        EXPECT_FALSE(set.GetWallsHit(c.start, c.end, walls));
    }
    HeightWallSet empty;
    // The inside-out box of an empty set rejects any sweep this way.
    EXPECT_FALSE(empty.GetWallsHit(BoundingSphere(0, 0, 0, 1), BoundingSphere(0, 0, 0, 1), walls));
}

// Two pieces and a floor of the set's own: piece a holds a floor at height 1
// over [0, 10] and the wall z = 0; piece b a floor at 5, one far off and
// the wall z = -1.
struct LinkedPieces {
    LinkedPieces()
    {
        a.AddPoly(Floor(1));
        a.AddPoly(WallFacingPlusZ(0));
        b.AddPoly(Floor(5));
        b.AddPoly(Floor(3, 100, 100));
        b.AddPoly(WallFacingPlusZ(-1));
        // Both links come before the set's own floor, because a set that already has triangles
        // copies instead of linking. The floors number 0 from a, 1 and 2 from b, and 3 for the own
        // one.
        set.Link(a);
        set.Link(b);
        set.AddPoly(Floor(5));
    }
    // The set reads a and b in place, so they must outlive it. Members are destroyed in reverse
    // order, so declaring it last does that.
    HeightWallSet a;
    HeightWallSet b;
    HeightWallSet set;
};

TEST(HeightWallSet, LinkedSetsCountAsItsOwnAheadOfItsOwnLists)
{
    LinkedPieces pieces;
    HeightWallSet outer;
    outer.Link(pieces.set);  // passes on the set's links, then its own floor
    // Linking a set that has links itself must give the same numbering and the same addresses as
    // that set, hence one list of checks for both.
    for (const HeightWallSet* set : {&pieces.set, &outer}) {
        ASSERT_EQ(set->GetNumHeightPolys(), 4);
        ASSERT_EQ(set->GetNumWallPolys(), 2);
        // Read where they lie.
        EXPECT_EQ(&set->GetHeightPoly(0), &pieces.a.GetHeightPoly(0));
        EXPECT_EQ(&set->GetHeightPoly(2), &pieces.b.GetHeightPoly(1));
        // In the outer set this floor is linked too, since it belongs to the inner one.
        EXPECT_EQ(&set->GetHeightPoly(3), &pieces.set.GetHeightPoly(3));
        EXPECT_EQ(&set->GetWallPoly(1), &pieces.b.GetWallPoly(0));
        float height = 0;
        EXPECT_TRUE(set->GetMaxHeight(2, 2, height));
        EXPECT_EQ(height, 5);
        // Ties keep the earlier floor: b's, not the set's own.
        EXPECT_EQ(set->GetHeightPolyBelow(2, 1000, 2), &pieces.b.GetHeightPoly(0));
        EXPECT_EQ(set->GetHeightPolyBetween(2, 4, 0, 2), &pieces.a.GetHeightPoly(0));
        EXPECT_EQ(set->GetHeightPolyBelow(101, 1000, 101), &pieces.b.GetHeightPoly(1));
        // At (2, 2) the heights are 1, 5 and 5; b's floor at 3 lies far off and must not interrupt
        // the sequence.
        HeightWallSet::HeightPolyPtrs ascending;
        set->GetHeightPolysAscending(2, 8, 0, 2, ascending);
        EXPECT_EQ(ascending, (HeightWallSet::HeightPolyPtrs{&pieces.a.GetHeightPoly(0), &pieces.b.GetHeightPoly(0),
                                                            &pieces.set.GetHeightPoly(3)}));
        HeightWallSet::HeightPolyPtrs inBox;
        set->GetHeightPolysInBox(95, 105, 10, 0, 95, 105, inBox);
        EXPECT_EQ(inBox, (HeightWallSet::HeightPolyPtrs{&pieces.b.GetHeightPoly(1)}));
        const BoundingSphere start(0, 5, 2, 0.5f);
        const BoundingSphere end(0, 5, -3, 0.5f);
        EXPECT_EQ(set->GetWallHit(start, end), &pieces.a.GetWallPoly(0));
        WallPolys walls;
        EXPECT_TRUE(set->GetWallsHit(start, end, walls));
        ASSERT_EQ(walls.size(), 2u);
        // The list holds copies of the walls, so the second is recognised by its plane rather than
        // its address: z = -1 gives D = 1.
        EXPECT_EQ(walls[1].GetD(), 1);
        EXPECT_TRUE(set->Intersects(start, end));
        EXPECT_EQ(set->GetBox().GetXMin(), -10);
        EXPECT_EQ(set->GetBox().GetXMax(), 110);
        EXPECT_EQ(set->GetBox().GetZMin(), -1);
        EXPECT_EQ(set->GetBox().GetZMax(), 110);
    }
}

TEST(HeightWallSet, ALinkedSetsChangeShowsInTheSet)
{
    LinkedPieces pieces;
    // Added after the link was made; count and heights must follow without linking again.
    pieces.a.AddPoly(Floor(7));
    EXPECT_EQ(pieces.set.GetNumHeightPolys(), 5);
    float height = 0;
    EXPECT_TRUE(pieces.set.GetMaxHeight(2, 2, height));
    EXPECT_EQ(height, 7);
}

TEST(HeightWallSet, ALinkedSetCopiedAddedOrCleared)
{
    LinkedPieces pieces;
    HeightWallSet copy;
    // Assignment carries the links over, so the copy still reads the pieces in place and needs
    // them alive.
    copy = pieces.set;
    EXPECT_EQ(&copy.GetHeightPoly(0), &pieces.a.GetHeightPoly(0));
    EXPECT_EQ(copy.GetNumHeightPolys(), 4);

    HeightWallSet added;
    added.AddPoly(Floor(9, 50, 50));
    // Add, unlike assignment, copies the linked triangles as well, so the result no longer depends
    // on the pieces. They follow the floor already there: a's at 1, b's at 2 and 3, the set's own
    // at 4.
    added.Add(pieces.set);
    ASSERT_EQ(added.GetNumHeightPolys(), 5);
    EXPECT_EQ(added.GetNumWallPolys(), 2);
    EXPECT_NE(&added.GetHeightPoly(1), &pieces.a.GetHeightPoly(0));
    EXPECT_FLOAT_EQ(added.GetHeightPoly(1).GetY(1, 1), 1);
    EXPECT_FLOAT_EQ(added.GetHeightPoly(4).GetY(1, 1), 5);
    EXPECT_EQ(added.GetBox().GetXMax(), 110);

    // Linked after floors of its own, a set follows them as a copy.
    HeightWallSet late;
    late.AddPoly(Floor(9, 50, 50));
    // Linked triangles are read ahead of a set's own, so a true link here would put this floor
    // before the one added earlier. Copying keeps the order of the calls.
    late.Link(pieces.a);
    ASSERT_EQ(late.GetNumHeightPolys(), 2);
    EXPECT_NE(&late.GetHeightPoly(1), &pieces.a.GetHeightPoly(0));
    EXPECT_FLOAT_EQ(late.GetHeightPoly(1).GetY(1, 1), 1);

    // Clear drops the links along with the set's own triangles.
    pieces.set.Clear();
    EXPECT_EQ(pieces.set.GetNumHeightPolys(), 0);
    EXPECT_EQ(pieces.set.GetNumWallPolys(), 0);
    EXPECT_EQ(pieces.set.GetHeightPolyBelow(2, 1000, 2), nullptr);
}

// Every query of a set that links pieces answers as a set that copied
// them, for steps and points all about the pieces' boxes, near and far,
// grazing and not, with start and end radii alike and apart.
TEST(HeightWallSet, LinkedPiecesAnswerAsCopiedOnes)
{
    // Sized in full before linking: growing the vector later would move the pieces away from under
    // the links.
    std::vector<HeightWallSet> pieces(4);
    pieces[0].AddPoly(WallFacingPlusZ(0));
    pieces[0].AddPoly(Floor(0, -10, -10, 20));
    pieces[1].AddPoly(MakePoly(VertexBase(3, 0, -4), VertexBase(3, 0, 4), VertexBase(3, 3, 0)));  // faces -x
    pieces[1].AddPoly(MakePoly(VertexBase(3, 0, 4), VertexBase(3, 0, -4), VertexBase(3, 3, 0)));  // faces +x
    pieces[2].AddPoly(Floor(1.5f, 2, 2, 3));
    pieces[2].AddPoly(MakePoly(VertexBase(-4, 2, -4), VertexBase(-4, 2, 4), VertexBase(-3, 0.5f, 0)));
    pieces[3].AddPoly(MakePoly(VertexBase(-2, 0, 6), VertexBase(2, 0, 6), VertexBase(0, 2, 6)));
    // Both sets receive the pieces in the same order, so equal indices mean the same triangle.
    HeightWallSet linked;
    HeightWallSet copied;
    for (const HeightWallSet& piece : pieces) {
        linked.Link(piece);
        copied.Add(piece);
    }
    // Compares coordinates exactly and in order. Both sets hold the same numbers, so no tolerance
    // is needed.
    const auto sameWalls = [](const WallPolys& x, const WallPolys& y) {
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                const VertexBase& p = x[i].GetVertex(k);
                const VertexBase& q = y[i].GetVertex(k);
                if (p.x != q.x || p.y != q.y || p.z != q.z)
                    return false;
            }
        }
        return true;
    };
    // A hit is a pointer into one set's own storage and cannot be compared across sets, so it is
    // turned into its index there, or -1 for no wall.
    const auto index = [](const HeightWallSet& set, const WallPoly* wall) {
        for (int i = 0; i < set.GetNumWallPolys(); ++i) {
            if (&set.GetWallPoly(i) == wall)
                return i;
        }
        return -1;
    };
    const float radii[][2] = {{0.5f, 0.5f}, {1, 0.2f}, {0.2f, 1.5f}, {0, 0}};
    int hits = 0;
    // 17 * 5 * 17 = 1445 points with 4 pairs of radii and 4 moves each make 23120 sweeps.
    for (float x = -8; x <= 8; x += 1) {
        for (float y = -1; y <= 4; y += 1.25f) {
            for (float z = -8; z <= 8; z += 1) {
                for (const auto& r : radii) {
                    const BoundingSphere start(x, y, z, r[0]);
                    for (const VertexBase& move : {VertexBase(0, 0, -1.3f), VertexBase(1.1f, -0.4f, 0.3f),
                                                   VertexBase(-0.7f, 0, 0.9f), VertexBase()}) {
                        const BoundingSphere end(x + move.x, y + move.y, z + move.z, r[1]);
                        SCOPED_TRACE(testing::Message() << start.GetCentre() << " " << end.GetCentre() << " " << r[0]
                                                        << " " << r[1]);
                        // New lists for each sweep, because the return value also reports walls
                        // left over from before.
                        WallPolys fromLinked;
                        WallPolys fromCopied;
                        ASSERT_EQ(linked.GetWallsHit(start, end, fromLinked), copied.GetWallsHit(start, end, fromCopied));
                        ASSERT_TRUE(sameWalls(fromLinked, fromCopied));
                        ASSERT_EQ(index(linked, linked.GetWallHit(start, end)), index(copied, copied.GetWallHit(start, end)));
                        ASSERT_EQ(linked.Intersects(start, end), copied.Intersects(start, end));
                        hits += fromLinked.empty() ? 0 : 1;
                    }
                }
                const HeightPoly* fromLinked = linked.GetHeightPolyBetween(x, y + 1, y - 1, z);
                const HeightPoly* fromCopied = copied.GetHeightPolyBetween(x, y + 1, y - 1, z);
                // Settles first that both found a floor or neither did, so checking one pointer is
                // enough before both are used.
                ASSERT_EQ(fromLinked == nullptr, fromCopied == nullptr);
                if (fromLinked)
                    ASSERT_EQ(fromLinked->GetY(x, z), fromCopied->GetY(x, z));
            }
        }
    }
    // The steps looked at meet walls often enough to tell.
    EXPECT_GT(hits, 1000);
}

}
}
