#include "tools/texgen/IconTextures.h"

#include "tools/texgen/TexturePixels.h"

#include <algorithm>
#include <cmath>

namespace Tovu {
namespace TexGen {

namespace {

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

// The heart curve (u^2 + v^2 - 1)^3 <= u^2 v^3 at a scale, point down,
// filling the picture at scale 1.
bool InHeart(double u, double v, double scale)
{
    const double a = u * 1.18 / scale;
    const double b = (v + 0.08) * 1.18 / scale;
    const double q = a * a + b * b - 1;
    return q * q * q - a * a * b * b * b <= 0;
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

const TextureRecipe kIconTextures[] = {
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
    // The speech bubble over a pet that asks for something.
    {"speech-bubble.bmp", 64, 64, BubbleColour},
    {"speech-bubble_a.bmp", 64, 64, BubbleAlpha},
};

}

bool WriteIconTextures(const std::string& folder)
{
    for (const TextureRecipe& texture : kIconTextures)
        if (!WriteTexture(folder, texture))
            return false;
    return true;
}

}
}
