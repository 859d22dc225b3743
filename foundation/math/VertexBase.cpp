/*
 * Supplies the arithmetic, comparison, normalising and file reading of 3D points. Two notions of
 * sameness live side by side: operator== accepts a plain tolerance per coordinate, while operator<
 * goes through CompareOnToleranceGrid to give ordered containers a consistent order. Normals are
 * built from CrossProduct followed by NormalizeNonZero, which passes a zero vector through
 * silently where Normalize reports it.
 */
#include "foundation/math/VertexBase.h"

#include "foundation/files/File.h"
#include "foundation/core/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace Tovu {

bool VertexBase::operator==(const VertexBase& other) const
{
    return std::fabs(x - other.x) < kTolerance && std::fabs(y - other.y) < kTolerance &&
           std::fabs(z - other.z) < kTolerance;
}

int CompareOnToleranceGrid(float a, float b)
{
    // Division by a positive constant and rounding both keep the order of
    // their arguments, so the cells are ordered as the values are.
    const double cellA = std::round(double(a) / kTolerance);
    // Values are judged by cell, not by distance: 0.00003 and 0.00007 both round to cell 1 and
    // tie, while 0.00002 falls in cell 0 and sorts before 0.00004 in cell 1.
    const double cellB = std::round(double(b) / kTolerance);
    const bool isNanA = std::isnan(cellA);
    const bool isNanB = std::isnan(cellB);
    // NaN compares false with everything and would otherwise tie with each number, breaking the
    // order. Here a lone NaN in a gives 1, in b -1, and two give 0.
    if (isNanA || isNanB)
        return int(isNanA) - int(isNanB);
    return cellA < cellB ? -1 : (cellB < cellA ? 1 : 0);
}

bool VertexBase::operator<(const VertexBase& other) const
{
    // A later axis is consulted only when the earlier ones share a cell.
    if (const int byX = CompareOnToleranceGrid(x, other.x))
        return byX < 0;
    if (const int byY = CompareOnToleranceGrid(y, other.y))
        return byY < 0;
    return CompareOnToleranceGrid(z, other.z) < 0;
}

VertexBase& VertexBase::operator+=(const VertexBase& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

VertexBase& VertexBase::operator-=(const VertexBase& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

VertexBase& VertexBase::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

float VertexBase::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

bool VertexBase::Normalize()
{
    float length = Length();
    if (length == 0) {
        std::fputs("Normalize: can't normalize zero length vector!\n", stdout);
        return false;
    }
    x /= length;
    y /= length;
    z /= length;
    return true;
}

void VertexBase::Snap(float step)
{
    x = RoundToMultiple(x, step);
    y = RoundToMultiple(y, step);
    z = RoundToMultiple(z, step);
}

std::string VertexBase::ToString(int decimals) const
{
    return ToStringFixed(x, decimals) + "|" + ToStringFixed(y, decimals) + "|" + ToStringFixed(z, decimals);
}

bool VertexBase::Load(File& file)
{
    // Coordinates are stored as they are read, so a missing z leaves x and y already replaced.
    if (!file.GetFloat(x)) {
        file.ReportError("Expected vertex X.");
        return false;
    }
    if (!file.GetFloat(y)) {
        file.ReportError("Expected vertex Y.");
        return false;
    }
    if (!file.GetFloat(z)) {
        file.ReportError("Expected vertex Z.");
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& stream, const VertexBase& v)
{
    return stream << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

float SquaredDistance(const VertexBase& a, const VertexBase& b)
{
    return (a - b).SquaredLength();
}

float DotProduct(const VertexBase& a, const VertexBase& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void CrossProduct(const VertexBase& a, const VertexBase& b, VertexBase& out)
{
    // The new vector is complete before the assignment, so out may be a or b.
    out = VertexBase(a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y);
}

VertexBase& NormalizeNonZero(VertexBase& v)
{
    float length = v.Length();
    if (length != 0) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

VertexBase& TriangleNormal(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2,
                           VertexBase& out)
{
    // For (0, 0, 0), (0, 0, 1), (1, 0, 0) the edges are (0, 0, -1) and (-1, 0, 1), giving (0, 1,
    // 0). If the cross product is exactly zero, as for coinciding points, out becomes the zero
    // vector.
    VertexBase normal;
    CrossProduct(p0 - p1, p1 - p2, normal);
    out = NormalizeNonZero(normal);
    return out;
}

void CalcNormal(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2, VertexBase& out)
{
    TriangleNormal(p0, p1, p2, out);
}

}
