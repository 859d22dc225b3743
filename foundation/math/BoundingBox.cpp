/*
 * Widens, overlaps, moves, turns and orders axis-aligned boxes kept as six floats. Sphere tests go
 * through SetFromSphere, which makes the sphere's enclosing cube, so one overlap test serves both
 * shapes. RotateY empties the x and z ranges and fills them again through Extend.
 */
#include "foundation/math/BoundingBox.h"

#include "foundation/math/Angle.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/core/StringUtils.h"
#include "foundation/math/VertexBase.h"

#include <cmath>

namespace Tovu {

void BoundingBox::Extend(float x, float y, float z)
{
    // The two tests are not joined by an else: the first point added to an empty box, say x = 5,
    // must replace both 1000 and -1000.
    if (x < m_xMin)
        m_xMin = x;
    if (x > m_xMax)
        m_xMax = x;
    if (y < m_yMin)
        m_yMin = y;
    if (y > m_yMax)
        m_yMax = y;
    if (z < m_zMin)
        m_zMin = z;
    if (z > m_zMax)
        m_zMax = z;
}

bool BoundingBox::Intersects(const BoundingBox& other) const
{
    return m_xMax > other.m_xMin + kTolerance && other.m_xMax > m_xMin + kTolerance &&
           m_yMax > other.m_yMin + kTolerance && other.m_yMax > m_yMin + kTolerance &&
           m_zMax > other.m_zMin + kTolerance && other.m_zMax > m_zMin + kTolerance;
}

// The cube reaches further than the sphere at its corners: a sphere of radius 1 at the origin
// meets a box starting at (0.9, 0.9, 0.9), though that corner is about 1.56 away.
bool BoundingBox::IntersectsSphere(const BoundingSphere& sphere) const
{
    BoundingBox box;
    box.SetFromSphere(sphere);
    return Intersects(box);
}

void BoundingBox::SetFromSphere(const BoundingSphere& sphere)
{
    const VertexBase& c = sphere.GetCentre();
    float r = sphere.GetRadius();
    *this = BoundingBox(c.x - r, c.x + r, c.y - r, c.y + r, c.z - r, c.z + r);
}

BoundingSphere BoundingBox::GetBoundingSphere() const
{
    VertexBase centre((m_xMin + m_xMax) * 0.5f, (m_yMin + m_yMax) * 0.5f, (m_zMin + m_zMax) * 0.5f);
    // Half the diagonal: a box from 0 to 2 on each axis gives a radius of about 1.73.
    float radius = (centre - VertexBase(m_xMin, m_yMin, m_zMin)).Length();
    return BoundingSphere(centre.x, centre.y, centre.z, radius);
}

void BoundingBox::Translate(float dx, float dy, float dz)
{
    m_xMin += dx;
    m_xMax += dx;
    m_yMin += dy;
    m_yMax += dy;
    m_zMin += dz;
    m_zMax += dz;
}

// Repeated turns grow the box, since each starts from the previous enclosing box: a footprint 2
// wide becomes about 2.83 after 45 degrees and 4 after another 45.
void BoundingBox::RotateY(float degrees)
{
    Matrix m;
    m.RotateY(DegToRad(degrees));
    // Copied before the ranges are reset below.
    const VertexBase corners[4] = {VertexBase(m_xMin, 0, m_zMin), VertexBase(m_xMax, 0, m_zMin),
                                   VertexBase(m_xMax, 0, m_zMax), VertexBase(m_xMin, 0, m_zMax)};
    m_xMin = m_zMin = 1000;
    m_xMax = m_zMax = -1000;
    for (const VertexBase& corner : corners) {
        VertexBase turned = TransformVertex(corner, m);
        // Passing m_yMin as the height leaves an ordered y range as it was.
        Extend(turned.x, m_yMin, turned.z);
    }
}

bool BoundingBox::operator<(const BoundingBox& other) const
{
    if (m_xMin != other.m_xMin)
        return m_xMin < other.m_xMin;
    if (m_yMin != other.m_yMin)
        return m_yMin < other.m_yMin;
    return m_zMin < other.m_zMin;
}


std::string BoundingBox::ToString() const
{
    return "xmin: " + ToStringFloat(m_xMin) + "xmax: " + ToStringFloat(m_xMax) + "ymin: " + ToStringFloat(m_yMin) +
           "ymax: " + ToStringFloat(m_yMax) + "zmin: " + ToStringFloat(m_zMin) + "zmax: " + ToStringFloat(m_zMax);
}
}
