#pragma once

namespace Tovu {

// The game's picture keeps one shape whatever the window's: 3 wide by 2
// high, seen through a 45-degree perspective. In a window of another shape
// it stands centred, as large as fits, with black bars beside it or above
// and below it; the 3-D view, the overlay and the mouse all go through it.
constexpr float kPictureAspect = 1.5f;
constexpr float kPictureFovDegrees = 45.0f;

// A rectangle of window pixels as the renderer's viewport takes it: x from
// the left edge, y from the bottom edge.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The rows of the window above the picture, pixel y counting down from
    // the window's top as the mouse does.
    int TopIn(int windowHeight) const { return windowHeight - y - height; }
};

// The 3:2 picture centred in a window of the size, its sides rounded to
// whole pixels; the window itself when it is 3:2. An empty window gives an
// empty picture.
PictureRect FitPicture(int windowWidth, int windowHeight);

}
