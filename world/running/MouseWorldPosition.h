#pragma once
#include "foundation/math/VertexBase.h"

namespace Tovu {

class Level;

// The point of the scene under the mouse position the engine last recorded,
// worked out by the renderer from the current matrices and depth buffer.
// Meaningful right after the parts of the scene that should be hit have
// been drawn: what is drawn later is not seen, what was cleared is the far
// plane.
VertexBase GetMouseWorldPosition();

// Whether a floor of the level's current room lies under or over the
// point's (x, z): a point that meets no ground of the room (the sky beyond
// its edge, whose cleared depth unprojects to the far plane hundreds of
// units away) is not a place to walk to. False without a current room.
bool IsOverRoomGround(Level& level, const VertexBase& point);

}
