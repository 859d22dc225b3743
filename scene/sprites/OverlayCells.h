#pragma once
#include "foundation/render/TovuGL.h"

namespace Tovu {

// The text-cell grid of the 2-D overlay, where sprites and textured quads
// are placed: overlay units per cell, the overlay position of column 0,
// row 0, and the depth the overlay is drawn at. Rows count down the screen.
constexpr float kOverlayCellSize = 0.25f;
constexpr float kOverlayLeftEdge = -3.1f;
constexpr float kOverlayTopEdge = 1.8f;
constexpr float kOverlayDepth = -5.0f;
// What SetOverlayDrawState changes, for the caller's PushAttrib.
constexpr unsigned kOverlayFlags = TovuGL::DepthTest | TovuGL::Lighting | TovuGL::Blend;

inline float OverlayColumnX(float column) { return kOverlayCellSize * column + kOverlayLeftEdge; }
// Where text printed at the row before begins: one row higher than the
// row's own text.
inline float OverlayRowY(float row) { return kOverlayTopEdge - kOverlayCellSize * (row - 1.0f); }

// Where a point of the grid shows in the picture, seen through the
// picture's projection as the overlay is drawn: fractions of the picture's
// width from its left edge and of its height from its top edge (outside 0
// to 1 when off the picture). The point is that of a quad's corner at the
// row and column.
void OverlayCellInPicture(float row, float column, double& fromLeft, double& fromTop);

// No depth test and no lighting; alpha blending on.
void SetOverlayDrawState();

}
