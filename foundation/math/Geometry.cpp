/*
 * Finds nearest points and distances between points, segments and triangles, and tests polygons
 * and spheres for containment and merging. The distance functions widen their float input to D3,
 * let the NearestOn helpers find the parameters of the nearest points, and narrow only the
 * results. A triangle is an origin with two edges, so its points are origin + s * edge0 + t *
 * edge1. Segment against triangle builds on the other cases: it looks for a crossing first, then
 * tries the segment's ends and the triangle's edges.
 */
#include "foundation/math/Geometry.h"

#include <cmath>

namespace Tovu {

namespace {

// The distance computations run in double precision: the squared distances
// of nearby points lose most of their digits in float.
struct D3 {
    double x = 0;
    double y = 0;
    double z = 0;

    D3() = default;
    D3(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit D3(const VertexBase& v) : x(v.x), y(v.y), z(v.z) {}

    D3 operator+(const D3& o) const { return D3(x + o.x, y + o.y, z + o.z); }
    D3 operator-(const D3& o) const { return D3(x - o.x, y - o.y, z - o.z); }
    D3 operator*(double f) const { return D3(x * f, y * f, z * f); }
};

double Dot(const D3& a, const D3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3 Cross(const D3& a, const D3& b)
{
    return D3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Parameter along origin + r * direction of the point nearest to p.
double NearestOnSegment(const D3& p, const D3& origin, const D3& direction)
{
    double length2 = Dot(direction, direction);
    // A segment without length is a single point; the division below would be 0 / 0.
    if (length2 == 0)
        return 0;
    // Clamping keeps the point on the segment: for p = (3, 4, 0) and direction (2, 0, 0) from the
    // origin, 6 / 4 = 1.5 becomes 1, the far end.
    return Clamp01(Dot(p - origin, direction) / length2);
}

// Parameters of the nearest points of segments p + s * d and q + t * e.
void NearestOnSegments(const D3& p, const D3& d, const D3& q, const D3& e, double& s, double& t)
{
    D3 w = p - q;
    double a = Dot(d, d);
    double c = Dot(e, e);
    double f = Dot(e, w);
    // Segments without length are dealt with first, because the general case divides by both a and
    // c.
    if (a == 0 && c == 0) {
        s = t = 0;
        return;
    }
    if (a == 0) {
        s = 0;
        t = Clamp01(f / c);
        return;
    }
    double g = Dot(d, w);
    if (c == 0) {
        t = 0;
        s = Clamp01(-g / a);
        return;
    }
    double b = Dot(d, e);
    double denominator = a * c - b * b;
    // The denominator is 0 for parallel segments, where s can start at 0 and t follows from it.
    // Rounding may also push it slightly below 0, hence the test for greater than 0.
    s = denominator > 0 ? Clamp01((b * f - g * c) / denominator) : 0;
    t = (b * s + f) / c;
    // When t leaves the segment it is set to that end, and s must be solved again for it. With p =
    // 0, d = (4, 0, 0), q = (1, 1, 0) and e = (1, 1, 0), s is first 0 and t is -1; t becomes 0 and
    // s becomes 4 / 16 = 0.25.
    if (t < 0) {
        t = 0;
        s = Clamp01(-g / a);
    } else if (t > 1) {
        t = 1;
        s = Clamp01((b - g) / a);
    }
}

double Distance2(const D3& a, const D3& b)
{
    D3 d = a - b;
    return Dot(d, d);
}

// Nearest point of the triangle p0 + s * e0 + t * e1 to p, by the region of
// the triangle's plane that p projects into.
void NearestOnTriangle(const D3& p, const D3& p0, const D3& e0, const D3& e1, double& s, double& t)
{
    // d1 to d6 measure p from each of the three corners along both edges. The corner and edge
    // regions return early, so the order of the tests matters: the interior formula at the end
    // holds only once they have all been ruled out.
    D3 ap = p - p0;
    double d1 = Dot(e0, ap);
    double d2 = Dot(e1, ap);
    if (d1 <= 0 && d2 <= 0) {
        s = t = 0;
        return;
    }
    D3 bp = ap - e0;
    double d3 = Dot(e0, bp);
    double d4 = Dot(e1, bp);
    if (d3 >= 0 && d4 <= d3) {
        s = 1;
        t = 0;
        return;
    }
    // vc, vb and va are the unscaled weights of the corners p0 + e1, p0 + e0 and p0. A weight of 0
    // or less puts p on or beyond the opposite edge. With e0 = (1, 0, 0), e1 = (0, 1, 0) and p =
    // (0.5, -1, 0), vc is -1 and s = 0.5 / (0.5 + 0.5) = 0.5.
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        s = d1 / (d1 - d3);
        t = 0;
        return;
    }
    D3 cp = ap - e1;
    double d5 = Dot(e0, cp);
    double d6 = Dot(e1, cp);
    if (d6 >= 0 && d5 <= d6) {
        s = 0;
        t = 1;
        return;
    }
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        s = 0;
        t = d2 / (d2 - d6);
        return;
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        // w runs from the corner p0 + e0 to p0 + e1, so s + t stays 1 on this edge.
        double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        s = 1 - w;
        t = w;
        return;
    }
    // The weights add up to the squared length of e0 x e1, which is 0 only for a triangle without
    // area.
    double sum = va + vb + vc;
    if (sum > 0) {
        s = vb / sum;
        t = vc / sum;
        return;
    }
    // A triangle without area: the nearest point lies on one of its edges.
    double best = -1;
    const D3 starts[3] = {p0, p0, p0 + e0};
    const D3 directions[3] = {e0, e1, e1 - e0};
    for (int i = 0; i < 3; ++i) {
        double u = NearestOnSegment(p, starts[i], directions[i]);
        double d = Distance2(p, starts[i] + directions[i] * u);
        if (best < 0 || d < best) {
            best = d;
            // Turns the position u on the chosen edge into triangle parameters; on the third edge,
            // u = 0 is the corner s = 1 and u = 1 the corner t = 1.
            s = (i == 0) ? u : (i == 1 ? 0 : 1 - u);
            t = (i == 0) ? 0 : u;
        }
    }
}

D3 TrianglePoint(const D3& p0, const D3& e0, const D3& e1, double s, double t)
{
    return p0 + e0 * s + e1 * t;
}

}

// Counts the edges that a ray from the point towards +x crosses; an odd number means inside,
// whichever way the polygon winds. For (1, 1) in a square from 0 to 2 only the edge at x = 2
// counts. A count of 0 gives false.
bool PointInPolygon(int count, const Vec2* points, const Vec2& point)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& a = points[j];
        const Vec2& b = points[i];
        const Vec2& lower = a.y <= b.y ? a : b;
        const Vec2& upper = a.y <= b.y ? b : a;
        // The lower end belongs to the edge and the upper end does not, so a ray through a corner
        // where the outline passes on upwards counts it once. Level edges are skipped by the same
        // test.
        if (point.y < lower.y || point.y >= upper.y)
            continue;
        // The edge's x at the point's height, compared without dividing:
        // point.x < crossing x  <=>  (point - lower) x (upper - lower) < 0.
        double side = (static_cast<double>(point.x) - lower.x) * (static_cast<double>(upper.y) - lower.y) -
                      (static_cast<double>(point.y) - lower.y) * (static_cast<double>(upper.x) - lower.x);
        if (side < 0)
            inside = !inside;
    }
    return inside;
}

