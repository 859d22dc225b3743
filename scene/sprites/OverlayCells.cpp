/*
 * Converts overlay cells to fractions of the picture and sets the draw state that sprites and
 * quads share.
 */
#include "scene/sprites/OverlayCells.h"

#include "engine/core/PictureFit.h"

#include <cmath>

namespace Tovu {

void OverlayCellInPicture(float row, float column, double& fromLeft, double& fromTop)
{
    const double kPi = 3.14159265358979323846;
    // Degrees times pi / 360 is half the angle in radians, which makes this half the picture's
    // height at the overlay's depth. Column 12.4 lies at x = 0 and so comes out at fromLeft 0.5.
    const double halfHeight = -double(kOverlayDepth) * std::tan(kPictureFovDegrees * kPi / 360.0);
    const double halfWidth = halfHeight * kPictureAspect;
    fromLeft = 0.5 + 0.5 * OverlayColumnX(column) / halfWidth;
    fromTop = 0.5 - 0.5 * OverlayRowY(row) / halfHeight;
}

void SetOverlayDrawState()
{
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::SetAlphaBlend();
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
}

}
