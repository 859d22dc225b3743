#include "scene/sprites/OverlayCells.h"

namespace Tovu {

void SetOverlayDrawState()
{
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::SetAlphaBlend();
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
}

}
