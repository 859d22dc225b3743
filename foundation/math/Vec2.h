#pragma once
#include <string>

namespace Tovu {

// A ground-plane vector: x and y hold the world's x and z.
class Vec2 {
public:
    Vec2() = default;
    Vec2(float x, float y) : x(x), y(y) {}

    // Each component within 5e-5.
    bool operator==(const Vec2& other) const;
    bool operator!=(const Vec2& other) const { return !(*this == other); }
    Vec2 operator+(const Vec2& other) const { return Vec2(x + other.x, y + other.y); }
    Vec2 operator-(const Vec2& other) const { return Vec2(x - other.x, y - other.y); }
    Vec2& operator*=(float factor);

    float DotProduct(const Vec2& other) const { return x * other.x + y * other.y; }
    float Length() const;
    // Scales to length 1; a vector of length exactly 0 stays as it is and
    // the result is false.
    bool Normalize();
    // "x, y", two decimals each.
    std::string ToString() const;

    float x = 0;
    float y = 0;
};

// A segment between two ground-plane points.
class Segment2 {
public:
    Segment2() = default;
    Segment2(const Vec2& p0, const Vec2& p1) : p0(p0), p1(p1) {}

    // The same end points, in either order.
    bool operator==(const Segment2& other) const;
    float Length() const { return (p1 - p0).Length(); }
    // True when the segments cross or touch, with the crossing point written
    // to point. Segments that are parallel (or nearly so) never intersect.
    bool Intersects(const Segment2& other, Vec2& point) const;

    Vec2 p0;
    Vec2 p1;
};

}
