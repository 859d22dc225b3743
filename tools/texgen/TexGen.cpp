// Writes the demo data's procedural textures: uncompressed 24-bit BMPs with
// power-of-two sides, each made from a recipe in the tables below, and the
// character skins in the atlas layout the character tool maps its meshes
// onto.
//
// Usage: tovu-texgen OUTPUT_FOLDER
#include "tools/chargen/SkinAtlas.h"
#include "tools/common/BmpWriter.h"
#include "tools/texgen/IconTextures.h"
#include "tools/texgen/LoadingTextures.h"
#include "tools/texgen/LogoTextures.h"
#include "tools/texgen/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tovu::TexGen;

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
    {"wallpaper.bmp", 64, 64, Wallpaper},
    {"diag.bmp", 64, 64, Stripes},
    {"roof.bmp", 128, 128, RoofTiles},
    {"flower.bmp", 64, 64, Flower},
    // The shop front in the zoo: its painted boards and its awning.
    {"shop-boards.bmp", 128, 128, ShopBoards},
    {"awning.bmp", 64, 64, Awning},
    {"arrow.bmp", 16, 16, Arrow},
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
    if (!Tovu::TexGen::WriteIconTextures(folder))
        return 1;
    if (!Tovu::TexGen::WriteLoadingTextures(folder))
        return 1;
    if (!Tovu::TexGen::WriteLogoTextures(folder))
        return 1;
    return 0;
}
