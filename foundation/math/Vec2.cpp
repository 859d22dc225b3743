/*
 * Does the plane arithmetic for vectors and segments, comparing within kTolerance rather than
 * exactly; Intersects builds on the vector operators.
 */
#include "foundation/math/Vec2.h"

#include "foundation/core/StringUtils.h"
#include "foundation/math/VertexBase.h"

#include <cmath>

namespace Tovu {

bool Vec2::operator==(const Vec2& other) const
{
    return std::fabs(x - other.x) < kTolerance && std::fabs(y - other.y) < kTolerance;
}

Vec2& Vec2::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    return *this;
}

float Vec2::Length() const
{
    return std::sqrt(x * x + y * y);
}

bool Vec2::Normalize()
{
    float length = Length();
    if (length == 0)
        return false;
    x /= length;
    y /= length;
    return true;
}

std::string Vec2::ToString() const
{
    return ToStringFixed(x, 2) + ", " + ToStringFixed(y, 2);
}

bool Segment2::operator==(const Segment2& other) const
{
    return (p0 == other.p0 && p1 == other.p1) || (p0 == other.p1 && p1 == other.p0);
}

// Solves p0 + t * r = other.p0 + u * s by cross products. For (0, 0)-(4, 0) and (1, -1)-(1, 3) the
// denominator is 16 and t = u = 0.25, giving (1, 0).
bool Segment2::Intersects(const Segment2& other, Vec2& point) const
{
    Vec2 r = p1 - p0;
    Vec2 s = other.p1 - other.p0;
    float denominator = r.x * s.y - r.y * s.x;
    // The denominator also shrinks with the lengths, so a segment of zero length never intersects.
    if (std::fabs(denominator) < kTolerance)
        return false;
    Vec2 w = p0 - other.p0;
    float t = (s.x * w.y - s.y * w.x) / denominator;
    float u = (r.x * w.y - r.y * w.x) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    Vec2 along = r;
    along *= t;
    point = p0 + along;
    return true;
}

}
