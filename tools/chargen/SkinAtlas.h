#pragma once

namespace Tovu {
namespace CharGen {

// The one texture layout every character skin shares: a 128 by 128 picture
// of 4 by 4 cells of 32 pixels, each cell one region of plain colour or
// pattern. A mesh maps each of its boxes and spheres onto one cell, so any
// skin drawn in this layout fits any mesh; the pet part meshes rely on it,
// since the game dresses them in whichever "kn-petN.bmp" a pet was given.
// tools/texgen paints the skins from the same table.
enum class Region {
    Main,       // fur, scales, egg shell, body
    Light,      // belly, muzzle, inner ears
    Dark,       // paws, claws, nose, black keys
    Eye,
    Accent,     // spots, spines, apron, tail tip
    Skin,
    Hair,
    Shirt,
    Trousers,
    Shoe,
    Hat,
    Wood,
    Metal,
    Key,        // white organ keys
    Mouth,
    Spare,
};

constexpr int kAtlasSize = 128;
constexpr int kAtlasCell = 32;
constexpr int kAtlasColumns = kAtlasSize / kAtlasCell;
constexpr int kRegionCount = 16;

// Pixel rectangle of a region, measured from the picture's top left corner;
// right and bottom are not included.
struct AtlasRect {
    int left, top, right, bottom;
};

constexpr AtlasRect RegionRect(Region region)
{
    const int index = static_cast<int>(region);
    const int left = (index % kAtlasColumns) * kAtlasCell;
    const int top = (index / kAtlasColumns) * kAtlasCell;
    return AtlasRect{left, top, left + kAtlasCell, top + kAtlasCell};
}

// The region of the pixel in column x and row y, y counted from the top.
constexpr Region RegionAt(int x, int y)
{
    return static_cast<Region>((y / kAtlasCell) * kAtlasColumns + x / kAtlasCell);
}

}
}
