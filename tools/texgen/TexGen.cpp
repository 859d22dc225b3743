// Writes the demo data's procedural textures: uncompressed 24-bit BMPs with
// power-of-two sides, each made from a recipe in the tables below, and the
// character skins in the atlas layout the character tool maps its meshes
// onto.
//
// Usage: tovu-texgen OUTPUT_FOLDER
#include "tools/chargen/SkinAtlas.h"
#include "tools/common/BmpWriter.h"
#include "tools/texgen/LoadingTextures.h"
#include "tools/texgen/LogoTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rgb = Tovu::BmpRgb;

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

bool WriteTexture(const std::string& folder, const TextureRecipe& texture)
{
    return Tovu::WriteBmp("tovu-texgen", folder + texture.name, texture.width, texture.height,
                          [&texture](int x, int y) { return texture.pixel(x, y, texture.width, texture.height); });
}

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v));
}

// Deterministic lattice noise in [0, 1], tiling with the given period so the
// texture repeats without seams.
double Hash(int x, int y)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double ValueNoise(double x, double y, int period)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    auto at = [period](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Rgb Checker(int x, int y, int, int)
{
    const bool light = ((x / 8) + (y / 8)) % 2 == 0;
    return light ? Rgb{230, 230, 230} : Rgb{40, 40, 40};
}

Rgb Grass(int x, int y, int w, int)
{
    // Octaves of tiling noise: broad patches and fine blades.
    double n = 0;
    double amplitude = 0.5;
    for (int octave = 0, cells = 4; octave < 4; ++octave, cells *= 2, amplitude *= 0.5)
        n += amplitude * ValueNoise(double(x) * cells / w, double(y) * cells / w, cells);
    n /= 0.9375;
    return Rgb{ToByte(40 + 50 * n), ToByte(95 + 110 * n), ToByte(25 + 30 * n)};
}

Rgb Gradient(int, int y, int, int h)
{
    // Sky-like: deep blue at the top, pale near the bottom row.
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    return Rgb{ToByte(200 - 150 * t), ToByte(225 - 120 * t), ToByte(255 - 40 * t)};
}

Rgb White(int, int, int, int)
{
    return Rgb{255, 255, 255};
}

Rgb Black(int, int, int, int)
{
    return Rgb{0, 0, 0};
}


// A soft disc: white (opaque) in the middle fading to black (transparent)
// at the edge, as an alpha image whose brightness is the alpha.
Rgb SoftDisc(int x, int y, int w, int h)
{
    const double dx = (x + 0.5) / w * 2 - 1;
    const double dy = (y + 0.5) / h * 2 - 1;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double a = r >= 1 ? 0 : r <= 0.5 ? 1 : 0.5 + 0.5 * std::cos((r - 0.5) / 0.5 * 3.14159265358979);
    const uint8_t v = ToByte(255 * a);
    return Rgb{v, v, v};
}

// The colour of the shadow blot: near black in the middle, a dark grey at
// the rim and beyond. The texture is drawn multiplied by a white colour and
// blended by the alpha of "shadow_a.bmp" (SoftDisc), which gives the round,
// soft outline; the colour stays dark everywhere, so that filtering at the
// rim never mixes in a light fringe.
Rgb ShadowBlot(int x, int y, int w, int h)
{
    const double dx = (x + 0.5) / w * 2 - 1;
    const double dy = (y + 0.5) / h * 2 - 1;
    const double r = std::min(1.0, std::sqrt(dx * dx + dy * dy));
    const uint8_t v = ToByte(16 + 40 * r * r);
    return Rgb{v, v, v};
}

// Octaves of tiling noise, in [0, 1]: broad patches over fine detail. cells
// is the coarsest lattice across the width.
double Fractal(int x, int y, int w, int cells, int octaves)
{
    double n = 0;
    double amplitude = 0.5;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave, cells *= 2, amplitude *= 0.5) {
        n += amplitude * ValueNoise(double(x) * cells / w, double(y) * cells / w, cells);
        total += amplitude;
    }
    return n / total;
}

Rgb Shade(Rgb c, double f)
{
    return Rgb{ToByte(c.r * f), ToByte(c.g * f), ToByte(c.b * f)};
}

Rgb Path(int x, int y, int w, int)
{
    // Packed sand with scattered darker pebbles.
    const double n = Fractal(x, y, w, 8, 4);
    const Rgb sand = Shade(Rgb{196, 170, 124}, 0.85 + 0.3 * n);
    return Hash(x + 101, y + 7) > 0.93 ? Shade(sand, 0.7) : sand;
}

Rgb Wall(int x, int y, int w, int)
{
    // Bricks 32 by 16 pixels, every other row shifted by half a brick, in
    // light mortar; each brick has its own shade.
    const int row = y / 16;
    const int shifted = x + (row % 2) * 16;
    const int column = (shifted / 32) % (w / 32);
    if (y % 16 < 2 || shifted % 32 < 2)
        return Rgb{176, 170, 158};
    const double brick = 0.8 + 0.35 * Hash(column, row);
    return Shade(Rgb{150, 96, 72}, brick * (0.9 + 0.2 * Fractal(x, y, w, 16, 2)));
}

Rgb Bark(int x, int y, int w, int h)
{
    // Streaks along the trunk: noise stretched along y.
    const double n =
        ValueNoise(double(x) * 16 / w, double(y) * 2 / h, 16) * 0.7 + Fractal(x, y, w, 8, 3) * 0.3;
    return Shade(Rgb{112, 78, 50}, 0.6 + 0.6 * n);
}

