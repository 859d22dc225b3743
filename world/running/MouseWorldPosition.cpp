#include "world/running/MouseWorldPosition.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"

#include <vector>

namespace Tovu {

VertexBase GetMouseWorldPosition()
{
    // The renderer counts the row down from the current viewport's height
    // above the window's bottom edge, the mouse from the window's top: with
    // bars above the picture the two differ by the window's rows over that
    // height.
    int viewport[4] = {0, 0, 0, 0};
    TovuGL::GetViewport(viewport);
    const int windowHeight = Singleton<SingleEngine>::Instance()->GetWindowHeight();
    const int rowsOver = viewport[3] > 0 ? windowHeight - viewport[3] : 0;
    return TovuGL::MouseToWorld(MouseX, MouseY - rowsOver);
}

bool IsOverRoomGround(Level& level, const VertexBase& point)
{
    if (level.GetRoomId() < 0)
        return false;
    // Reaching well below the point: what the click met may stand on the
    // ground a few units up (a pet, fruit, a stack of blocks).
    constexpr float kReach = 10.0f;
    const BoundingSphere around(point.x, point.y, point.z, kReach);
    float height = 0;
    std::vector<const HeightWallSet*> parts;
    if (level.GetRoomHeightParts(parts, around)) {
        for (const HeightWallSet* part : parts) {
            if (part->GetMaxHeight(point.x, point.z, height))
                return true;
        }
        return false;
    }
    HeightWallSet heights;
    level.AddRoomHeights(&heights, &around);
    return heights.GetMaxHeight(point.x, point.z, height);
}

}
