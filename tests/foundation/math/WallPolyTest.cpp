/*
 * Checks triangles that act as walls or floors: their plane, the side a point is on, hits by
 * moving spheres and segments, sorting by plane, and drawing. Everything rests on the plane, which
 * is worked out when the third vertex is set, so MakeWall and its callers BigWall and Tilted give
 * the vertices in order. Comparisons between walls look at planes, not corners. Drawing is checked
 * twice, once as recorded calls and once as pixels from a real OpenGL context.
 */
#include "foundation/math/WallPoly.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightPoly.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "tests/support/TovuGLRecorder.h"
#include "tests/support/StrictWeakOrder.h"
#include "tests/support/TestGLContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovu {
namespace {

// Vertex 2 has to be set last, because that call computes the normal and D from all three.
// Counter-clockwise order, seen from the front, makes the normal point at the viewer.
WallPoly MakeWall(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2)
{
    WallPoly wall;
    wall.SetVertex(p0, 0);
    wall.SetVertex(p1, 1);
    wall.SetVertex(p2, 2);
    return wall;
}

// Upright in the plane z = 0, facing +z.
WallPoly BigWall()
{
    return MakeWall(VertexBase(-10, -10, 0), VertexBase(10, -10, 0), VertexBase(0, 10, 0));
}

// A triangle whose unit normal is (0, b, c) for the given b and c.
WallPoly Tilted(float b, float c)
{
    // The edges are (1, 0, 0) and (0, c, -b), and their cross product is (0, b, c). If b and c do
    // not form a unit vector, the normal is their normalised direction.
    return MakeWall(VertexBase(0, 0, 0), VertexBase(1, 0, 0), VertexBase(0, c, -b));
}

TEST(WallPoly, PlaneFollowsTheThirdVertex)
{
    WallPoly wall;
    EXPECT_EQ(wall.GetNormal().SquaredLength(), 0);
    wall.SetVertex(VertexBase(-2, 0, 5), 0);
    wall.SetVertex(VertexBase(2, 0, 5), 1);
    EXPECT_EQ(wall.GetNormal().SquaredLength(), 0);  // not yet
    wall.SetVertex(VertexBase(0, 2, 5), 2);
    EXPECT_EQ(wall.GetNormal(), VertexBase(0, 0, 1));
    // D is minus the dot product of the normal and a point of the plane: -(1 * 5) = -5.
    EXPECT_FLOAT_EQ(wall.GetD(), -5);
    VertexBase normal;
    wall.GetNormal(normal);
    EXPECT_EQ(normal, VertexBase(0, 0, 1));
    // Clockwise seen from +z: the back faces +z.
    EXPECT_EQ(MakeWall(VertexBase(2, 0, 5), VertexBase(-2, 0, 5), VertexBase(0, 2, 5)).GetNormal(),
              VertexBase(0, 0, -1));
    // The mean of the corners: y is (-10 - 10 + 10) / 3.
    EXPECT_EQ(BigWall().GetCentroid(), VertexBase(0, -10.0f / 3, 0));
}

TEST(WallPoly, FloorsFaceUpMoreThanPointSeven)
{
    // Find vertices that give a normal y of exactly 0.7 as a float.
    float c = std::sqrt(0.51f);
    WallPoly boundary;
    bool found = false;
    for (int i = 0; i < 400 && !found; ++i) {
        // Rounding while normalising can miss 0.7 by a bit, so c is tried in ever wider steps
        // around sqrt(0.51), even i downwards and odd i upwards. For i = 5 that is two floats
        // above the start.
        float tryC = c;
        for (int k = 0; k < i / 2; ++k)
            tryC = std::nextafter(tryC, i % 2 ? 2.0f : 0.0f);
        boundary = Tilted(0.7f, tryC);
        found = boundary.GetB() == 0.7f;
    }
    // Without an exact hit the checks below would say nothing about the limit itself.
    ASSERT_TRUE(found);
    // The limit belongs to the walls: a normal y of exactly 0.7 is not yet a floor.
    EXPECT_FALSE(boundary.IsFloor());
    EXPECT_TRUE(boundary.IsWall());

    WallPoly steep = Tilted(0.70001f, std::sqrt(1 - 0.70001f * 0.70001f));
    EXPECT_TRUE(steep.IsFloor());
    EXPECT_FALSE(steep.IsWall());
    EXPECT_TRUE(Tilted(1, 0).IsFloor());
    EXPECT_TRUE(BigWall().IsWall());
    EXPECT_TRUE(Tilted(-1, 0).IsWall());  // a ceiling
}

TEST(WallPoly, SideOfThePlane)
{
    WallPoly wall = BigWall();
    // Side 0 is in front, 1 behind and 2 on the plane. The plane has no borders here, so (50, 50,
    // 0.001) counts as in front although it is far outside the triangle.
    const struct {
        VertexBase p;
        int side;
    } kCases[] = {{{0, 0, 1}, 0}, {{50, 50, 0.001f}, 0}, {{0, 0, -1}, 1}, {{3, 4, 0}, 2}, {{100, -7, 0}, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(wall.GetSide(c.p), c.side);
    }
}

TEST(WallPoly, SpheresStepIntoTheFrontOnly)
{
    WallPoly wall = BigWall();
    WallPoly small = MakeWall(VertexBase(-1, -1, 0), VertexBase(1, -1, 0), VertexBase(0, 1, 0));
    const struct {
        const char* what;
        // A reference to one of the two walls above, which have to outlive the table.
        const WallPoly& wall;
        BoundingSphere start, end;
        bool hits;
    } kCases[] = {
        {"stays clear in front", wall, {0, 0, 2, 0.5f}, {0, 0, 1, 0.5f}, false},
        {"ends overlapping", wall, {0, 0, 2, 0.5f}, {0, 0, 0.3f, 0.5f}, true},
        {"passes through", wall, {0, 0, 2, 0.5f}, {0, 0, -2, 0.5f}, true},
        {"starts behind", wall, {0, 0, -1, 0.5f}, {0, 0, 2, 0.5f}, false},
        {"starts behind, ends overlapping", wall, {0, 0, -1, 0.5f}, {0, 0, 0.2f, 0.5f}, false},
        {"rests on the plane, moves in", wall, {0, 0, 0, 0.5f}, {0, 0, -1, 0.5f}, true},
        {"passes beside", wall, {15, 0, 1, 0.5f}, {15, 0, -1, 0.5f}, false},
        {"brushes in mid-step only", small, {-5, 0, 0.4f, 0.5f}, {5, 0, 0.4f, 0.5f}, false},
        {"start radius decides", wall, {0, 0, 2, 0.1f}, {0, 0, 0.3f, 5}, false},
        {"standing still overlapping", wall, {0, 0, 0.3f, 0.5f}, {0, 0, 0.3f, 0.5f}, true},
    };
    // Spheres are given as x, y, z and radius. A start behind the plane is never a hit, while a
    // start on it counts as in front. The step that passes through ends clear of the wall, so
    // testing the end position alone would miss it. For "start radius decides" the end lies 0.3
    // away: the radius of 0.1 does not reach, the end radius of 5 would.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.wall.Intersects(c.start, c.end), c.hits);
    }
    // Overlap is strict: at a distance equal to the radius the sphere only touches and does not
    // count.
    EXPECT_TRUE(wall.IntersectsSphere(BoundingSphere(0, 0, 0.49f, 0.5f)));
    EXPECT_FALSE(wall.IntersectsSphere(BoundingSphere(0, 0, 0.5f, 0.5f)));
    EXPECT_FLOAT_EQ(wall.SquareDistance(VertexBase(0, 0, 3)), 9);
    // Measured to the triangle, not its plane: the point lies in the plane but 2 below the lower
    // edge, so the result is 2 * 2.
    EXPECT_FLOAT_EQ(wall.SquareDistance(VertexBase(0, -12, 0)), 4);
}

TEST(WallPoly, SegmentsMeetingTheTriangle)
{
    WallPoly wall = BigWall();
    VertexBase params(9, 9, 9);
    EXPECT_TRUE(wall.IntersectsSegment(VertexBase(1, 1, 1), VertexBase(1, 1, -1), params));
    // x is the fraction of the segment at the hit. y and z are the weights of vertices 1 and 2:
    // for (1, 1, 0), z = 11 / 20 = 0.55 and y = (11 - 10 * 0.55) / 20 = 0.275.
    EXPECT_FLOAT_EQ(params.x, 0.5f);
    EXPECT_FLOAT_EQ(params.y, 0.275f);
    EXPECT_FLOAT_EQ(params.z, 0.55f);
    EXPECT_FALSE(wall.IntersectsSegment(VertexBase(1, 1, 2), VertexBase(1, 1, 1), params));
    // The parameters are written on a miss too. The segment stops at z = 1, and x = 1 stands for
    // that end, the one nearest to the triangle.
    EXPECT_FLOAT_EQ(params.x, 1);
    EXPECT_FALSE(wall.IntersectsSegment(VertexBase(30, 0, 1), VertexBase(30, 0, -1), params));
}

TEST(WallPoly, EdgesOnTheGroundPlane)
{
    WallPoly floor = MakeWall(VertexBase(0, 1, 0), VertexBase(0, 2, 3), VertexBase(4, 3, 0));
    // Edge i runs from vertex i to the next, and edge 2 closes the outline. Heights are dropped,
    // with z taking the place of the second coordinate.
    EXPECT_TRUE(floor.GetEdgeXZ(0) == Segment2(Vec2(0, 0), Vec2(0, 3)));
    EXPECT_TRUE(floor.GetEdgeXZ(1) == Segment2(Vec2(0, 3), Vec2(4, 0)));
    EXPECT_TRUE(floor.GetEdgeXZ(2) == Segment2(Vec2(4, 0), Vec2(0, 0)));
}

TEST(WallPoly, SortingByPlaneMakesSharedPlanesNeighbours)
{
    WallPolys walls = {
        BigWall(),
        MakeWall(VertexBase(0, 0, 3), VertexBase(1, 0, 3), VertexBase(0, 1, 3)),   // z = 3, facing +z
        MakeWall(VertexBase(0, 0, 0), VertexBase(0, 0, 1), VertexBase(0, 1, 0)),   // x = 0, facing -x
        MakeWall(VertexBase(5, 5, 0), VertexBase(6, 5, 0), VertexBase(5, 6, 0)),   // the big wall's plane
        MakeWall(VertexBase(0, 0, 3.00001f), VertexBase(2, 0, 3.00001f), VertexBase(0, 2, 3.00001f)),
    };
    EXPECT_TRUE(walls[0] == walls[3]);
    EXPECT_TRUE(walls[1] == walls[4]);
    EXPECT_FALSE(walls[0] == walls[1]);
    // std::unique removes equal neighbours only, so walls on one plane have to be brought together
    // first. The five walls lie on three planes.
    std::sort(walls.begin(), walls.end(), PlaneLessThan);
    walls.erase(std::unique(walls.begin(), walls.end()), walls.end());
    ASSERT_EQ(walls.size(), 3u);
    // The normal decides first, so facing -x comes before facing +z. The two planes facing +z
    // follow by D, -3 before 0.
    EXPECT_EQ(walls[0].GetNormal(), VertexBase(-1, 0, 0));
    EXPECT_EQ(walls[1].GetNormal(), VertexBase(0, 0, 1));
    EXPECT_FLOAT_EQ(walls[1].GetD(), -3);
    EXPECT_FLOAT_EQ(walls[2].GetD(), 0);
    EXPECT_FALSE(PlaneLessThan(walls[1], walls[1]));
}

TEST(WallPoly, PlaneOrderIsAStrictWeakOrder)
{
    // Parallel walls 2e-5 apart, and walls turned by a little more each:
    // neighbours have equal planes, the ends of each chain do not. An order
    // within the tolerance would find the neighbours unordered and still
    // order the ends, which std::sort may not be given.
    WallPolys walls;
    for (int i = -4; i <= 4; ++i) {
        // Steps run from -8e-5 to 8e-5, so the ends of a chain are 1.6e-4 apart, well beyond the
        // tolerance.
        const float step = float(i) * 2e-5f;
        walls.push_back(MakeWall(VertexBase(0, 0, step), VertexBase(1, 0, step), VertexBase(0, 1, step)));
        walls.push_back(Tilted(0.6f + step, 0.8f));
    }
    ExpectStrictWeakOrder(walls, PlaneLessThan);
}

TEST(WallPoly, DrawsItsOutlineInWhite)
{
    auto gl = TovuGLRecorder::Install();
    WallPolys walls = {MakeWall(VertexBase(0, 0, 0), VertexBase(1, 0, 0), VertexBase(0, 1, 0))};
    DrawWallPolys(walls);
    // The colour is set before the three edges, the last of which leads back to the first corner.
    EXPECT_EQ(gl->Calls(), (std::vector<std::string>{"SetColour(1,1,1,1)", "DrawLine(0,0,0,1,0,0)", "DrawLine(1,0,0,0,1,0)",
                                                   "DrawLine(0,1,0,0,0,0)"}));
    gl->ClearCalls();
    HeightPolys floors = {HeightPoly(walls[0]), HeightPoly(walls[0])};
    DrawHeightPolys(floors);
    // Two polygons with four calls each: every one sets its own colour.
    EXPECT_EQ(gl->Calls().size(), 8u);
    TovuGLRecorder::Uninstall();
}

TEST(WallPoly, OutlineShowsOnScreen)
{
    // The OpenGL back end on a real context with identity matrices, so the
    // vertices are normalised device coordinates of a 64 by 48 frame.
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    // The context has to exist before the OpenGL back end is used, and it has to live until the
    // screenshot is taken.
    TestGLContext context(kWidth, kHeight);
    ASSERT_TRUE(context.IsReady());
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    TovuGL::Init();
    TovuGL::Viewport(0, 0, kWidth, kHeight);
    TovuGL::InitFrame(0, 0, 0);
    TovuGL::SetMatrixMode(1);
    TovuGL::SetIdentity();
    TovuGL::SetMatrixMode(0);
    // The centres of pixels (16, 12), (48, 12) and (16, 36).
    const WallPolys walls = {MakeWall(VertexBase(-31.0f / 64, -23.0f / 48, 0), VertexBase(33.0f / 64, -23.0f / 48, 0),
                                      VertexBase(-31.0f / 64, 25.0f / 48, 0))};
    // The centre of pixel i in a frame n wide is at (2i + 1) / n - 1. Pixel 16 of 64 gives 33/64 -
    // 1 = -31/64. Aiming at centres keeps the straight edges off the border between two pixel
    // rows.
    DrawWallPolys(walls);
    // Three bytes per pixel. A row takes 192 bytes, a multiple of four, so OpenGL's default row
    // alignment adds no padding.
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    TovuGL::GetScreenshot(rgb.data(), kWidth, kHeight);
    // The back end is taken out while its context still exists, and before the checks, so that
    // none of them can leave it installed.
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>());
    const auto isWhite = [&](int x, int y) {
        const unsigned char* p = &rgb[(y * kWidth + x) * 3];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    };
    // The lower edge runs along row 12, counted from the bottom of the frame, and the left edge
    // along column 16.
    EXPECT_TRUE(isWhite(32, 12));
    EXPECT_TRUE(isWhite(16, 24));
    // The slanted edge passes (32, 24); which of its neighbours it lights is
    // the rasteriser's choice.
    int litNearSlant = 0;
    // Searches the 3 by 3 block around the middle of the slanted edge and asks only that some
    // pixel in it is lit.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            litNearSlant += isWhite(32 + dx, 24 + dy) ? 1 : 0;
    EXPECT_GT(litNearSlant, 0);
    // Only the outline: inside and outside the clear colour stays.
    EXPECT_EQ(rgb[(18 * kWidth + 24) * 3], 0);
    EXPECT_EQ(rgb[(40 * kWidth + 50) * 3], 0);
}

}
}