Rgb Foliage(int x, int y, int w, int)
{
    // Pale and grey, so that the colour attributes of the tree's leaves
    // decide their colour; dark gaps between clumps.
    const double n = Fractal(x, y, w, 4, 4);
    const double v = n < 0.35 ? 0.55 : 0.8 + 0.2 * n;
    return Shade(Rgb{245, 250, 240}, v);
}

Rgb Fruit(int x, int y, int w, int h)
{
    // Four fruit colours side by side above a strip of stalk green.
    const double n = 0.85 + 0.25 * Fractal(x, y, w, 8, 2);
    if (y < h / 4)
        return Shade(Rgb{70, 140, 45}, n);
    const Rgb colours[4] = {{205, 32, 28}, {240, 212, 48}, {246, 140, 24}, {118, 40, 140}};
    return Shade(colours[(x * 4 / w) % 4], n);
}

Rgb SkyDay(int x, int y, int w, int h)
{
    // Pale at the horizon (bottom row), deep blue overhead, with faint
    // clouds in the middle band.
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    const Rgb sky{ToByte(205 - 150 * t), ToByte(228 - 110 * t), ToByte(255 - 35 * t)};
    const double cloud = std::max(0.0, Fractal(x, y, w, 4, 4) - 0.55) * 2 * std::sin(t * 3.14159265358979);
    return Rgb{ToByte(sky.r + (255 - sky.r) * cloud), ToByte(sky.g + (255 - sky.g) * cloud),
               ToByte(sky.b + (255 - sky.b) * cloud)};
}

Rgb SkyTop(int x, int y, int w, int)
{
    // The sky straight overhead: an even blue with soft clouds, tiling on
    // both axes. It is also its own alpha image, so the clouds are the
    // opaque part.
    const double cloud = std::max(0.0, Fractal(x, y, w, 4, 5) - 0.45) / 0.55;
    const Rgb sky{70, 128, 215};
    return Rgb{ToByte(sky.r + (250 - sky.r) * cloud), ToByte(sky.g + (250 - sky.g) * cloud),
               ToByte(sky.b + (252 - sky.b) * cloud)};
}

Rgb SkyNight(int x, int y, int, int h)
{
    // Dark blue, a little lighter at the horizon, with scattered stars.
    // The lowest rows stay clear: the sky box's floor stretches them into
    // streaks.
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    const double star = y < h / 16 ? 0 : Hash(x * 7 + 3, y * 13 + 5);
    if (star > 0.992)
        return Rgb{255, 250, 225};
    if (star > 0.985)
        return Rgb{150, 155, 175};
    return Rgb{ToByte(26 - 16 * t), ToByte(34 - 20 * t), ToByte(78 - 36 * t)};
}

Rgb Stone(int x, int y, int w, int)
{
    // Grey granite with dark and light specks.
    const double n = Fractal(x, y, w, 8, 4);
    const double speck = Hash(x + 17, y + 29);
    const double v = speck > 0.95 ? 0.55 : speck < 0.04 ? 1.2 : 0.8 + 0.35 * n;
    return Shade(Rgb{150, 150, 156}, v);
}

// The organ's on-screen keys, drawn tall (the picture's top is the key's
// back end): an ivory key with a grey rim, so that neighbours stand apart,
// and an ebony key with a paler rim and a sheen at its front.
Rgb WhiteKey(int x, int y, int w, int h)
{
    if (x < 2 || x >= w - 2 || y >= h - 3)
        return Rgb{120, 118, 112};
    return Shade(Rgb{250, 247, 236}, 1.0 - 0.08 * double(y) / h);
}

Rgb BlackKey(int x, int y, int w, int h)
{
    if (x < 2 || x >= w - 2 || y >= h - 3)
        return Rgb{90, 90, 96};
    return y > h * 3 / 4 ? Rgb{48, 46, 52} : Rgb{18, 17, 20};
}

Rgb Camera(int x, int y, int w, int)
{
    // Left half brushed metal, right half dark glass with a highlight.
    if (x < w / 2)
        return Shade(Rgb{160, 162, 172}, 0.85 + 0.2 * ValueNoise(double(x) * 32 / w, double(y) * 2 / w, 32));
    const int gx = x - w / 2;
    return (gx - y) * (gx - y) < 16 && y > w * 5 / 8 ? Rgb{200, 210, 230} : Rgb{22, 24, 34};
}

Rgb Wood(int x, int y, int w, int)
{
    // Boards 16 pixels wide with a grain along x and dark joints; each board
    // its own shade.
    const int board = y / 16;
    if (y % 16 == 0)
        return Rgb{70, 44, 24};
    const double grain =
        0.5 + 0.5 * std::sin(y * 1.7 + ValueNoise(double(x) * 4 / w, double(y) * 8 / w, 4) * 9);
    return Shade(Rgb{168, 112, 62}, (0.8 + 0.3 * Hash(board, 3)) * (0.85 + 0.2 * grain));
}

Rgb Stripes(int x, int y, int, int)
{
    // Black and white stripes at 45 degrees, 16 pixels a pair: the landing
    // marker of a carried block, repeating without a seam.
    return (x + y) % 16 < 8 ? Rgb{20, 20, 20} : Rgb{245, 245, 245};
}

Rgb RoofTiles(int x, int y, int w, int)
{
    // Rows of red clay tiles, each row shifted by half a tile, darker at
    // the lower edge of each tile.
    const int row = y / 16;
    const int column = (x + (row % 2) * 8) / 16;
    const double edge = (y % 16) < 3 ? 0.65 : 1.0;
    const double joint = ((x + (row % 2) * 8) % 16) == 0 ? 0.7 : 1.0;
    const double n = 0.85 + 0.25 * Hash(column, row) + 0.1 * ValueNoise(double(x) * 8 / w, double(y) * 8 / w, 8);
    return Shade(Rgb{176, 74, 48}, n * edge * joint);
}

