#pragma once
#include "foundation/math/Vec2.h"
#include "foundation/math/VertexBase.h"

namespace Tovu {

// The exact geometric tests beneath the bounding volumes and collision
// polygons. A segment is an origin and a direction (its end is origin +
// direction); a triangle is an origin p0 and two edges p1 - p0 and p2 - p0.
// Parameters written out locate the nearest points: origin + r * direction
// on a segment, p0 + s * edge0 + t * edge1 on a triangle.

class LineSegment {
public:
    LineSegment() = default;
    LineSegment(const VertexBase& origin, const VertexBase& direction)
        : origin(origin), direction(direction) {}

    VertexBase GetEnd() const { return origin + direction; }

    VertexBase origin;
    VertexBase direction;
};

class Triangle3 {
public:
    Triangle3() = default;
    Triangle3(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2)
        : origin(p0), edge0(p1 - p0), edge1(p2 - p0) {}

    VertexBase origin;
    VertexBase edge0;
    VertexBase edge1;
};

// Crossing-number (even-odd) test of point against the polygon of count
// points. An edge counts when point.y lies in [lower end, upper end) and the
// edge passes to the right of the point (greater x).
bool PointInPolygon(int count, const Vec2* points, const Vec2& point);

// A sphere as the geometry works with it: centre and radius.
struct Sphere3 {
    VertexBase centre;
    float radius = 0;
};

// True when a lies wholly inside b (touching from inside included).
bool SphereContains(const Sphere3& b, const Sphere3& a);
// The smallest sphere around both: the larger one when one contains the
// other, otherwise the sphere spanning both along the line of the centres.
Sphere3 MergeSpheres(const Sphere3& s0, const Sphere3& s1);

// Squared distances; the parameter pointers may be null.
float SquaredDistance(const VertexBase& point, const LineSegment& segment, float* r = nullptr);
float SquaredDistance(const VertexBase& point, const Triangle3& triangle, float* s = nullptr,
                      float* t = nullptr);
// Exactly 0 when the segment meets the triangle.
float SquaredDistance(const LineSegment& segment, const Triangle3& triangle, float* r = nullptr,
                      float* s = nullptr, float* t = nullptr);

// The segment passes within radius of the centre (distance <= radius).
bool SegmentTouchesSphere(const LineSegment& segment, const Sphere3& sphere);

}
