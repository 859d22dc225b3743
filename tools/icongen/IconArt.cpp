#include "tools/icongen/IconArt.h"

#include <algorithm>
#include <cmath>

namespace Tovu {
namespace IconGen {

namespace {

// Each pixel is the mean of kSamples by kSamples points, for smooth edges
// at the smallest size too.
constexpr int kSamples = 4;

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t)
{
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The mascot's skin: its pink, its light belly and its dark outline.
const Colour kPink = {200, 110, 190};
const Colour kLightPink = {250, 215, 240};
const Colour kDarkPlum = {60, 30, 60};
// The first egg's shell and spots.
const Colour kShell = {240, 230, 200};
const Colour kSpot = {160, 120, 80};
const Colour kShellRim = {110, 80, 55};
// The hearts display's red.
const Colour kHeartDeep = {150, 10, 35};
const Colour kHeartBright = {235, 45, 70};
const Colour kHeartRim = {90, 5, 20};
const Colour kGloss = {255, 225, 230};

// The distance from the rounded square of half side 0.96 and corner radius
// 0.3, negative inside; u and v run from -1 to 1, v up.
double PlateDistance(double u, double v)
{
    const double half = 0.96;
    const double radius = 0.3;
    const double qx = std::max(std::abs(u) - (half - radius), 0.0);
    const double qy = std::max(std::abs(v) - (half - radius), 0.0);
    const double outside = std::sqrt(qx * qx + qy * qy);
    const double inside = std::min(std::max(std::abs(u), std::abs(v)) - (half - radius), 0.0);
    return outside + inside - radius;
}

// The egg's own measure: below 1 inside, an ellipse narrower at the top.
double EggMeasure(double u, double v)
{
    const double x = u + 0.1;
    const double y = (v - 0.06) / 0.62;
    const double width = 0.46 * (1 - 0.16 * y);
    return (x / width) * (x / width) + y * y;
}

// A spot in each cell of a grid on the shell, nudged off the cell's middle
// by a fixed hash of the cell.
bool OnSpot(double u, double v)
{
    const double cell = 0.19;
    const double cx = std::floor(u / cell);
    const double cy = std::floor(v / cell);
    const double hash = std::fmod(std::abs(std::sin(cx * 12.9898 + cy * 78.233) * 43758.5453), 1.0);
    const double mx = (cx + 0.3 + 0.4 * hash) * cell;
    const double my = (cy + 0.7 - 0.4 * hash) * cell;
    return (u - mx) * (u - mx) + (v - my) * (v - my) < 0.045 * 0.045;
}

// The heart curve (x^2 + y^2 - 1)^3 <= x^2 y^3, point down, centred on
// (0.42, -0.42) and scale wide.
bool InHeart(double u, double v, double scale)
{
    const double x = (u - 0.42) * 1.18 / scale;
    const double y = (v + 0.42 + 0.08 * scale) * 1.18 / scale;
    const double q = x * x + y * y - 1;
    return q * q * q - x * x * y * y * y <= 0;
}

// The colour and cover (0 or 1) of one sample point.
struct Sample {
    Colour colour;
    double alpha;
};

Sample ShadePoint(double u, double v)
{
    const double plate = PlateDistance(u, v);
    if (plate > 0)
        return Sample{{0, 0, 0}, 0};
    // Light at the top of the plate, the mascot's pink at the bottom, a dark
    // rim round it.
    Colour colour = Mix(kPink, kLightPink, std::clamp((v + 1) / 2, 0.0, 1.0));
    if (plate > -0.06)
        colour = kDarkPlum;

    const double egg = EggMeasure(u, v);
    if (egg < 1) {
        // Lit from the upper left.
        const double light = std::clamp(0.55 - 0.5 * (u + 0.1) + 0.35 * (v - 0.06), 0.0, 1.0);
        colour = Mix(Mix(kShell, Colour{170, 150, 120}, 0.6), kShell, light);
        if (OnSpot(u, v))
            colour = kSpot;
        if (egg > 0.84)
            colour = kShellRim;
    }

    if (InHeart(u, v, 0.4)) {
        const double t = std::clamp((v + 0.82) / 0.8, 0.0, 1.0);
        colour = Mix(kHeartDeep, kHeartBright, t);
        const double gu = (u - 0.28) / 0.1;
        const double gv = (v + 0.27) / 0.06;
        if (gu * gu + gv * gv < 1)
            colour = Mix(colour, kGloss, 0.7);
        if (!InHeart(u, v, 0.33))
            colour = kHeartRim;
    }
    return Sample{colour, 1};
}

uint8_t Byte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}

std::vector<uint8_t> DrawIcon(int size)
{
    std::vector<uint8_t> pixels;
    if (size <= 0)
        return pixels;
    pixels.reserve(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum = {0, 0, 0};
            double cover = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = 2 * (x + (sx + 0.5) / kSamples) / size - 1;
                    const double v = 1 - 2 * (y + (sy + 0.5) / kSamples) / size;
                    const Sample sample = ShadePoint(u, v);
                    sum =
                        Colour{sum.r + sample.colour.r * sample.alpha, sum.g + sample.colour.g * sample.alpha,
                               sum.b + sample.colour.b * sample.alpha};
                    cover += sample.alpha;
                }
            }
            // The colour is the mean over the covered samples alone, so that
            // the plate's edge does not darken into the clear corners.
            const double scale = cover > 0 ? 1 / cover : 0;
            pixels.push_back(Byte(sum.r * scale));
            pixels.push_back(Byte(sum.g * scale));
            pixels.push_back(Byte(sum.b * scale));
            pixels.push_back(Byte(255 * cover / (kSamples * kSamples)));
        }
    }
    return pixels;
}

}
}