Rgb Wallpaper(int x, int, int, int)
{
    // Cream and soft green stripes, 8 pixels each.
    return (x / 8) % 2 == 0 ? Rgb{236, 222, 184} : Rgb{172, 202, 160};
}

Rgb ShopBoards(int x, int y, int w, int)
{
    // Weatherboards painted sage green, 16 pixels high, each with a shadow
    // line under its lower edge and a little wear in the paint. Green, not
    // the keeper's khaki nor the sky's blue, so that the shop never reads as
    // either in a picture of the zoo.
    if (y % 16 < 2)
        return Rgb{88, 108, 76};
    const double wear = 0.9 + 0.15 * ValueNoise(double(x) * 8 / w, double(y) * 16 / w, 8);
    return Shade(Rgb{168, 200, 146}, wear * (0.92 + 0.1 * Hash(y / 16, 5)));
}

Rgb Awning(int x, int, int, int)
{
    // Red and cream stripes, 16 pixels each, running down the awning.
    return (x / 16) % 2 == 0 ? Rgb{200, 40, 44} : Rgb{246, 236, 214};
}

Rgb Flower(int x, int y, int w, int h)
{
    // Stalk green, petal pink (lighter towards the top) and the yellow
    // heart, side by side.
    if (x < w / 4)
        return Rgb{56, 132, 44};
    if (x >= w * 3 / 4)
        return Rgb{250, 212, 52};
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    return Rgb{ToByte(232 + 20 * t), ToByte(108 + 90 * t), ToByte(170 + 60 * t)};
}

Rgb Arrow(int x, int y, int, int)
{
    // Orange with yellow diagonal bands.
    return ((x + y) / 4) % 2 == 0 ? Rgb{255, 128, 0} : Rgb{255, 220, 40};
}

// The billboards' sprites. Each is a colour image and an alpha image of the
// same size: the colour runs on smoothly to the border, so that filtering
// never mixes a dark fringe into the edge, and the alpha image alone gives
// the shape, black (transparent) at the border. Coordinates u, v run from
// -1 to 1 across the image, v upwards.
struct Centred {
    double u, v, r;
};

Centred AtCentre(int x, int y, int w, int h)
{
    const double u = (x + 0.5) / w * 2 - 1;
    const double v = (y + 0.5) / h * 2 - 1;
    return {u, v, std::sqrt(u * u + v * v)};
}

// 0 below edge0, 1 above edge1, smooth between.
double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::min(1.0, std::max(0.0, (x - edge0) / (edge1 - edge0)));
    return t * t * (3 - 2 * t);
}

Rgb Grey(double alpha)
{
    const uint8_t v = ToByte(255 * alpha);
    return Rgb{v, v, v};
}

Rgb SunColour(int x, int y, int w, int h)
{
    // White-yellow in the middle, deepening to orange towards the rim.
    const double r = std::min(1.0, AtCentre(x, y, w, h).r);
    return Rgb{255, ToByte(250 - 90 * r), ToByte(215 - 185 * r)};
}

Rgb SunAlpha(int x, int y, int w, int h)
{
    // An opaque disc in a glow that fades out to the border.
    const double r = AtCentre(x, y, w, h).r;
    if (r >= 1)
        return Grey(0);
    const double glow = (1 - r) / 0.45;
    return Grey(r <= 0.55 ? 1 : 0.75 * glow * glow);
}

Rgb MoonColour(int x, int y, int w, int)
{
    // Pale blue-grey with darker seas.
    const double sea = std::max(0.0, Fractal(x, y, w, 4, 3) - 0.5) * 2;
    return Shade(Rgb{228, 232, 240}, 1 - 0.35 * sea);
}

Rgb MoonAlpha(int x, int y, int w, int h)
{
    // A crescent: the moon's disc less a disc shifted to the upper right,
    // each edge softened over a few pixels.
    const Centred c = AtCentre(x, y, w, h);
    const double du = c.u - 0.38;
    const double dv = c.v - 0.12;
    const double lit = 1 - SmoothStep(0.8, 0.86, c.r);
    const double shadow = 1 - SmoothStep(0.72, 0.78, std::sqrt(du * du + dv * dv));
    return Grey(lit * (1 - shadow));
}

Rgb SparkleColour(int x, int y, int w, int h)
{
    // White at the heart, a warm yellow out along the rays.
    const double r = std::min(1.0, AtCentre(x, y, w, h).r);
    return Rgb{255, ToByte(255 - 30 * r), ToByte(250 - 120 * r)};
}

Rgb SparkleAlpha(int x, int y, int w, int h)
{
    // A bright core and four long rays along the axes, with four shorter,
    // fainter rays between them.
    const Centred c = AtCentre(x, y, w, h);
    auto ray = [](double along, double across, double length, double width) {
        const double reach = 1 - std::fabs(along) / length;
        if (reach <= 0)
            return 0.0;
        const double half = width * reach + 0.01;
        return reach * std::exp(-(across * across) / (half * half));
    };
    const double d1 = (c.u + c.v) / std::sqrt(2.0);
    const double d2 = (c.u - c.v) / std::sqrt(2.0);
    double a = std::exp(-(c.r * c.r) / (0.18 * 0.18));
    a = std::max(a, ray(c.u, c.v, 0.98, 0.07));
    a = std::max(a, ray(c.v, c.u, 0.98, 0.07));
    a = std::max(a, 0.6 * ray(d1, d2, 0.6, 0.05));
    a = std::max(a, 0.6 * ray(d2, d1, 0.6, 0.05));
    return Grey(a);
}

