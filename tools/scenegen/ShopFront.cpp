#include "tools/scenegen/ShopFront.h"

#include "tools/scenegen/Glyphs.h"

#include <string>

namespace Tovu {
namespace SceneGen {

// The shop front in the zoo: a building 4 wide and 3 deep about its
// origin, its doorway in the middle of the +z side. The doorway is a porch
// as deep as the walls are thick and no deeper: the keeper steps into it
// and the shop opens (the level puts the shop's door sphere there), so he
// never walks in under the roof. Above the doorway an awning and a sign.
constexpr float kShopFrontHalfWidth = 2.0f;
constexpr float kShopFrontHalfDepth = 1.5f;
constexpr float kShopFrontWallHeight = 2.6f;
constexpr float kShopFrontDoorHalf = 0.7f;
constexpr float kShopFrontDoorHeight = 2.0f;
constexpr float kShopFrontPorchBack = 0.6f;
constexpr float kShopFrontRoofRise = 1.0f;
constexpr float kShopFrontRoofOverhang = 0.25f;

// The walls as solid blocks round the porch: a block either side of it,
// one behind it, and the lintel over it.
Mesh ShopWalls()
{
    const float w = kShopFrontHalfWidth;
    const float d = kShopFrontHalfDepth;
    const float h = kShopFrontWallHeight;
    const float door = kShopFrontDoorHalf;
    return Box(-w, -door, 0, h, -d, d, kAllFaces & ~kBottom) +
           Box(door, w, 0, h, -d, d, kAllFaces & ~kBottom) +
           Box(-door, door, 0, h, -d, kShopFrontPorchBack, kAllFaces & ~kBottom) +
           Box(-door, door, kShopFrontDoorHeight, h, kShopFrontPorchBack, d,
               kLeft | kRight | kBottom | kTop | kFront);
}

// The roof: two slopes meeting over the middle along x, overhanging the
// walls, with a gable at each end.
Mesh ShopRoof()
{
    const float w = kShopFrontHalfWidth + kShopFrontRoofOverhang;
    const float d = kShopFrontHalfDepth + kShopFrontRoofOverhang;
    const float y0 = kShopFrontWallHeight;
    const float y1 = y0 + kShopFrontRoofRise;
    const Point centre = {0, y0 + kShopFrontRoofRise / 3, 0};
    const Mesh slopes = Quad({-w, y0, d}, {w, y0, d}, {w, y1, 0}, {-w, y1, 0}) +
                        Quad({-w, y0, -d}, {w, y0, -d}, {w, y1, 0}, {-w, y1, 0});
    // The gables close the roof under its slopes, over the side walls.
    const float g = kShopFrontHalfWidth;
    const Mesh gables =
        Triangle3({-g, y0, d}, {-g, y0, -d}, {-g, y1, 0}) + Triangle3({g, y0, d}, {g, y0, -d}, {g, y1, 0});
    return FacingAwayFrom(slopes, centre) + FacingAwayFrom(gables, centre);
}

// The awning over the doorway, sloping down and out, and the strip that
// hangs from its edge.
Mesh ShopAwning()
{
    const float x = kShopFrontDoorHalf + 0.4f;
    const float z0 = kShopFrontHalfDepth;
    const float z1 = kShopFrontHalfDepth + 0.8f;
    const float y0 = kShopFrontDoorHeight + 0.3f;
    const float y1 = kShopFrontDoorHeight - 0.05f;
    return FacingUp(Quad({-x, y0, z0}, {x, y0, z0}, {x, y1, z1}, {-x, y1, z1})) +
           FacingTowards(Quad({-x, y1 - 0.15f, z1}, {x, y1 - 0.15f, z1}, {x, y1, z1}, {-x, y1, z1}),
                         {0, y1, z1 + 10});
}

// The sign board stands in front of the roof's edge over the awning; its
// letters stand on its face.
constexpr float kShopFrontSignFront = kShopFrontHalfDepth + kShopFrontRoofOverhang + 0.11f;
constexpr float kShopFrontSignBottom = kShopFrontWallHeight - 0.15f;
constexpr float kShopFrontSignHeight = 0.8f;
constexpr float kShopFrontLetterPixel = 0.09f;

Mesh ShopSignBoard()
{
    return Box(-1.25f, 1.25f, kShopFrontSignBottom, kShopFrontSignBottom + kShopFrontSignHeight,
               kShopFrontSignFront - 0.1f, kShopFrontSignFront);
}

namespace {

// The word in 3-D letters of the glyph pixel given, standing up and facing
// +z, centred on x = 0 with its baseline on y = 0.
Mesh StandingWord(const std::string& text, float pixel, float depth)
{
    int width = 0;
    std::vector<const Glyph*> glyphs;
    for (char c : text) {
        for (const Glyph& glyph : Glyphs()) {
            if (glyph.character == c) {
                glyphs.push_back(&glyph);
                width += GlyphAdvance(glyph);
            }
        }
    }
    // The last glyph's gap is not part of the word's width.
    width -= kGlyphGap;
    Mesh word;
    int pen = 0;
    for (const Glyph* glyph : glyphs) {
        if (!glyph->rows.empty())
            word = word + Moved(GlyphMesh(*glyph, pixel, depth), (pen - width / 2.0f) * pixel, 0, 0);
        pen += GlyphAdvance(*glyph);
    }
    return TurnedX(word, 90);
}

}

Mesh ShopSignLetters()
{
    const float baseline =
        kShopFrontSignBottom + (kShopFrontSignHeight - kGlyphRows * kShopFrontLetterPixel) / 2;
    return Moved(StandingWord("shop", kShopFrontLetterPixel, 0.04f), 0, baseline, kShopFrontSignFront);
}

// A shop window either side of the doorway, just in front of the wall.
Mesh ShopWindows()
{
    const float z = kShopFrontHalfDepth + 0.01f;
    const Point front = {0, 1.3f, z + 10};
    auto pane = [z](float x0, float x1) {
        return Quad({x0, 0.8f, z}, {x1, 0.8f, z}, {x1, 1.8f, z}, {x0, 1.8f, z});
    };
    return FacingTowards(pane(-1.75f, -1.05f) + pane(1.05f, 1.75f), front);
}

// The porch's floor, and the dark of the shop seen through the open door
// at its back.
Mesh ShopPorchFloor()
{
    return Rect(-kShopFrontDoorHalf, kShopFrontDoorHalf, kShopFrontPorchBack, kShopFrontHalfDepth, 0.02f);
}

Mesh ShopInsideDark()
{
    const float z = kShopFrontPorchBack + 0.01f;
    const float x = kShopFrontDoorHalf - 0.12f;
    return FacingTowards(Quad({-x, 0, z}, {x, 0, z}, {x, kShopFrontDoorHeight - 0.12f, z},
                              {-x, kShopFrontDoorHeight - 0.12f, z}),
                         {0, 1, z + 10});
}

}
}
