#include "tools/texgen/LoadingTextures.h"

#include "tools/common/BmpWriter.h"
#include "tools/texgen/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tovu {
namespace TexGen {

namespace {

constexpr int kTrackWidth = 128;
constexpr int kTrackHeight = 16;

// A light frame two pixels wide around a dark, sunken track: darkest along
// its top edge, as if lit from above.
BmpRgb Track(int x, int y)
{
    const int edge = std::min(std::min(x, kTrackWidth - 1 - x), std::min(y, kTrackHeight - 1 - y));
    if (edge < 2)
        return BmpRgb{212, 222, 238};
    if (edge == 2)
        return BmpRgb{12, 14, 24};
    const double fromTop = double(kTrackHeight - 1 - y) / (kTrackHeight - 1);
    return Mix(BmpRgb{18, 22, 36}, BmpRgb{40, 48, 72}, fromTop);
}

constexpr int kFillWidth = 64;
constexpr int kFillHeight = 16;

// Warm gold, brighter towards the top, with a glossy band across its upper
// part.
BmpRgb Fill(int, int y)
{
    const double up = double(y) / (kFillHeight - 1);
    BmpRgb colour = Mix(BmpRgb{232, 132, 8}, BmpRgb{255, 212, 70}, up);
    const double gloss = std::exp(-std::pow((up - 0.78) / 0.1, 2));
    return Mix(colour, BmpRgb{255, 246, 190}, 0.7 * gloss);
}

constexpr int kTitleSize = 128;

// Where a pixel of the title picture lies, from -1 to 1 each way, y up.
double Unit(int i)
{
    return (i + 0.5) / kTitleSize * 2.0 - 1.0;
}

// Inside a square with rounded corners filling the picture: positive
// inside, 0 on its outline.
double RoundedSquare(double u, double v)
{
    const double r = 0.3;
    const double qx = std::max(std::abs(u) - (0.96 - r), 0.0);
    const double qy = std::max(std::abs(v) - (0.96 - r), 0.0);
    return r - std::sqrt(qx * qx + qy * qy);
}

bool InHeart(double u, double v)
{
    // The heart curve (x² + y² - 1)³ = x² y³, scaled to fit above the hill.
    const double x = u / 0.52;
    const double y = (v - 0.12) / 0.52;
    const double a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
}

// A pink heart over a green hill under a blue sky.
BmpRgb Title(int x, int y)
{
    const double u = Unit(x);
    const double v = Unit(y);
    if (InHeart(u, v)) {
        const double light = 0.5 + 0.5 * std::max(-1.0, std::min(1.0, (v - u) * 0.8));
        return Mix(BmpRgb{196, 36, 92}, BmpRgb{255, 120, 168}, light);
    }
    const double hill = -0.55 + 0.12 * std::cos(u * 2.2);
    if (v < hill)
        return Mix(BmpRgb{40, 120, 40}, BmpRgb{92, 176, 64}, (v + 1) / (hill + 1));
    return Mix(BmpRgb{150, 200, 245}, BmpRgb{48, 110, 200}, (v - hill) / (1 - hill));
}

// Opaque inside the rounded square, smoothed over about a pixel.
BmpRgb TitleAlpha(int x, int y)
{
    const double inside = RoundedSquare(Unit(x), Unit(y));
    const double alpha = std::max(0.0, std::min(1.0, 0.5 + inside * kTitleSize / 2));
    const uint8_t grey = ToByte(255 * alpha);
    return BmpRgb{grey, grey, grey};
}

}

bool WriteLoadingTextures(const std::string& folder)
{
    const char* const kTool = "tovu-texgen";
    return WriteBmp(kTool, folder + "timer-track.bmp", kTrackWidth, kTrackHeight, Track) &&
           WriteBmp(kTool, folder + "timer-fill.bmp", kFillWidth, kFillHeight, Fill) &&
           WriteBmp(kTool, folder + "tkn1.bmp", kTitleSize, kTitleSize, Title) &&
           WriteBmp(kTool, folder + "tkn1-a.bmp", kTitleSize, kTitleSize, TitleAlpha);
}

}
}