Rgb HeartColour(int x, int y, int w, int h)
{
    // Rose red, lighter towards the top.
    const double v = std::min(1.0, std::max(-1.0, AtCentre(x, y, w, h).v));
    return Rgb{ToByte(235 + 15 * v), ToByte(60 + 40 * v), ToByte(110 + 30 * v)};
}

Rgb HeartAlpha(int x, int y, int w, int h)
{
    // The heart curve (u^2 + v^2 - 1)^3 = u^2 v^3, scaled to fill the image
    // with its point down.
    const Centred c = AtCentre(x, y, w, h);
    const double u = c.u * 1.25;
    const double v = c.v * 1.25 + 0.1;
    const double q = u * u + v * v - 1;
    return Grey(q * q * q - u * u * v * v * v <= 0 ? 1 : 0);
}

Rgb StarColour(int x, int y, int w, int h)
{
    // Pale yellow, whiter at the heart.
    const double r = std::min(1.0, AtCentre(x, y, w, h).r);
    return Rgb{255, ToByte(250 - 20 * r), ToByte(235 - 95 * r)};
}

Rgb StarAlpha(int x, int y, int w, int h)
{
    // A five-pointed star with one point up: in polar coordinates the edge
    // runs straight from a point (radius 0.95) to the notch between two
    // points (radius 0.4), 36 degrees round.
    const double kPi = 3.14159265358979;
    const Centred c = AtCentre(x, y, w, h);
    const double sector = 2 * kPi / 5;
    double angle = std::atan2(c.u, c.v);
    angle = std::fmod(angle + 2 * kPi, sector);
    if (angle > sector / 2)
        angle = sector - angle;
    const double outer = 0.95;
    const double inner = 0.4;
    // The edge from (outer, 0) to the notch, met by the ray at the angle.
    const double px = outer;
    const double py = 0;
    const double ex = inner * std::cos(sector / 2) - px;
    const double ey = inner * std::sin(sector / 2) - py;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    const double edge = (px * ey - py * ex) / (dx * ey - dy * ex);
    return Grey(1 - SmoothStep(edge - 0.06, edge, c.r));
}

Rgb TrailColour(int, int, int, int)
{
    // A pale sky blue, tinted further by the trail's fading colour.
    return Rgb{205, 232, 255};
}

Rgb TrailAlpha(int x, int y, int w, int h)
{
    // A soft round dot.
    const double r = AtCentre(x, y, w, h).r;
    const double a = r >= 1 ? 0 : (1 - r * r) * (1 - r * r);
    return Grey(a);
}

Rgb FloaterColour(int x, int y, int w, int h)
{
    // Warm, a little greener at the edge, like pollen in the light.
    const double r = std::min(1.0, AtCentre(x, y, w, h).r);
    return Rgb{ToByte(255 - 30 * r), 248, ToByte(200 - 60 * r)};
}

Rgb FloaterAlpha(int x, int y, int w, int h)
{
    // A small bright speck in a faint halo, gone by the border.
    const double r = AtCentre(x, y, w, h).r;
    if (r >= 1)
        return Grey(0);
    const double speck = 0.9 * std::exp(-(r * r) / (0.2 * 0.2));
    const double halo = 0.35 * std::exp(-(r * r) / (0.55 * 0.55));
    return Grey(std::min(1.0, speck + halo) * (1 - r * r * r * r));
}

// The GUI's button face, 4 to 1 like the wide buttons it is stretched over:
// a rounded slab lit from above, deep blue so that white captions read on
// it, with a glossy upper half and a dark rim. Coordinates are pixel
// centres, y from the bottom row.
constexpr double kButtonRadius = 10.0;

// The distance from the rounded rectangle's outline, negative inside.
double ButtonDistance(int x, int y, int w, int h)
{
    const double px = std::fabs(x + 0.5 - w * 0.5) - (w * 0.5 - kButtonRadius);
    const double py = std::fabs(y + 0.5 - h * 0.5) - (h * 0.5 - kButtonRadius);
    const double outside = std::sqrt(std::max(px, 0.0) * std::max(px, 0.0) + std::max(py, 0.0) * std::max(py, 0.0));
    const double inside = std::min(std::max(px, py), 0.0);
    return outside + inside - kButtonRadius;
}

Rgb ButtonFace(int x, int y, int w, int h)
{
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    const Rgb bottom{22, 62, 128};
    const Rgb top{50, 110, 190};
    double r = bottom.r + (top.r - bottom.r) * t;
    double g = bottom.g + (top.g - bottom.g) * t;
    double b = bottom.b + (top.b - bottom.b) * t;
    // Gloss over the upper half, fading in from the middle.
    const double gloss = 0.25 * SmoothStep(0.5, 0.62, t) * (1 - 0.4 * t);
    r += (255 - r) * gloss;
    g += (255 - g) * gloss;
    b += (255 - b) * gloss;
    // The rim, a little darker at the bottom, runs on to the border so that
    // filtering at the edge mixes in no light fringe.
    const double rim = SmoothStep(-4.0, -2.0, ButtonDistance(x, y, w, h));
    const Rgb edge{12, 32, 78};
    return Rgb{ToByte(r + (edge.r - r) * rim), ToByte(g + (edge.g - g) * rim), ToByte(b + (edge.b - b) * rim)};
}

Rgb ButtonAlpha(int x, int y, int w, int h)
{
    // Opaque inside the rounded outline, smoothed over one pixel.
    const double a = 0.5 - ButtonDistance(x, y, w, h);
    return Grey(std::min(1.0, std::max(0.0, a)));
}

// The hearts display's icons. Both are drawn small (about 60 pixels wide at
// 640 by 480) with white numbers printed over them, so they are deep in
// colour with a dark rim, a soft gloss at the top and antialiased outlines.

