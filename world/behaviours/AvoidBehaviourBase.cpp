#include "world/behaviours/AvoidBehaviourBase.h"

#include "engine/core/SingleEngine.h"
#include "world/objects/Npc.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/VertexBase.h"

#include <algorithm>

namespace Tovu {

void AvoidBehaviourBase::CheckForWalls()
{
    if (!m_npc)
        return;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // Read once for the whole run, at the first check.
    static const float s_lookHeight = engine->GetConfigFloat("avoid-look-height");

    float hx = 0;
    float hz = 0;
    m_npc->GetHeadingVector(&hx, &hz);
    const VertexBase p = m_npc->GetPosition();
    const float y = p.y + s_lookHeight;
    const float d = m_lookAheadDistance;
    const BoundingSphere start(p.x, y, p.z, m_probeRadius);
    const BoundingSphere end(p.x + d * hx, y, p.z + d * hz, m_probeRadius);

    // One list for every check, keeping its room from check to check, so
    // that a steady walk allocates nothing. It is done with before the
    // hooks run, which may check again.
    static WallPolys s_walls = MakeWallsHitList();
    WallPolys& walls = s_walls;
    walls.clear();
    m_npc->GetHeights()->GetWallsHit(start, end, walls);
    if (walls.empty()) {
        if (m_isAvoiding)
            OnWayClear();
        m_isAvoiding = false;
        return;
    }

    const NearestWallSorter farthestFirst(m_npc->GetPosition());
    std::nth_element(walls.begin(), walls.begin(), walls.end(), farthestFirst);
    m_wall = walls.front();

    m_avoidTime += engine->GetDeltaTime();
    if (m_avoidTime > m_checkInterval) {
        m_avoidTime = 0;
        OnAvoidTimeUp();
    }
    m_isAvoiding = true;
    OnWallAhead();
}

NearestWallSorter::NearestWallSorter(const VertexBase& position) : m_x(position.x), m_y(position.y), m_z(position.z)
{
}

bool NearestWallSorter::operator()(const WallPoly& a, const WallPoly& b) const
{
    const VertexBase position(m_x, m_y, m_z);
    return (a.GetCentroid() - position).Length() > (b.GetCentroid() - position).Length();
}

}
