#pragma once
#include "foundation/math/Vec2.h"
#include "foundation/math/VertexBase.h"

#include <vector>

namespace Tovu {

class BoundingSphere;

// A collision triangle with its plane a*x + b*y + c*z + d = 0, (a, b, c) of
// unit length. The plane is derived from the vertices whenever vertex 2 is
// set, so vertices are set in the order 0, 1, 2. Seen from the front, the
// vertices run counter-clockwise; walls stop spheres only from the front.
class WallPoly {
public:
    WallPoly() = default;

    void SetVertex(const VertexBase& v, int index);
    const VertexBase& GetVertex(int index) const { return m_p[index]; }
    VertexBase GetNormal() const { return VertexBase(m_a, m_b, m_c); }
    void GetNormal(VertexBase& out) const { out = GetNormal(); }
    float GetA() const { return m_a; }
    float GetB() const { return m_b; }
    float GetC() const { return m_c; }
    float GetD() const { return m_d; }

    // Faces up within about 45.6 degrees of the vertical: can be stood on.
    bool IsFloor() const;
    bool IsWall() const;
    // 0 in front of the plane, 1 behind it, 2 exactly on it.
    int GetSide(const VertexBase& p) const;
    VertexBase GetCentroid() const;

    // The planes agree within 5e-5 per coefficient; vertices are ignored.
    bool operator==(const WallPoly& other) const;
    bool operator!=(const WallPoly& other) const { return !(*this == other); }

    float SquareDistance(const VertexBase& p) const;
    // The sphere overlaps the triangle (closer than its radius).
    bool IntersectsSphere(const BoundingSphere& sphere) const;
    // Whether a sphere stepping from start to end runs into the front of
    // the wall. A step that stays in front of the plane hits only when its
    // end overlaps the triangle; a step that reaches the plane hits when the
    // path of the centre passes within the start radius of the triangle.
    bool Intersects(const BoundingSphere& start, const BoundingSphere& end) const;
    // True when the segment from s0 to s1 meets the triangle. params gets
    // the nearest-point parameters: along the segment (x), then along
    // p1 - p0 (y) and p2 - p0 (z).
    bool IntersectsSegment(const VertexBase& s0, const VertexBase& s1, VertexBase& params) const;
    // The edge from vertex i to the next one (0 after 2) on the ground plane.
    Segment2 GetEdgeXZ(int i) const;
    // The outline in white lines, for looking at collision geometry.
    void Draw() const;

protected:
    // The triangle's box lies farther than reach, on some axis, from the
    // box of the segment from a to b.
    bool MissesBoxOf(const VertexBase& a, const VertexBase& b, float reach) const;

    VertexBase m_p[3];
    float m_a = 0;
    float m_b = 0;
    float m_c = 0;
    float m_d = 0;
};

using WallPolys = std::vector<WallPoly>;
// An empty list with room for the walls that one step hits in a crowd, for
// a list that is kept from step to step and should not allocate.
WallPolys MakeWallsHitList();

void DrawWallPolys(const WallPolys& walls);

// Orders walls by plane: a, then b, then c, then d, each on the tolerance
// grid (CompareOnToleranceGrid), a strict weak order that std::sort can use.
// Walls whose planes fall in the same cells are neighbours after sorting and
// equal under operator==, so std::unique removes the repeats.
bool PlaneLessThan(const WallPoly& wall1, const WallPoly& wall2);

}
