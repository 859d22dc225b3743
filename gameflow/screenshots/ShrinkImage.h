#pragma once

#include <vector>

namespace Tovu {

// An 8-bit RGB picture: height rows of exactly width * 3 bytes (red, green,
// blue), bottom row first, as TovuGL::GetScreenshot reads a frame and
// SavePng writes one.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The picture shrunk by a whole factor (1 or more; a smaller one counts as
// 1): each output pixel is the average of a factor by factor block of input
// pixels, channel by channel, the fraction dropped. The output is width /
// factor by height / factor pixels; input columns and rows beyond a whole
// block (at the right and top edges) are dropped. Rows stay bottom-up.
RgbImage ShrinkImage(const RgbImage& image, int factor);

}
