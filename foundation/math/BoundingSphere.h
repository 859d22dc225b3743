#pragma once
#include "foundation/math/VertexBase.h"

#include <cmath>

namespace Tovu {

class File;
class LineSegment;

// A centre and a radius around a solid or object. A radius of exactly 0
// means no volume at all: such a sphere is never culled and never
// intersects another sphere, and merging it into another changes nothing.
class BoundingSphere {
public:
    BoundingSphere() = default;
    BoundingSphere(float x, float y, float z, float radius) : m_centre(x, y, z), m_radius(radius) {}

    const VertexBase& GetCentre() const { return m_centre; }
    void SetCentre(const VertexBase& centre) { m_centre = centre; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    // Overlap by more than touching; a sphere of radius below 5e-5 on either
    // side intersects nothing.
    // Inline: crowds test it for every pair of neighbours every frame.
    bool Intersects(const BoundingSphere& other) const
    {
        if (std::fabs(m_radius) < kTolerance || std::fabs(other.m_radius) < kTolerance)
            return false;
        const float reach = m_radius + other.m_radius;
        const float dx = m_centre.x - other.m_centre.x;
        const float dy = m_centre.y - other.m_centre.y;
        const float dz = m_centre.z - other.m_centre.z;
        return reach * reach > dx * dx + dy * dy + dz * dz;
    }
    // Centres within 5e-5 per axis and radii exactly equal.
    bool operator==(const BoundingSphere& other) const;
    bool operator!=(const BoundingSphere& other) const { return !(*this == other); }
    // The smallest sphere around both.
    BoundingSphere operator+(const BoundingSphere& other) const;
    BoundingSphere& operator+=(const BoundingSphere& other);

    // The segment comes within the radius of the centre (touching counts).
    bool IntersectsSegment(const LineSegment& segment) const;
    bool IntersectsSegment(const VertexBase& p0, const VertexBase& p1) const;

    // Spheres are not drawn; solids call this after drawing themselves.
    void Draw() const {}

    // x, y, z and the radius as floats; the sphere changes only when all
    // four were read.
    bool Load(File& file);
    // "// Sphere x, y, z, r" and the four values; false when a write failed.
    bool Save(File& file) const;

private:
    VertexBase m_centre;
    float m_radius = 0;
};

}