// The share of a pixel's 4 by 4 samples that fall inside a shape given in
// the image's centred coordinates (-1 to 1, v upwards).
double Coverage(int x, int y, int w, int h, const std::function<bool(double u, double v)>& inside)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double u = (x + (sx + 0.5) / 4) / w * 2 - 1;
            const double v = (y + (sy + 0.5) / 4) / h * 2 - 1;
            hits += inside(u, v) ? 1 : 0;
        }
    }
    return hits / 16.0;
}

// The heart curve (u^2 + v^2 - 1)^3 <= u^2 v^3 at a scale, point down,
// filling the picture at scale 1.
bool InHeart(double u, double v, double scale)
{
    const double a = u * 1.18 / scale;
    const double b = (v + 0.08) * 1.18 / scale;
    const double q = a * a + b * b - 1;
    return q * q * q - a * a * b * b * b <= 0;
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return Rgb{ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t)};
}

Rgb HeartIcon(int x, int y, int w, int h)
{
    const Centred c = AtCentre(x, y, w, h);
    // Deep red at the point, cherry at the lobes.
    const double t = std::min(1.0, std::max(0.0, (c.v + 1) / 2));
    Rgb colour = Mix(Rgb{150, 10, 35}, Rgb{235, 45, 70}, t);
    // A glossy highlight on the upper left lobe.
    const double gu = (c.u + 0.38) / 0.26;
    const double gv = (c.v - 0.42) / 0.16;
    const double gloss = 0.7 * (1 - SmoothStep(0.6, 1.0, std::sqrt(gu * gu + gv * gv)));
    colour = Mix(colour, Rgb{255, 225, 230}, gloss);
    // The rim: the band between the heart and a smaller one inside it.
    const double inner = Coverage(x, y, w, h, [](double u, double v) { return InHeart(u, v, 0.86); });
    return Mix(Rgb{90, 5, 20}, colour, inner);
}

Rgb HeartIconAlpha(int x, int y, int w, int h)
{
    return Grey(Coverage(x, y, w, h, [](double u, double v) { return InHeart(u, v, 1.0); }));
}

// The distance from a rounded square of half side 1 - margin and corner
// radius r, negative inside, in centred units.
double RoundedSquareDistance(double u, double v, double margin, double r)
{
    const double half = 1 - margin;
    const double px = std::fabs(u) - (half - r);
    const double py = std::fabs(v) - (half - r);
    const double outside = std::sqrt(std::max(px, 0.0) * std::max(px, 0.0) + std::max(py, 0.0) * std::max(py, 0.0));
    return outside + std::min(std::max(px, py), 0.0) - r;
}

// A paw print in the lower right quarter: a main pad and four toes.
bool InPaw(double u, double v)
{
    auto inEllipse = [u, v](double cu, double cv, double ru, double rv) {
        const double du = (u - cu) / ru;
        const double dv = (v - cv) / rv;
        return du * du + dv * dv <= 1;
    };
    return inEllipse(0.45, -0.55, 0.24, 0.19) || inEllipse(0.2, -0.25, 0.08, 0.11) ||
           inEllipse(0.36, -0.15, 0.08, 0.11) || inEllipse(0.54, -0.15, 0.08, 0.11) ||
           inEllipse(0.7, -0.25, 0.08, 0.11);
}

Rgb PetCountIcon(int x, int y, int w, int h)
{
    const Centred c = AtCentre(x, y, w, h);
    // A teal plate, lighter at the top, with a gloss over its upper part.
    const double t = std::min(1.0, std::max(0.0, (c.v + 1) / 2));
    Rgb colour = Mix(Rgb{15, 85, 80}, Rgb{35, 150, 135}, t);
    colour = Mix(colour, Rgb{255, 255, 255}, 0.2 * SmoothStep(0.35, 0.55, c.v));
    colour = Mix(colour, Rgb{120, 210, 190}, 0.6 * Coverage(x, y, w, h, InPaw));
    // A dark rim three pixels wide.
    const double pixel = 2.0 / w;
    const double d = RoundedSquareDistance(c.u, c.v, 0.02, 0.28);
    return Mix(colour, Rgb{8, 45, 45}, SmoothStep(-4 * pixel, -2.5 * pixel, d));
}

Rgb PetCountIconAlpha(int x, int y, int w, int h)
{
    return Grey(Coverage(x, y, w, h, [](double u, double v) { return RoundedSquareDistance(u, v, 0.02, 0.28) <= 0; }));
}

// How far inside the speech bubble's outline the point (u, v) of the
// centred square lies, roughly in those units: positive inside, negative
// outside. The bubble is an oval over the middle with a tail running down to
// a point at the lower left, towards whoever speaks.
double BubbleInside(double u, double v)
{
    const double eu = u / 0.9;
    const double ev = (v - 0.12) / 0.72;
    double inside = 0.72 * (1 - std::sqrt(eu * eu + ev * ev));
    if (v > -0.96 && v < -0.3) {
        const double t = (v + 0.96) / 0.66;
        const double centre = -0.62 + 0.34 * t;
        const double half = 0.22 * t;
        inside = std::max(inside, std::min(half - std::fabs(u - centre), v + 0.96));
    }
    return inside;
}

Rgb BubbleColour(int x, int y, int w, int h)
{
    // Cream inside, a little warmer towards the bottom, with an ink-blue
    // outline that runs on past the edge, so that filtering at the border
    // mixes in no light fringe.
    const Centred c = AtCentre(x, y, w, h);
    const double inside = BubbleInside(c.u, c.v);
    const double ink = 1 - SmoothStep(0.05, 0.08, inside);
    const double shade = 0.5 + 0.5 * std::min(1.0, std::max(-1.0, c.v));
    const double r = 255, g = 250 - 8 * (1 - shade), b = 236 - 16 * (1 - shade);
    const Rgb edge{48, 60, 104};
    return Rgb{ToByte(r + (edge.r - r) * ink), ToByte(g + (edge.g - g) * ink), ToByte(b + (edge.b - b) * ink)};
}

