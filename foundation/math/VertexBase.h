#pragma once
#include <iosfwd>
#include <string>

namespace Tovu {

class File;

// Two coordinates closer than this count as equal (vectors, orientations,
// planes, box overlap). Compared in double precision against float
// differences.
constexpr double kTolerance = 5e-5;

// A point or direction in world space (y up). Also the key type of ordered
// maps, through the tolerant operator< below: coordinates within kTolerance
// of each other are treated as equal, so nearby points land on one key.
// That order is not transitive for chains of near-equal points; keys that
// matter are kept at least kTolerance apart by their producers.
class VertexBase {
public:
    VertexBase() = default;
    VertexBase(float x, float y, float z) : x(x), y(y), z(z) {}

    bool operator==(const VertexBase& other) const;
    bool operator!=(const VertexBase& other) const { return !(*this == other); }
    bool operator<(const VertexBase& other) const;

    VertexBase& operator+=(const VertexBase& other);
    VertexBase& operator-=(const VertexBase& other);
    VertexBase& operator*=(float factor);
    VertexBase operator+(const VertexBase& other) const { return VertexBase(*this) += other; }
    VertexBase operator-(const VertexBase& other) const { return VertexBase(*this) -= other; }
    VertexBase operator*(float factor) const { return VertexBase(*this) *= factor; }

    float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const;
    // Scales to length 1. A vector of length exactly 0 is left as it is,
    // with a message on standard output, and the result is false.
    bool Normalize();
    // Brings each coordinate to the nearest multiple of step.
    void Snap(float step);
    // "x|y|z", each coordinate with the given number of decimals.
    std::string ToString(int decimals) const;
    // Reads x, y and z as three floats; reports the first missing one.
    bool Load(File& file);

    float x = 0;
    float y = 0;
    float z = 0;
};

// "(x, y, z)" in the stream's current float format.
std::ostream& operator<<(std::ostream& stream, const VertexBase& v);

float SquaredDistance(const VertexBase& a, const VertexBase& b);
float DotProduct(const VertexBase& a, const VertexBase& b);
void CrossProduct(const VertexBase& a, const VertexBase& b, VertexBase& out);
// Scales v to length 1 in place; a vector of length exactly 0 stays as it is.
VertexBase& NormalizeNonZero(VertexBase& v);
// The unit normal of the triangle p0, p1, p2: (p0 - p1) x (p1 - p2), which
// points to the side from which the vertices run counter-clockwise.
VertexBase& TriangleNormal(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2,
                           VertexBase& out);
void CalcNormal(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2, VertexBase& out);

}
