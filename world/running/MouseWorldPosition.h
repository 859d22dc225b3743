#pragma once
#include "foundation/math/VertexBase.h"

namespace Tovu {

// The point of the scene under the mouse position the engine last recorded,
// worked out by the renderer from the current matrices and depth buffer.
// Meaningful right after the parts of the scene that should be hit have
// been drawn: what is drawn later is not seen, what was cleared is the far
// plane.
VertexBase GetMouseWorldPosition();

}