Rgb BubbleAlpha(int x, int y, int w, int h)
{
    // Opaque inside the outline, smoothed over about a pixel.
    const Centred c = AtCentre(x, y, w, h);
    return Grey(SmoothStep(-0.02, 0.02, BubbleInside(c.u, c.v)));
}

// A loudspeaker on the left half of the centred square: a box and the cone
// opening to the right.
bool InSpeaker(double u, double v)
{
    if (u >= -0.62 && u <= -0.3 && std::fabs(v) <= 0.2)
        return true;
    return u > -0.3 && u <= 0.08 && std::fabs(v) <= 0.2 + (u + 0.3) * 1.2;
}

// Two arcs of sound to the right of the cone.
bool InSoundWaves(double u, double v)
{
    const double du = u - 0.02;
    const double r = std::sqrt(du * du + v * v);
    if (du <= 0 || std::fabs(v) > 0.9 * du)
        return false;
    return (r >= 0.3 && r <= 0.4) || (r >= 0.55 && r <= 0.65);
}

// A cross to the right of the cone, where the waves would be.
bool InSilenceCross(double u, double v)
{
    const double du = u - 0.42;
    if (std::fabs(du) > 0.3 || std::fabs(v) > 0.3)
        return false;
    return std::fabs(du - v) <= 0.1 || std::fabs(du + v) <= 0.1;
}

// The options' sound icons: a glossy plate, green when on and grey-red when
// off, with a dark rim three pixels wide, under the alpha layer of a rounded
// square ("gui-round-1-a.bmp").
Rgb SoundPlate(int x, int y, int w, int h, Rgb low, Rgb high)
{
    const Centred c = AtCentre(x, y, w, h);
    const double t = std::min(1.0, std::max(0.0, (c.v + 1) / 2));
    Rgb colour = Mix(low, high, t);
    colour = Mix(colour, Rgb{255, 255, 255}, 0.2 * SmoothStep(0.35, 0.55, c.v));
    const double pixel = 2.0 / w;
    const double d = RoundedSquareDistance(c.u, c.v, 0.02, 0.28);
    return Mix(colour, Rgb{20, 30, 30}, SmoothStep(-4 * pixel, -2.5 * pixel, d));
}

Rgb SoundOnIcon(int x, int y, int w, int h)
{
    Rgb colour = SoundPlate(x, y, w, h, Rgb{20, 100, 40}, Rgb{60, 175, 80});
    colour = Mix(colour, Rgb{250, 250, 240}, Coverage(x, y, w, h, InSpeaker));
    return Mix(colour, Rgb{250, 250, 240}, Coverage(x, y, w, h, InSoundWaves));
}

Rgb SoundOffIcon(int x, int y, int w, int h)
{
    Rgb colour = SoundPlate(x, y, w, h, Rgb{70, 70, 75}, Rgb{130, 130, 140});
    colour = Mix(colour, Rgb{220, 220, 215}, Coverage(x, y, w, h, InSpeaker));
    return Mix(colour, Rgb{215, 35, 35}, Coverage(x, y, w, h, InSilenceCross));
}

// A cross over the middle of the centred square, its arms 0.26 wide.
bool InExitCross(double u, double v)
{
    if (std::fabs(u) > 0.42 || std::fabs(v) > 0.42)
        return false;
    return std::fabs(u - v) <= 0.13 || std::fabs(u + v) <= 0.13;
}

// The title's exit button: a cream cross on a glossy red plate, under the
// same rounded alpha layer as the sound icons.
Rgb ExitIcon(int x, int y, int w, int h)
{
    const Rgb colour = SoundPlate(x, y, w, h, Rgb{125, 25, 25}, Rgb{210, 65, 50});
    return Mix(colour, Rgb{250, 245, 232}, Coverage(x, y, w, h, InExitCross));
}

Rgb RoundIconAlpha(int x, int y, int w, int h)
{
    return Grey(Coverage(x, y, w, h, [](double u, double v) { return RoundedSquareDistance(u, v, 0.02, 0.28) <= 0; }));
}

