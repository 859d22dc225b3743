#pragma once
#include "foundation/math/VertexBase.h"

#include <string>

namespace Tovu {

class File;
class Matrix;

// The placement of a thing in the world: a position and rotations about the
// x, y and z axes in degrees. The angle setters keep each angle strictly
// between -360 and 360 with the sign it was given; sums, differences and
// loaded values are stored unreduced.
class Orientation {
public:
    Orientation() = default;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetXRot() const { return m_xRot; }
    float GetYRot() const { return m_yRot; }
    float GetZRot() const { return m_zRot; }
    VertexBase GetVertex() const { return VertexBase(m_x, m_y, m_z); }
    void SetVertex(const VertexBase& v);

    void SetXRot(float degrees);
    void SetYRot(float degrees);
    void SetZRot(float degrees);

    // Places the orientation on the renderer's current matrix: translate,
    // then turn about x, y and z.
    void Draw() const;
    // The reverse order, with the y angle negated: turn about x, -y and z,
    // then translate.
    void DrawReversed() const;
    // Replaces m by Rz x Ry x Rx x T x m: a point is turned about z, then y,
    // then x, then moved by the position, then carried through the old m.
    // The same transform as placing the orientation on the renderer's matrix.
    void TransformMatrix(Matrix& m) const;

    Orientation& operator+=(const Orientation& other);
    Orientation& operator-=(const Orientation& other);
    Orientation operator+(const Orientation& other) const { return Orientation(*this) += other; }
    Orientation operator-(const Orientation& other) const { return Orientation(*this) -= other; }
    // Every field within 5e-5.
    bool operator==(const Orientation& other) const;
    bool operator!=(const Orientation& other) const { return !(*this == other); }
    // Exact lexicographic order over x, y, z, xRot, yRot, zRot.
    bool operator<(const Orientation& other) const;

    // Field by field from this (t = 0) to other (t = 1), t not clamped; the
    // angles go the plain way (350 to 10 passes 180) and are reduced.
    Orientation Interpolate(const Orientation& other, float t) const;

    // Brings the position to multiples of positionStep and each angle to
    // multiples of angleStep; the angles are not reduced afterwards.
    void Snap(float positionStep, float angleStep);
    // The six fields in order, "%f" each, joined by "|".
    std::string ToString() const;
    // Six floats: x, y, z, xRot, yRot, zRot, stored as read (not reduced).
    // Stops at the first missing value, keeping those read before it.
    bool Load(File& file);
    bool Save(File& file) const;

private:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
    float m_xRot = 0;
    float m_yRot = 0;
    float m_zRot = 0;
};

}
