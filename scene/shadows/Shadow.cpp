#include "scene/shadows/Shadow.h"

namespace Tovu {

Shadow::~Shadow() = default;

void Shadow::Draw(float x, float y, float z, float size, const HeightWallSet& ground)
{
    // Written as "not equal" so that a NaN always counts as a change.
    const bool moved = !(x == m_cachedX) || !(y == m_cachedY) || !(z == m_cachedZ) || !(size == m_cachedSize);
    if (m_mustRecalculate || moved) {
        m_cachedX = x;
        m_cachedY = y;
        m_cachedZ = z;
        m_cachedSize = size;
        m_mustRecalculate = false;
        Recalculate(x, y, z, size, ground);
    }
    DrawPolygons(x, y, z, size, ground);
}

void Shadow::Reset()
{
    m_cachedX = 1000;
    m_cachedY = 0;
    m_cachedZ = 0;
    m_cachedSize = -1;
}

}