const TextureRecipe kTextures[] = {
    {"checker.bmp", 64, 64, Checker},
    {"grass.bmp", 128, 128, Grass},
    {"gradient.bmp", 64, 64, Gradient},
    {"wh8.bmp", 8, 8, White},
    // The camera's shutter.
    {"black8.bmp", 8, 8, Black},
    {"organ-key-white.bmp", 32, 128, WhiteKey},
    {"organ-key-black.bmp", 32, 128, BlackKey},
    // The menu screens' hearts: white, shaped by "heart4_a.bmp".
    {"wh64.bmp", 64, 64, White},
    {"shadow.bmp", 64, 64, ShadowBlot},
    {"shadow_a.bmp", 64, 64, SoftDisc},
    {"path.bmp", 64, 64, Path},
    {"wall.bmp", 128, 128, Wall},
    {"bark.bmp", 64, 64, Bark},
    {"foliage.bmp", 64, 64, Foliage},
    {"fruit.bmp", 64, 64, Fruit},
    {"sky-day.bmp", 128, 128, SkyDay},
    {"sky-night.bmp", 128, 128, SkyNight},
    {"sky5top.bmp", 128, 128, SkyTop},
    {"stone.bmp", 64, 64, Stone},
    {"camera.bmp", 64, 64, Camera},
    {"wood.bmp", 128, 128, Wood},
    // The billboards' sprites and their alpha images.
    {"sun.bmp", 64, 64, SunColour},
    {"sun_a.bmp", 64, 64, SunAlpha},
    {"moon.bmp", 64, 64, MoonColour},
    {"moon_a.bmp", 64, 64, MoonAlpha},
    {"sparkle.bmp", 64, 64, SparkleColour},
    {"sparkle_a.bmp", 64, 64, SparkleAlpha},
    {"shstar.bmp", 32, 32, StarColour},
    {"shstar_a.bmp", 32, 32, StarAlpha},
    {"pet-heart.bmp", 32, 32, HeartColour},
    {"pet-heart_a.bmp", 32, 32, HeartAlpha},
    {"pet-trail.bmp", 16, 16, TrailColour},
    {"pet-trail_a.bmp", 16, 16, TrailAlpha},
    {"pet-floater.bmp", 16, 16, FloaterColour},
    {"pet-floater_a.bmp", 16, 16, FloaterAlpha},
    // The speech bubble over a pet that asks for something.
    {"speech-bubble.bmp", 64, 64, BubbleColour},
    {"speech-bubble_a.bmp", 64, 64, BubbleAlpha},
    {"wallpaper.bmp", 64, 64, Wallpaper},
    {"diag.bmp", 64, 64, Stripes},
    {"roof.bmp", 128, 128, RoofTiles},
    {"flower.bmp", 64, 64, Flower},
    // The shop front in the zoo: its painted boards and its awning.
    {"shop-boards.bmp", 128, 128, ShopBoards},
    {"awning.bmp", 64, 64, Awning},
    {"arrow.bmp", 16, 16, Arrow},
    // The GUI button and its alpha image.
    {"gui-button-3.bmp", 128, 32, ButtonFace},
    {"gui-button-1.bmp", 128, 32, ButtonAlpha},
    // The hearts display's icons and their alpha images.
    {"heart4.bmp", 64, 64, HeartIcon},
    {"heart4_a.bmp", 64, 64, HeartIconAlpha},
    {"pet-count.bmp", 64, 64, PetCountIcon},
    {"pet-count-a.bmp", 64, 64, PetCountIconAlpha},
    // The options' sound and music icons and their shared alpha image.
    {"sound.bmp", 64, 64, SoundOnIcon},
    {"no-sound.bmp", 64, 64, SoundOffIcon},
    {"gui-round-1-a.bmp", 64, 64, RoundIconAlpha},
    {"exit.bmp", 64, 64, ExitIcon},
};


// ---- Character skins: one paint per region of the shared atlas.

using Tovu::CharGen::Region;

enum class Pattern {
    Plain,     // the colour with a little noise
    Spots,     // round spots of the second colour
    Stripes,   // bands of the second colour across the region
    Scales,    // a net of darker lines
    Grain,     // wood grain
    Eye,       // the colour as the iris, a black pupil and a white glint
};

struct Paint {
    Rgb colour;
    Pattern pattern = Pattern::Plain;
    Rgb second = {0, 0, 0};
};

// The paint of every region a skin does not name.
Paint DefaultPaint(Region region)
{
    switch (region) {
    case Region::Main: return {{128, 128, 128}};
    case Region::Light: return {{220, 220, 220}};
    case Region::Dark: return {{40, 40, 40}};
    case Region::Eye: return {{90, 55, 25}, Pattern::Eye};
    case Region::Accent: return {{200, 60, 60}};
    case Region::Skin: return {{230, 185, 150}};
    case Region::Hair: return {{90, 60, 35}};
    case Region::Shirt: return {{200, 200, 200}};
    case Region::Trousers: return {{80, 80, 120}};
    case Region::Shoe: return {{60, 40, 30}};
    case Region::Hat: return {{180, 160, 100}};
    case Region::Wood: return {{140, 90, 50}, Pattern::Grain};
    case Region::Metal: return {{170, 170, 180}};
    case Region::Key: return {{245, 240, 225}};
    case Region::Mouth: return {{225, 120, 130}};
    case Region::Spare: return {{128, 128, 128}};
    }
    return {{128, 128, 128}};
}

struct SkinRecipe {
    const char* name;
    std::vector<std::pair<Region, Paint>> paints;
};

