#pragma once
#include "tools/common/BmpWriter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tovu {
namespace TexGen {

// What the texture tool's pictures are made of: a recipe per texture and
// the shading helpers its pixel functions share.
using Rgb = BmpRgb;

// Colour of pixel (x, y) of a w by h image, y counted from the bottom row.
using PixelFunc = std::function<Rgb(int x, int y, int w, int h)>;

// How to make one texture: its file name, its size and the colour of each
// pixel.
struct TextureRecipe {
    const char* name;
    int width;
    int height;
    PixelFunc pixel;
};

// Writes the texture into the folder (ending in "/"); false after a message.
bool WriteTexture(const std::string& folder, const TextureRecipe& texture);

uint8_t ToByte(double v);
// Deterministic lattice noise in [0, 1], tiling with the given period so the
// texture repeats without seams.
double Hash(int x, int y);
double ValueNoise(double x, double y, int period);

// A pixel in centred coordinates: u, v from -1 to 1 across the image, v
// upwards, and its distance r from the middle.
struct Centred {
    double u, v, r;
};
Centred AtCentre(int x, int y, int w, int h);
// 0 below edge0, 1 above edge1, smooth between.
double SmoothStep(double edge0, double edge1, double x);
// The grey of an alpha value from 0 (black) to 1 (white).
Rgb Grey(double alpha);
// The share of a pixel's 4 by 4 samples that fall inside a shape given in
// the image's centred coordinates (-1 to 1, v upwards).
double Coverage(int x, int y, int w, int h, const std::function<bool(double u, double v)>& inside);
Rgb Mix(Rgb a, Rgb b, double t);

}
}
