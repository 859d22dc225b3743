/*
 * Answers height and overlap queries for a floor triangle; Setup must run first, since it fills
 * the outline and extent that the containment and overlap tests read.
 */
#include "foundation/math/HeightPoly.h"

#include "foundation/math/Geometry.h"

namespace Tovu {

void HeightPoly::Setup()
{
    // Starting from zero lets Setup run again without writing past the three outline slots.
    m_outlineCount = 0;
    for (int i = 0; i < 3; ++i) {
        float x = m_p[i].x;
        float z = m_p[i].z;
        m_outline[m_outlineCount++] = Vec2(x, z);
        if (i == 0) {
            m_xMin = m_xMax = x;
            m_zMin = m_zMax = z;
            continue;
        }
        if (x < m_xMin)
            m_xMin = x;
        if (x > m_xMax)
            m_xMax = x;
        if (z < m_zMin)
            m_zMin = z;
        if (z > m_zMax)
            m_zMax = z;
    }
}

float HeightPoly::GetY(float x, float z) const
{
    // Solves m_a * x + m_b * y + m_c * z + m_d = 0 for y, so m_b must not be zero.
    return -(m_a * x + m_c * z + m_d) / m_b;
}

bool HeightPoly::IsInOutline(float x, float z) const
{
    return PointInPolygon(m_outlineCount, m_outline, Vec2(x, z));
}

bool HeightPoly::OverlapsXZ(float xMin, float xMax, float zMin, float zMax) const
{
    // Extents that merely touch, such as 0 to 1 and 1 to 2, do not overlap.
    return m_xMax > xMin + kTolerance && xMax > m_xMin + kTolerance && m_zMax > zMin + kTolerance &&
           zMax > m_zMin + kTolerance;
}

bool HeightPoly::OverlapsXZ(const HeightPoly& other) const
{
    return OverlapsXZ(other.m_xMin, other.m_xMax, other.m_zMin, other.m_zMax);
}


void DrawHeightPolys(const HeightPolys& floors)
{
    for (const HeightPoly& floor : floors)
        floor.Draw();
}
}
