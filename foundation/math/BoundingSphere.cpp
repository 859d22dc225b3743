/*
 * Compares, merges, tests and stores bounding spheres. Merging and segment tests pass the centre
 * and radius as a Sphere3 to the shared geometry functions, while Load and Save keep one order of
 * values in the file.
 */
#include "foundation/math/BoundingSphere.h"

#include "foundation/files/File.h"
#include "foundation/math/Geometry.h"

#include <cmath>

namespace Tovu {

bool BoundingSphere::operator==(const BoundingSphere& other) const
{
    return m_centre == other.m_centre && m_radius == other.m_radius;
}

BoundingSphere BoundingSphere::operator+(const BoundingSphere& other) const
{
    return BoundingSphere(*this) += other;
}

BoundingSphere& BoundingSphere::operator+=(const BoundingSphere& other)
{
    // Only the right-hand side is checked: a left-hand sphere of radius 0 enters the merge as a
    // point at its centre.
    if (other.m_radius == 0)
        return *this;
    Sphere3 merged = MergeSpheres({m_centre, m_radius}, {other.m_centre, other.m_radius});
    m_centre = merged.centre;
    m_radius = merged.radius;
    return *this;
}

bool BoundingSphere::IntersectsSegment(const LineSegment& segment) const
{
    return SegmentTouchesSphere(segment, {m_centre, m_radius});
}

bool BoundingSphere::IntersectsSegment(const VertexBase& p0, const VertexBase& p1) const
{
    // A LineSegment is an origin and a direction, so the second argument is the difference, not
    // the end point.
    return IntersectsSegment(LineSegment(p0, p1 - p0));
}


bool BoundingSphere::Load(File& file)
{
    VertexBase centre;
    if (!file.GetFloat(centre.x) || !file.GetFloat(centre.y) || !file.GetFloat(centre.z)) {
        file.ReportError("Failed to load bounding sphere centre");
        return false;
    }
    float radius = 0;
    if (!file.GetFloat(radius)) {
        file.ReportError("Failed to load bounding sphere radius");
        return false;
    }
    m_centre = centre;
    m_radius = radius;
    return true;
}

bool BoundingSphere::Save(File& file) const
{
    // The chain stops at the first failed write, so no later value is written after a gap.
    return file.WriteComment("// Sphere x, y, z, r") && file.WriteFloat(m_centre.x) && file.WriteFloat(m_centre.y) &&
           file.WriteFloat(m_centre.z) && file.WriteFloat(m_radius);
}
}
