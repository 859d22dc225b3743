#include "world/running/MouseWorldPosition.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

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

}
