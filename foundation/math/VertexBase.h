#pragma once
#include <iosfwd>
#include <string>

namespace Tovu {

class File;

// Two coordinates closer than this count as equal (vectors, orientations,
// planes, box overlap). Compared in double precision against float
// differences.
constexpr double kTolerance = 5e-5;

// Orders two coordinates by the nearest multiple of kTolerance each lies on:
// -1, 0 or 1. Coordinates of one grid cell (result 0) are within kTolerance
// of each other. NaN sorts after every number. Unlike a comparison within
// kTolerance this is a strict weak order, so ordered containers and sorting
// can use it: with a tolerance test alone, a ~ b and b ~ c would not stop
// a < c.
int CompareOnToleranceGrid(float a, float b);

// A point or direction in world space (y up). Also the key type of ordered
// maps (merging the normals of shared positions, nodes of a visibility
// graph): operator< compares x, then y, then z on the tolerance grid, so a
// point and its copy off by float rounding land on one key. Equality keeps
// the plain tolerance: points on one key are equal, while equal points that
// straddle a grid line (0 and 4e-5) are ordered.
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
