// Writes the demo data's procedural textures: uncompressed 24-bit BMPs with
// power-of-two sides, each made from a recipe in the table below.
//
// Usage: tovu-texgen OUTPUT_FOLDER
#include "tools/common/BmpWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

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

const TextureRecipe kTextures[] = {
    {"checker.bmp", 64, 64, Checker},
    {"grass.bmp", 128, 128, Grass},
    {"gradient.bmp", 64, 64, Gradient},
    {"wh8.bmp", 8, 8, White},
    {"shadow_a.bmp", 64, 64, SoftDisc},
};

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
    return 0;
}
