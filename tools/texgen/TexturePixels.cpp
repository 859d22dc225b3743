/*
 * Turns pixel recipes into image files and supplies the arithmetic they share. WriteTexture hands
 * the BMP writer a callback that runs the recipe for a pixel. ValueNoise blends values from Hash,
 * and nothing keeps state, so equal inputs give equal pixels.
 */
#include "tools/texgen/TexturePixels.h"

#include <algorithm>
#include <cmath>

namespace Tovu {
namespace TexGen {

bool WriteTexture(const std::string& folder, const TextureRecipe& texture)
{
    return WriteBmp("tovu-texgen", folder + texture.name, texture.width, texture.height,
                    [&texture](int x, int y) { return texture.pixel(x, y, texture.width, texture.height); });
}

uint8_t ToByte(double v)
{
    // The limits are tested before rounding, so lround sees only values between 0 and 255.
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : std::lround(v));
}

double Hash(int x, int y)
{
    // Unsigned arithmetic makes negative coordinates and overflow wrap predictably.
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
    // The second modulo brings negative indices into range: with period 4, -1 becomes 3 and 4
    // becomes 0, so opposite edges meet. The period must not be zero.
    auto at = [period](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Centred AtCentre(int x, int y, int w, int h)
{
    const double u = (x + 0.5) / w * 2 - 1;
    const double v = (y + 0.5) / h * 2 - 1;
    // The radius passes 1 towards the corners.
    return {u, v, std::sqrt(u * u + v * v)};
}

double SmoothStep(double edge0, double edge1, double x)
{
    // Equal edges would divide by zero.
    const double t = std::min(1.0, std::max(0.0, (x - edge0) / (edge1 - edge0)));
    return t * t * (3 - 2 * t);
}

Rgb Grey(double alpha)
{
    const uint8_t v = ToByte(255 * alpha);
    return Rgb{v, v, v};
}

double Coverage(int x, int y, int w, int h, const std::function<bool(double u, double v)>& inside)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel.
            const double u = (x + (sx + 0.5) / 4) / w * 2 - 1;
            const double v = (y + (sy + 0.5) / 4) / h * 2 - 1;
            hits += inside(u, v) ? 1 : 0;
        }
    }
    return hits / 16.0;
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return Rgb{ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t)};
}

}
}
