#include "foundation/math/WallPoly.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Geometry.h"
#include "foundation/render/TovuGL.h"

#include <algorithm>
#include <cmath>

namespace Tovu {

namespace {

constexpr float kFloorNormalY = 0.7f;
// Walls one step hits at most in a crowd, about.
constexpr size_t kWallsHitRoom = 64;

// The end of the path from a to c, as the path's distance finds it (a plus
// c - a in single precision), lies within a few units in the last place of
// the largest coordinate from c. True when c's squared distance to the
// triangle is below the radius's square by a margin that such a move and
// the rounding of the squares cannot make up.
bool IsClearlyWithin(const VertexBase& a, const VertexBase& c, float squaredDistance, float radius)
{
    const float largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(c.x), std::fabs(c.y),
                                    std::fabs(c.z), 1.0f});
    const double slack = 1e-5 * largest;
    const double reach = std::fabs(static_cast<double>(radius)) - slack;
    // Against a radius far larger than the coordinates the squares' own
    // rounding would outgrow the slack; such spheres take the full test.
    if (!(reach > 0) || std::fabs(radius) > 100 * largest)
        return false;
    return static_cast<double>(squaredDistance) * (1 + 1e-5) + slack < reach * reach;
}

Triangle3 ToTriangle(const VertexBase* p)
{
    return Triangle3(p[0], p[1], p[2]);
}

}

void WallPoly::SetVertex(const VertexBase& v, int index)
{
    m_p[index] = v;
    if (index != 2)
        return;
    VertexBase normal;
    TriangleNormal(m_p[0], m_p[1], m_p[2], normal);
    m_a = normal.x;
    m_b = normal.y;
    m_c = normal.z;
    m_d = -(m_a * m_p[0].x + m_b * m_p[0].y + m_c * m_p[0].z);
}

bool WallPoly::IsFloor() const
{
    return m_b > kFloorNormalY;
}

bool WallPoly::IsWall() const
{
    return m_b < 0.7;
}

int WallPoly::GetSide(const VertexBase& p) const
{
    float s = m_a * p.x + m_b * p.y + m_c * p.z + m_d;
    if (s > 0)
        return 0;
    if (s < 0)
        return 1;
    return 2;
}

VertexBase WallPoly::GetCentroid() const
{
    return (m_p[0] + m_p[1] + m_p[2]) * 0.33333334f;
}

bool WallPoly::operator==(const WallPoly& other) const
{
    return std::fabs(m_a - other.m_a) < kTolerance && std::fabs(m_b - other.m_b) < kTolerance &&
           std::fabs(m_c - other.m_c) < kTolerance && std::fabs(m_d - other.m_d) < kTolerance;
}

float WallPoly::SquareDistance(const VertexBase& p) const
{
    return SquaredDistance(p, ToTriangle(m_p));
}

bool WallPoly::IntersectsSphere(const BoundingSphere& sphere) const
{
    float r = sphere.GetRadius();
    return SquareDistance(sphere.GetCentre()) < r * r;
}

bool WallPoly::MissesBoxOf(const VertexBase& a, const VertexBase& b, float reach) const
{
    const auto misses = [reach](float a, float b, float p0, float p1, float p2) {
        return std::min(p0, std::min(p1, p2)) > std::max(a, b) + reach ||
               std::max(p0, std::max(p1, p2)) < std::min(a, b) - reach;
    };
    return misses(a.x, b.x, m_p[0].x, m_p[1].x, m_p[2].x) || misses(a.z, b.z, m_p[0].z, m_p[1].z, m_p[2].z) ||
           misses(a.y, b.y, m_p[0].y, m_p[1].y, m_p[2].y);
}

bool WallPoly::Intersects(const BoundingSphere& start, const BoundingSphere& end) const
{
    if (GetSide(start.GetCentre()) == 1)
        return false;
    // Every hit has the path of the centre within the start radius of the
    // triangle (the last test), so a path whose box, widened by that radius
    // and a margin for rounding, misses the triangle's box on some axis
    // misses it too. Most walls of a crowded set are far: this spares them
    // the exact distance.
    if (MissesBoxOf(start.GetCentre(), end.GetCentre(), std::fabs(start.GetRadius()) * 1.001f + 1e-3f))
        return false;
    if (GetSide(end.GetCentre()) == 0) {
        // The triangle is at least as far as its plane: an end sphere
        // clearly clear of the plane cannot overlap it, and the exact test
        // is left for the rest.
        const VertexBase& c = end.GetCentre();
        float ahead = m_a * c.x + m_b * c.y + m_c * c.z + m_d;
        if (ahead > std::fabs(end.GetRadius()) * 1.001f + 1e-4f)
            return false;
        const float endDistance = SquareDistance(c);
        const float endRadius = end.GetRadius();
        if (!(endDistance < endRadius * endRadius))
            return false;
        // The path ends at the end sphere's centre, within that sphere's
        // radius of the triangle, and the path's distance is never more
        // than its end's. With the start radius the same, the last test
        // holds: for a sphere standing still exactly (its path is its
        // centre, whose distance is found the same way), and otherwise
        // where the end lies clearly within the radius, by more than the
        // rounding of the path's end can move it. Crowds press against
        // walls all the time; this spares them the path's distance.
        if (start.GetRadius() == endRadius) {
            const VertexBase& a = start.GetCentre();
            if (a.x == c.x && a.y == c.y && a.z == c.z)
                return true;
            if (IsClearlyWithin(a, c, endDistance, endRadius))
                return true;
        }
    }
    LineSegment path(start.GetCentre(), end.GetCentre() - start.GetCentre());
    float r = start.GetRadius();
    return r * r > SquaredDistance(path, ToTriangle(m_p));
}

bool WallPoly::IntersectsSegment(const VertexBase& s0, const VertexBase& s1, VertexBase& params) const
{
    LineSegment segment(s0, s1 - s0);
    float distance = SquaredDistance(segment, ToTriangle(m_p), &params.x, &params.y, &params.z);
    return distance == 0;
}

Segment2 WallPoly::GetEdgeXZ(int i) const
{
    const VertexBase& from = m_p[i];
    const VertexBase& to = m_p[(i + 1) % 3];
    return Segment2(Vec2(from.x, from.z), Vec2(to.x, to.z));
}

void WallPoly::Draw() const
{
    TovuGL::SetColour(1, 1, 1, 1);
    TovuGL::DrawLine(m_p[0], m_p[1]);
    TovuGL::DrawLine(m_p[1], m_p[2]);
    TovuGL::DrawLine(m_p[2], m_p[0]);
}

WallPolys MakeWallsHitList()
{
    WallPolys list;
    list.reserve(kWallsHitRoom);
    return list;
}

void DrawWallPolys(const WallPolys& walls)
{
    for (const WallPoly& wall : walls)
        wall.Draw();
}

bool PlaneLessThan(const WallPoly& wall1, const WallPoly& wall2)
{
    const float first[4] = {wall1.GetA(), wall1.GetB(), wall1.GetC(), wall1.GetD()};
    const float second[4] = {wall2.GetA(), wall2.GetB(), wall2.GetC(), wall2.GetD()};
    for (int i = 0; i < 4; ++i) {
        if (const int order = CompareOnToleranceGrid(first[i], second[i]))
            return order < 0;
    }
    return false;
}

}
