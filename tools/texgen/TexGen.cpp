// Writes the demo data's procedural textures: uncompressed 24-bit BMPs with
// power-of-two sides, the only image format the engine reads.
//
// Usage: tovu-texgen OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Colour of pixel (x, y) of a w by h image, y counted from the bottom row.
using PixelFunc = std::function<Rgb(int x, int y, int w, int h)>;

struct TextureSpec {
    const char* name;
    int width;
    int height;
    PixelFunc pixel;
};

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A BMP with the common 40-byte info header: data at offset 54, rows bottom
// first, pixels blue, green, red, rows padded to four bytes.
bool WriteBmp(const std::string& path, const TextureSpec& texture)
{
    const uint32_t rowSize = (uint32_t(texture.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowSize * uint32_t(texture.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutLE(out, 54 + dataSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(texture.width), 4);
    PutLE(out, uint32_t(texture.height), 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);         // no compression
    PutLE(out, dataSize, 4);
    PutLE(out, 2835, 4);      // 72 dpi
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            const Rgb c = texture.pixel(x, y, texture.width, texture.height);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (uint32_t pad = uint32_t(texture.width) * 3; pad < rowSize; ++pad)
            out.push_back(0);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::printf("tovu-texgen: can't create %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::printf("tovu-texgen: can't write %s\n", path.c_str());
        return false;
    }
    return true;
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

const TextureSpec kTextures[] = {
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
    for (const TextureSpec& texture : kTextures)
        if (!WriteBmp(folder + texture.name, texture))
            return 1;
    return 0;
}