bool SphereContains(const Sphere3& b, const Sphere3& a)
{
    double dr = static_cast<double>(b.radius) - a.radius;
    // Squaring loses the sign, so dr >= 0 must be tested too, or a small sphere would seem to
    // contain a larger one.
    return dr >= 0 && dr * dr >= Distance2(D3(a.centre), D3(b.centre));
}

Sphere3 MergeSpheres(const Sphere3& s0, const Sphere3& s1)
{
    D3 d = D3(s1.centre) - D3(s0.centre);
    double length2 = Dot(d, d);
    double dr = static_cast<double>(s1.radius) - s0.radius;
    // The radii differ by at least the distance between the centres, so the larger sphere already
    // holds the other. This also covers equal spheres.
    if (dr * dr >= length2)
        return dr >= 0 ? s1 : s0;
    double length = std::sqrt(length2);
    Sphere3 result;
    D3 centre = D3(s0.centre);
    // The centre moves from s0 towards s1 until both far sides are equally distant. Radius 1 at x
    // = 0 and radius 2 at x = 4 give 4 * 5 / 8 = 2.5 and a radius of 3.5, spanning -1 to 6. Nearly
    // equal centres keep that of s0, which avoids dividing by almost nothing.
    if (length > 1e-6)
        centre = centre + d * ((length + dr) / (2 * length));
    result.centre = VertexBase(static_cast<float>(centre.x), static_cast<float>(centre.y),
                               static_cast<float>(centre.z));
    result.radius = static_cast<float>((length + s0.radius + s1.radius) / 2);
    return result;
}

