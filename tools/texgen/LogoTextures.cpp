#include "tools/texgen/LogoTextures.h"

#include "tools/common/BmpWriter.h"
#include "tools/texgen/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Tovu {
namespace TexGen {

namespace {

constexpr int kSize = 256;
// Each pixel is the average of kSamples by kSamples points, for smooth edges.
constexpr int kSamples = 4;

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t)
{
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The picture's letters, 5 by 7 cells, top row first.
struct Glyph {
    char letter;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};

const Glyph* FindGlyph(char letter)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter)
            return &glyph;
    return nullptr;
}

// Whether (u, v) falls on a letter of the word, centred on u = 0 with its
// top at v = top, each glyph cell cell units square and a cell between
// letters.
bool InWord(const char* word, double top, double cell, double u, double v)
{
    const int letters = static_cast<int>(std::strlen(word));
    const double width = (letters * 6 - 1) * cell;
    const int column = static_cast<int>(std::floor((u + width / 2) / cell));
    const int row = static_cast<int>(std::floor((top - v) / cell));
    if (column < 0 || row < 0 || row >= 7 || column >= letters * 6 - 1 || column % 6 == 5)
        return false;
    const Glyph* glyph = FindGlyph(word[column / 6]);
    return glyph && glyph->rows[row][column % 6] == '#';
}

// Positive inside the plate, a square with rounded corners filling the
// picture, about 0 on its outline.
double InPlate(double u, double v)
{
    const double r = 0.22;
    const double qx = std::max(std::abs(u) - (0.97 - r), 0.0);
    const double qy = std::max(std::abs(v) - (0.97 - r), 0.0);
    return r - std::sqrt(qx * qx + qy * qy);
}

bool InEllipse(double u, double v, double cu, double cv, double ru, double rv)
{
    const double du = (u - cu) / ru;
    const double dv = (v - cv) / rv;
    return du * du + dv * dv <= 1;
}

// A paw print: a broad pad under four toes.
bool InPaw(double u, double v)
{
    return InEllipse(u, v, 0.0, 0.3, 0.15, 0.12) || InEllipse(u, v, -0.2, 0.46, 0.055, 0.07) ||
           InEllipse(u, v, -0.07, 0.54, 0.055, 0.075) || InEllipse(u, v, 0.07, 0.54, 0.055, 0.075) ||
           InEllipse(u, v, 0.2, 0.46, 0.055, 0.07);
}

constexpr double kEmblemV = 0.42;
constexpr double kRingOuter = 0.46;
constexpr double kRingInner = 0.39;

Colour PointColour(double u, double v)
{
    // The plate: deep blue, lighter towards the top.
    Colour colour = Mix(Colour{10, 14, 34}, Colour{30, 44, 92}, (v + 1) / 2);
    const double fromEmblem = std::hypot(u, v - kEmblemV);
    if (fromEmblem <= kRingInner) {
        // A teal disc, lit from above, holding the cream paw.
        colour = Mix(Colour{14, 96, 104}, Colour{52, 170, 160}, (v - kEmblemV + kRingInner) / (2 * kRingInner));
        if (InPaw(u, v))
            colour = Colour{250, 238, 206};
    } else if (fromEmblem <= kRingOuter) {
        // The gold ring, with a bright band along its middle.
        const double across = (fromEmblem - kRingInner) / (kRingOuter - kRingInner);
        colour = Mix(Colour{176, 112, 20}, Colour{255, 214, 96}, 1 - std::abs(across - 0.5) * 2);
    }
    if (InWord("TOVU", -0.1, 0.05, u, v))
        colour = Colour{255, 244, 214};
    if (InWord("KOLBRIN", -0.56, 0.034, u, v))
        colour = Colour{236, 190, 84};
    // A thin gold rule between the words.
    if (std::abs(v + 0.5) < 0.008 && std::abs(u) < 0.5)
        colour = Colour{200, 150, 60};
    return colour;
}

// The picture's point for sample (sx, sy) of pixel (x, y): u to the right,
// v up, both from -1 to 1.
void SamplePoint(int x, int y, int sx, int sy, double& u, double& v)
{
    u = (x + (sx + 0.5) / kSamples) / kSize * 2 - 1;
    v = (y + (sy + 0.5) / kSamples) / kSize * 2 - 1;
}

BmpRgb Logo(int x, int y)
{
    Colour sum{0, 0, 0};
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            double u = 0;
            double v = 0;
            SamplePoint(x, y, sx, sy, u, v);
            const Colour c = PointColour(u, v);
            sum = Colour{sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
    }
    const double n = kSamples * kSamples;
    return BmpRgb{ToByte(sum.r / n), ToByte(sum.g / n), ToByte(sum.b / n)};
}

BmpRgb LogoAlpha(int x, int y)
{
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            double u = 0;
            double v = 0;
            SamplePoint(x, y, sx, sy, u, v);
            inside += InPlate(u, v) >= 0 ? 1 : 0;
        }
    }
    const uint8_t grey = ToByte(255.0 * inside / (kSamples * kSamples));
    return BmpRgb{grey, grey, grey};
}

}

bool WriteLogoTextures(const std::string& folder)
{
    const char* const kTool = "tovu-texgen";
    return WriteBmp(kTool, folder + "logo5.bmp", kSize, kSize, Logo) &&
           WriteBmp(kTool, folder + "logo5-a.bmp", kSize, kSize, LogoAlpha);
}

}
}
