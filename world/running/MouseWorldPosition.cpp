#include "world/running/MouseWorldPosition.h"

#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

VertexBase GetMouseWorldPosition()
{
    return TovuGL::MouseToWorld(MouseX, MouseY);
}

}