float SquaredDistance(const VertexBase& point, const LineSegment& segment, float* r)
{
    D3 p(point);
    D3 origin(segment.origin);
    D3 direction(segment.direction);
    double u = NearestOnSegment(p, origin, direction);
    // The parameter outputs are optional here and in the overloads below; null skips them.
    if (r)
        *r = static_cast<float>(u);
    return static_cast<float>(Distance2(p, origin + direction * u));
}

float SquaredDistance(const VertexBase& point, const Triangle3& triangle, float* s, float* t)
{
    D3 p(point);
    D3 p0(triangle.origin);
    D3 e0(triangle.edge0);
    D3 e1(triangle.edge1);
    double u = 0;
    double v = 0;
    NearestOnTriangle(p, p0, e0, e1, u, v);
    if (s)
        *s = static_cast<float>(u);
    if (t)
        *t = static_cast<float>(v);
    return static_cast<float>(Distance2(p, TrianglePoint(p0, e0, e1, u, v)));
}

float SquaredDistance(const LineSegment& segment, const Triangle3& triangle, float* r, float* s, float* t)
{
    D3 origin(segment.origin);
    D3 direction(segment.direction);
    D3 p0(triangle.origin);
    D3 e0(triangle.edge0);
    D3 e1(triangle.edge1);

    double bestR = 0;
    double bestS = 0;
    double bestT = 0;
    // Negative means that no candidate has been found yet; exactly 0 after the crossing test means
    // that the search below is not needed.
    double best = -1;

    // Does the segment pass through the triangle?
    D3 normal = Cross(e0, e1);
    double across = Dot(normal, direction);
    // Zero when the segment runs parallel to the plane or has no length, or when the triangle has
    // no area; the search over ends and edges then finds the answer.
    if (across != 0) {
        double u = Dot(normal, p0 - origin) / across;
        if (u >= 0 && u <= 1) {
            D3 w = origin + direction * u - p0;
            double a00 = Dot(e0, e0);
            double a01 = Dot(e0, e1);
            double a11 = Dot(e1, e1);
            double b0 = Dot(w, e0);
            double b1 = Dot(w, e1);
            double det = a00 * a11 - a01 * a01;
            if (det > 0) {
                // Solves w = v * e0 + q * e1 from its dot products with both edges; the point is
                // in the triangle when v and q are not negative and add up to at most 1.
                double v = (a11 * b0 - a01 * b1) / det;
                double q = (a00 * b1 - a01 * b0) / det;
                if (v >= 0 && q >= 0 && v + q <= 1) {
                    best = 0;
                    bestR = u;
                    bestS = v;
                    bestT = q;
                }
            }
        }
    }

    if (best != 0) {
        // Otherwise the nearest points involve an end of the segment or an
        // edge of the triangle.
        auto consider = [&](double d, double u, double v, double q) {
            // On a tie the earlier candidate keeps its parameters.
            if (best < 0 || d < best) {
                best = d;
                bestR = u;
                bestS = v;
                bestT = q;
            }
        };
        for (int end = 0; end < 2; ++end) {
            // end doubles as the segment parameter: 0 is the origin, 1 the far end.
            D3 p = origin + direction * end;
            double v = 0;
            double q = 0;
            NearestOnTriangle(p, p0, e0, e1, v, q);
            consider(Distance2(p, TrianglePoint(p0, e0, e1, v, q)), end, v, q);
        }
        const D3 starts[3] = {p0, p0, p0 + e0};
        const D3 edges[3] = {e0, e1, e1 - e0};
        for (int i = 0; i < 3; ++i) {
            double u = 0;
            double k = 0;
            NearestOnSegments(origin, direction, starts[i], edges[i], u, k);
            double d = Distance2(origin + direction * u, starts[i] + edges[i] * k);
            // The position k on an edge becomes (k, 0), (0, k) or (1 - k, k) in the triangle's s
            // and t.
            if (i == 0)
                consider(d, u, k, 0);
            else if (i == 1)
                consider(d, u, 0, k);
            else
                consider(d, u, 1 - k, k);
        }
    }

    if (r)
        *r = static_cast<float>(bestR);
    if (s)
        *s = static_cast<float>(bestS);
    if (t)
        *t = static_cast<float>(bestT);
    return static_cast<float>(best);
}

bool SegmentTouchesSphere(const LineSegment& segment, const Sphere3& sphere)
{
    // Comparing squares needs no root, and equality counts as touching.
    return SquaredDistance(sphere.centre, segment) <= sphere.radius * sphere.radius;
}

}