// The pets' five skins share the pet meshes; they differ in colours only.
const SkinRecipe kSkins[] = {
    {"kn-pet1.bmp",
     {{Region::Main, {{150, 105, 70}}}, {Region::Light, {{235, 220, 195}}}, {Region::Dark, {{70, 45, 30}}},
      {Region::Accent, {{110, 70, 45}}}}},
    {"kn-pet2.bmp",
     {{Region::Main, {{140, 140, 148}}}, {Region::Light, {{235, 235, 240}}}, {Region::Dark, {{50, 50, 55}}},
      {Region::Accent, {{90, 90, 98}}}}},
    {"kn-pet3.bmp",
     {{Region::Main, {{225, 140, 60}, Pattern::Stripes, {170, 90, 35}}}, {Region::Light, {{250, 225, 190}}},
      {Region::Dark, {{90, 50, 25}}}, {Region::Accent, {{250, 240, 225}}}}},
    {"kn-pet4.bmp",
     {{Region::Main, {{240, 238, 230}, Pattern::Spots, {40, 40, 40}}}, {Region::Light, {{250, 248, 240}}},
      {Region::Dark, {{40, 40, 40}}}, {Region::Accent, {{40, 40, 40}}}}},
    {"kn-pet5.bmp",
     {{Region::Main, {{45, 42, 48}}}, {Region::Light, {{200, 200, 205}}}, {Region::Dark, {{20, 20, 22}}},
      {Region::Accent, {{230, 230, 230}}}, {Region::Eye, {{60, 160, 60}, Pattern::Eye}}}},
    {"keeper.bmp",
     {{Region::Shirt, {{190, 170, 110}}}, {Region::Trousers, {{85, 100, 60}}}, {Region::Shoe, {{80, 50, 30}}},
      {Region::Hat, {{175, 150, 95}}}}},
    {"velka.bmp",
     {{Region::Shirt, {{150, 50, 70}}}, {Region::Trousers, {{50, 50, 80}}}, {Region::Accent, {{240, 235, 220}}},
      {Region::Skin, {{220, 170, 130}}}, {Region::Hair, {{150, 145, 140}}}, {Region::Shoe, {{40, 30, 25}}}}},
    {"tovu.bmp",
     {{Region::Main, {{200, 110, 190}}}, {Region::Light, {{250, 215, 240}}}, {Region::Dark, {{60, 30, 60}}},
      {Region::Trousers, {{200, 110, 190}}}, {Region::Shoe, {{250, 200, 60}}}, {Region::Skin, {{250, 215, 240}}}}},
    {"organ.bmp",
     {{Region::Wood, {{140, 85, 45}, Pattern::Grain}}, {Region::Metal, {{200, 190, 150}}},
      {Region::Key, {{245, 240, 225}}}, {Region::Dark, {{25, 25, 25}}}}},
    {"kn-egg1.bmp", {{Region::Main, {{240, 230, 200}, Pattern::Spots, {160, 120, 80}}}}},
    {"kn-egg2.bmp", {{Region::Main, {{200, 230, 210}, Pattern::Spots, {70, 140, 90}}}}},
    {"kn-egg3.bmp", {{Region::Main, {{215, 215, 245}, Pattern::Stripes, {120, 120, 200}}}}},
    // The dinosaur's egg: dark scaly green with orange spots, where the
    // pets' eggs are pale.
    {"dino-egg.bmp", {{Region::Main, {{55, 90, 40}, Pattern::Spots, {225, 110, 30}}}}},
    {"dinosaur.bmp",
     {{Region::Main, {{90, 140, 60}, Pattern::Scales}}, {Region::Light, {{200, 200, 140}}},
      {Region::Dark, {{60, 50, 40}}}, {Region::Accent, {{200, 90, 40}}}, {Region::Mouth, {{190, 60, 60}}},
      {Region::Eye, {{230, 200, 40}, Pattern::Eye}}}},
};

Rgb PaintPixel(const Paint& paint, int cx, int cy, int x, int y, int w)
{
    const double n = 0.9 + 0.2 * Fractal(x, y, w, 16, 3);
    switch (paint.pattern) {
    case Pattern::Plain:
        return Shade(paint.colour, n);
    case Pattern::Spots: {
        // One spot in each 8-pixel cell, nudged off the cell's middle.
        const int sx = cx / 8;
        const int sy = cy / 8;
        const double mx = sx * 8 + 2 + 4 * Hash(sx + x / 32 * 4, sy);
        const double my = sy * 8 + 2 + 4 * Hash(sy, sx + 17);
        const double d = (cx + 0.5 - mx) * (cx + 0.5 - mx) + (cy + 0.5 - my) * (cy + 0.5 - my);
        return Shade(d < 5 ? paint.second : paint.colour, n);
    }
    case Pattern::Stripes:
        return Shade((cx / 5) % 2 == 0 ? paint.second : paint.colour, n);
    case Pattern::Scales:
        return Shade(paint.colour, (cx % 6 == 0 || (cy + (cx / 6) % 2 * 3) % 6 == 0) ? n * 0.75 : n);
    case Pattern::Grain:
        return Shade(paint.colour, 0.85 + 0.2 * std::sin(cy * 1.3 + 6 * ValueNoise(cx * 0.25, cy * 0.1, 8)));
    case Pattern::Eye: {
        const int half = Tovu::CharGen::kAtlasCell / 2;
        const int d = (cx - half) * (cx - half) + (cy - half) * (cy - half);
        const int glint = (cx - half + 5) * (cx - half + 5) + (cy - half + 5) * (cy - half + 5);
        if (glint < 10)
            return Rgb{255, 255, 255};
        return d < 36 ? Rgb{10, 10, 12} : paint.colour;
    }
    }
    return paint.colour;
}

bool WriteSkin(const std::string& folder, const SkinRecipe& skin)
{
    using namespace Tovu::CharGen;
    Paint paints[kRegionCount];
    for (int i = 0; i < kRegionCount; ++i)
        paints[i] = DefaultPaint(static_cast<Region>(i));
    for (const auto& named : skin.paints)
        paints[static_cast<int>(named.first)] = named.second;
    return Tovu::WriteBmp("tovu-texgen", folder + skin.name, kAtlasSize, kAtlasSize, [&paints](int x, int y) {
        // The atlas is laid out from the top; BMP rows count from the bottom.
        const int top = kAtlasSize - 1 - y;
        const Paint& paint = paints[static_cast<int>(RegionAt(x, top))];
        return PaintPixel(paint, x % kAtlasCell, top % kAtlasCell, x, y, kAtlasSize);
    });
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: tovu-texgen OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (const TextureRecipe& texture : kTextures)
        if (!WriteTexture(folder, texture))
            return 1;
    for (const SkinRecipe& skin : kSkins)
        if (!WriteSkin(folder, skin))
            return 1;
    if (!Tovu::TexGen::WriteLoadingTextures(folder))
        return 1;
    if (!Tovu::TexGen::WriteLogoTextures(folder))
        return 1;
    return 0;
}
