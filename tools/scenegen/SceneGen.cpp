// Writes the demo data's scenery: the leaves, composites, attribute,
// lighting and billboard files of the zoo, its objects, the sky and the 3-D
// letters, through the engine's own writers. The world is described by the tables
// below; a new solid is a new line in them.
//
// Usage: tovu-scenegen [--text] OUTPUT_FOLDER
//   Leaves are written in their binary form (the name and a "b"), which the
//   engine reads first and fastest; --text writes the text form instead, for
//   reading. Scene files left in the folder by an earlier run are removed
//   first, so the folder holds exactly what the tables describe.
#include "foundation/files/File.h"
#include "tools/common/ToolFile.h"
#include "tools/scenegen/Glyphs.h"
#include "tools/scenegen/Mesh.h"
#include "tools/scenegen/SceneFiles.h"
#include "tools/scenegen/ShopFront.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace SceneGen {

namespace {

// The zoo ground: square tiles of grass from x -24 to 24 and z -24 to 16,
// around the keeper's bounds (x -19 to 19, z -19 to 12), fenced by walls on
// its edge.
constexpr float kTile = 8;
constexpr float kWest = -24;
constexpr float kEast = 24;
constexpr float kNorth = -24;
constexpr float kSouth = 16;
// The bank along the north edge, and the wall standing on its crest.
constexpr float kBankFoot = -19.5f;
constexpr float kBankCrest = -22;
constexpr float kBankHeight = 1.2f;
// The path crossing the zoo, half its width and where its arms end.
constexpr float kPathHalfWidth = 1.25f;
constexpr float kPathEnd = 19.5f;
constexpr float kPathHeight = 0.02f;
// The gateways joining the zoo's two rooms: a portal stands in each
// (placed by the level tool), on the east of the first room and the west
// of the second, with its opening along x.
constexpr float kGatewayEastX = 16;
constexpr float kGatewayWestX = -16;
constexpr float kGatewayZ = 5;

// The 3-D letters: a glyph pixel's side and the letters' depth.
constexpr float kPixel = 0.15f;
constexpr float kLetterDepth = 0.15f;

// Windows of the atlas textures, as u0, v0, u1, v1.
struct Window {
    float u0, v0, u1, v1;
};
constexpr Window kFruitRed = {0.02f, 0.3f, 0.23f, 0.98f};
constexpr Window kFruitYellow = {0.27f, 0.3f, 0.48f, 0.98f};
constexpr Window kFruitOrange = {0.52f, 0.3f, 0.73f, 0.98f};
constexpr Window kFruitPurple = {0.77f, 0.3f, 0.98f, 0.98f};
constexpr Window kFruitGreen = {0.02f, 0.02f, 0.98f, 0.2f};
constexpr Window kFlowerStem = {0.02f, 0.02f, 0.23f, 0.98f};
constexpr Window kFlowerPetal = {0.27f, 0.02f, 0.73f, 0.98f};
constexpr Window kFlowerHeart = {0.77f, 0.02f, 0.98f, 0.98f};
constexpr Window kCameraMetal = {0.02f, 0.02f, 0.48f, 0.98f};
constexpr Window kCameraGlass = {0.52f, 0.02f, 0.98f, 0.98f};
constexpr Window kWholeTexture = {0, 0, 1, 1};

Mesh Fit(const Mesh& mesh, const Window& w)
{
    return Fitted(mesh, w.u0, w.v0, w.u1, w.v1);
}

// A fruit: a body resting on y = 0 with its stalk on top.
Mesh Fruit(float rx, float ry, const Window& colour, float stalk)
{
    return Fit(Moved(Sphere(1, rx, ry, rx), 0, ry, 0), colour) +
           Fit(Box(-0.02f, 0.02f, 2 * ry - 0.02f, 2 * ry + stalk, -0.02f, 0.02f), kFruitGreen);
}

// A sky box seen from inside: the sides carry the texture from bottom to
// top, the top and bottom faces the given windows (the bottom one the
// colour of the sides' lowest row, so that no seam shows). The sides stop
// half a texel short of the texture's top and bottom rows, so that the
// filtering does not wrap the one into the other along the edges.
Mesh SkyBox(const Window& top, const Window& bottom)
{
    const float h = 300;
    const float y0 = -60;
    const Point inside = {0, 0, 0};
    const Window sides = {0, 0.004f, 1, 0.996f};
    return Fit(FacingTowards(Box(-h, h, y0, h, -h, h, kLeft | kRight | kBack | kFront), inside), sides) +
           Fit(FacingTowards(Box(-h, h, y0, h, -h, h, kTop), inside), top) +
           Fit(FacingTowards(Box(-h, h, y0, h, -h, h, kBottom), inside), bottom);
}

Mesh Flower()
{
    const float y = 0.3f;
    Mesh petals;
    for (int i = 0; i < 5; ++i) {
        const float a = i * 72.0f;
        auto along = [&](float degrees, float r) {
            const float rad = degrees * 3.14159265f / 180;
            return Point{r * std::cos(rad), y, -r * std::sin(rad)};
        };
        petals = petals + Quad({0, y, 0}, along(a - 25, 0.09f), along(a, 0.2f), along(a + 25, 0.09f));
    }
    return Fit(Box(-0.02f, 0.02f, 0, y, -0.02f, 0.02f, kAllFaces & ~kBottom), kFlowerStem) +
           Fit(FacingUp(petals), kFlowerPetal) + Fit(Prism(5, 0.06f, 0.05f, y, y + 0.04f), kFlowerHeart);
}

// The zoo's blocks stand on a one-unit grid: each fills the cell from -0.5
// to 0.5 about its origin, so that neighbours touch and never overlap.
constexpr float kCell = 0.5f;

// A ramp rising across its cell from the ground at -z to the top of the
// cell at +z, closed at the back and the sides.
Mesh Wedge()
{
    const float h = 1;
    const Point a0 = {-kCell, 0, -kCell};
    const Point b0 = {kCell, 0, -kCell};
    const Point a1 = {-kCell, 0, kCell};
    const Point b1 = {kCell, 0, kCell};
    const Point a2 = {-kCell, h, kCell};
    const Point b2 = {kCell, h, kCell};
    return FacingAwayFrom(Quad(a0, b0, b1, a1) + Quad(a0, b0, b2, a2) + Quad(a1, b1, b2, a2) +
                              Triangle3(a0, a1, a2) + Triangle3(b0, b1, b2),
                          {0, h / 3, kCell / 3});
}

// A fence panel across x: a post at each end and two rails between.
Mesh FencePanel()
{
    const float post = 0.06f;
    const float depth = 0.05f;
    return Box(-kCell, -kCell + 2 * post, 0, 1.0f, -depth, depth) + Box(kCell - 2 * post, kCell, 0, 1.0f, -depth, depth) +
           Box(-kCell + 2 * post, kCell - 2 * post, 0.3f, 0.42f, -0.03f, 0.03f) +
           Box(-kCell + 2 * post, kCell - 2 * post, 0.7f, 0.82f, -0.03f, 0.03f);
}

// The gate: a door hung on its hinge at its local origin, reaching along
// +x across the cell, and two posts at the cell's ends. Only the door is
// met: the posts are for the eye, so that the whole cell is the opening.
// The hinge stands at the cell's very edge: swung open, the door lies
// along the neighbouring panel and leaves the keeper (0.8 across) the
// cell's middle to walk through.
constexpr float kGateHinge = -kCell + 0.01f;
constexpr float kGateDoorWidth = 2 * kCell - 0.07f;

Mesh GatePosts()
{
    return Box(-kCell, -kCell + 0.06f, 0, 1.15f, -0.07f, 0.07f) + Box(kCell - 0.06f, kCell, 0, 1.15f, -0.07f, 0.07f) +
           Box(-kCell - 0.02f, -kCell + 0.08f, 1.15f, 1.22f, -0.09f, 0.09f) +
           Box(kCell - 0.08f, kCell + 0.02f, 1.15f, 1.22f, -0.09f, 0.09f);
}

Mesh GateDoor()
{
    const float w = kGateDoorWidth;
    Mesh door;
    // Five upright boards and two cross battens.
    for (int i = 0; i < 5; ++i)
        door = door + Box(w * i / 5 + 0.005f, w * (i + 1) / 5 - 0.005f, 0.08f, 0.98f, -0.025f, 0.025f);
    return door + Box(0, w, 0.2f, 0.3f, 0.025f, 0.05f) + Box(0, w, 0.72f, 0.82f, 0.025f, 0.05f);
}

// A padlock on the gate's middle, on both faces of the door.
Mesh GateLock()
{
    const float x = kGateHinge + kGateDoorWidth / 2;
    return Box(x - 0.08f, x + 0.08f, 0.42f, 0.6f, -0.09f, 0.09f) +
           Box(x - 0.05f, x + 0.05f, 0.6f, 0.68f, -0.07f, 0.07f);
}

// The pet house: 4 by 4, its door in the middle of the +z wall. The
// ground storey's walls stand on the ground; the upper storey is the floor
// between them, its own walls and the roof.
constexpr float kHouseHalf = 2.0f;
constexpr float kHouseWall = 0.15f;
constexpr float kGroundStoreyHeight = 2.2f;
constexpr float kUpperFloor = 0.15f;
constexpr float kUpperWallHeight = 1.4f;
constexpr float kRoofRise = 1.3f;
constexpr float kHouseDoorHalf = 0.6f;
constexpr float kHouseDoorHeight = 1.8f;

Mesh GroundStoreyWalls()
{
    const float h = kHouseHalf;
    const float t = kHouseWall;
    const float y = kGroundStoreyHeight;
    return Box(-h, h, 0, y, -h, -h + t) + Box(-h, -h + t, 0, y, -h + t, h - t) + Box(h - t, h, 0, y, -h + t, h - t) +
           Box(-h, -kHouseDoorHalf, 0, y, h - t, h) + Box(kHouseDoorHalf, h, 0, y, h - t, h) +
           Box(-kHouseDoorHalf, kHouseDoorHalf, kHouseDoorHeight, y, h - t, h);
}

Mesh UpperStoreyWalls()
{
    const float h = kHouseHalf;
    const float t = kHouseWall;
    const float y0 = kGroundStoreyHeight + kUpperFloor;
    const float y1 = y0 + kUpperWallHeight;
    // Two windows in the front wall.
    return Box(-h, h, y0, y1, -h, -h + t) + Box(-h, -h + t, y0, y1, -h + t, h - t) +
           Box(h - t, h, y0, y1, -h + t, h - t) + Box(-h, -1.4f, y0, y1, h - t, h) + Box(-0.6f, 0.6f, y0, y1, h - t, h) +
           Box(1.4f, h, y0, y1, h - t, h) + Box(-1.4f, -0.6f, y0, y0 + 0.5f, h - t, h) +
           Box(0.6f, 1.4f, y0, y0 + 0.5f, h - t, h) + Box(-1.4f, -0.6f, y1 - 0.3f, y1, h - t, h) +
           Box(0.6f, 1.4f, y1 - 0.3f, y1, h - t, h);
}

// The roof: two slopes meeting over the middle along x, overhanging the
// walls, and a gable at each end.
Mesh Roof()
{
    const float h = kHouseHalf + 0.25f;
    const float y0 = kGroundStoreyHeight + kUpperFloor + kUpperWallHeight;
    const float y1 = y0 + kRoofRise;
    const Point centre = {0, y0 + kRoofRise / 3, 0};
    const Mesh slopes = Quad({-h, y0, h}, {h, y0, h}, {h, y1, 0}, {-h, y1, 0}) +
                        Quad({-h, y0, -h}, {h, y0, -h}, {h, y1, 0}, {-h, y1, 0});
    const float g = kHouseHalf;
    const Mesh gables = Triangle3({-g, y0, g}, {-g, y0, -g}, {-g, y1, 0}) + Triangle3({g, y0, g}, {g, y0, -g}, {g, y1, 0});
    return FacingAwayFrom(slopes, centre) + FacingAwayFrom(gables, centre);
}

// A wooden frame round the house's door, drawn after what is behind it.
Mesh DoorFrame()
{
    const float z0 = kHouseHalf - 0.02f;
    const float z1 = kHouseHalf + 0.08f;
    const float d = kHouseDoorHalf;
    return Box(-d - 0.14f, -d, 0, kHouseDoorHeight + 0.14f, z0, z1) + Box(d, d + 0.14f, 0, kHouseDoorHeight + 0.14f, z0, z1) +
           Box(-d, d, kHouseDoorHeight, kHouseDoorHeight + 0.14f, z0, z1);
}

// The leaves: file name, texture (empty: none), solid, visible, triangles.
std::vector<LeafSpec> Leaves()
{
    const float wall = 1.6f;
    std::vector<LeafSpec> leaves = {
        // The zoo ground.
        {"zoo-grass.leaf", "grass.bmp", true, true, Tiled(Grid(2, 2, 4), 4)},
        // The north-south arm, and the east-west arm along the gateways'
        // line, so that it leads through the east gateway's opening.
        {"zoo-path.leaf", "path.bmp", false, true,
         Tiled(Rect(-kPathHalfWidth, kPathHalfWidth, -kPathEnd, kGatewayZ - kPathHalfWidth, kPathHeight) +
                   Rect(-kPathHalfWidth, kPathHalfWidth, kGatewayZ + kPathHalfWidth, kSouth, kPathHeight) +
                   Rect(-kPathEnd, kPathEnd, kGatewayZ - kPathHalfWidth, kGatewayZ + kPathHalfWidth, kPathHeight),
               2)},
        // The meadow's path, from its gateway in the west to its middle.
        {"zoo-meadow-path.leaf", "path.bmp", false, true,
         Tiled(Rect(-kPathEnd, 0, kGatewayZ - kPathHalfWidth, kGatewayZ + kPathHalfWidth, kPathHeight), 2)},
        {"zoo-hill.leaf", "grass.bmp", true, true, Tiled(Mound(7, 3, 1), 4)},
        {"zoo-bank.leaf", "grass.bmp", true, true,
         Tiled(Bank(kWest, kEast, kBankFoot, kBankCrest, kNorth, kBankHeight), 4)},
        {"zoo-wall.leaf", "wall.bmp", true, true,
         Tiled(Box(0, kTile, 0, wall, -0.25f, 0.25f, kAllFaces & ~kBottom), 2)},
        {"zoo-wall-post.leaf", "wall.bmp", true, true,
         Tiled(Box(-0.4f, 0.4f, 0, wall + 0.3f, -0.4f, 0.4f, kAllFaces & ~kBottom), 2)},
        // A gateway between the rooms: two pillars and a lintel, drawn but
        // not met, so that nothing snags on them on the way through.
        {"zoo-gateway.leaf", "wall.bmp", false, true,
         Tiled(Box(-0.3f, 0.3f, 0, 3, -1.9f, -1.3f, kAllFaces & ~kBottom) +
                   Box(-0.3f, 0.3f, 0, 3, 1.3f, 1.9f, kAllFaces & ~kBottom) +
                   Box(-0.4f, 0.4f, 3, 3.4f, -2, 2),
               2)},

        // Trees and fruit.
        {"kn-tree-trunk.leaf", "bark.bmp", true, true, Tiled(Prism(7, 0.25f, 0.16f, 0, 2.4f), 1)},
        {"kn-tree-canopy.leaf", "foliage.bmp", false, true, Tiled(Sphere(1, 1.7f, 1.25f, 1.7f), 1.5f)},
        // Fruit is drawn but not met: a pet walks right up to a fruit to
        // eat it, however big the pet.
        {"fruit1.leaf", "fruit.bmp", false, true, Fruit(0.24f, 0.22f, kFruitRed, 0.1f)},
        {"fruit2.leaf", "fruit.bmp", false, true, Fruit(0.17f, 0.3f, kFruitYellow, 0.08f)},
        {"fruit3.leaf", "fruit.bmp", false, true, Fruit(0.26f, 0.25f, kFruitOrange, 0.05f)},
        {"fruit4.leaf", "fruit.bmp", false, true, Fruit(0.2f, 0.21f, kFruitPurple, 0.12f)},

        // The day and night skies.
        {"skybox.leaf", "sky-day.bmp", false, true,
         SkyBox({0.1f, 0.96f, 0.9f, 0.99f}, {0.1f, 0.004f, 0.9f, 0.008f})},
        {"nightbox.leaf", "sky-night.bmp", false, true, SkyBox(kWholeTexture, {0.1f, 0.004f, 0.9f, 0.008f})},

        // The text-entry cursor: a bar as high as the letters, standing up.
        {"cursor.leaf", "wh8.bmp", false, true,
         Tiled(Box(0, 0.1f, 0, kGlyphRows * kPixel, 0, kLetterDepth), 1)},

        // Graves: a headstone and a cross.
        {"grave1.leaf", "stone.bmp", true, true,
         Tiled(Box(-0.5f, 0.5f, 0, 0.15f, -0.3f, 0.3f) + Box(-0.38f, 0.38f, 0.15f, 0.95f, -0.1f, 0.1f) +
                   Moved(TurnedX(Prism(10, 0.38f, 0.38f, -0.1f, 0.1f), 90), 0, 0.95f, 0),
               1)},
        {"grave2.leaf", "stone.bmp", true, true,
         Tiled(Box(-0.45f, 0.45f, 0, 0.12f, -0.45f, 0.45f) + Box(-0.09f, 0.09f, 0.12f, 1.25f, -0.09f, 0.09f) +
                   Box(-0.38f, 0.38f, 0.78f, 0.96f, -0.09f, 0.09f),
               1)},

        // The keeper's camera: a body, a lens looking along +z, a finder
        // and a button.
        {"cam.leaf", "camera.bmp", true, true,
         Fit(Box(-0.3f, 0.3f, 0, 0.36f, -0.18f, 0.18f), kCameraMetal) +
             Fit(Moved(TurnedX(Prism(10, 0.12f, 0.1f, 0, 0.14f), 90), 0, 0.18f, 0.18f), kCameraGlass) +
             Fit(Box(-0.22f, -0.08f, 0.36f, 0.44f, -0.08f, 0.04f), kCameraMetal) +
             Fit(Box(0.14f, 0.22f, 0.36f, 0.4f, -0.05f, 0.03f), kCameraGlass)},
        // Neither drawn nor met: it makes the camera's sphere reach up to
        // the keeper's middle, so that he touches the small camera as he
        // comes to stand at it.
        {"cam-reach.leaf", "", false, false, Box(-0.35f, 0.35f, 0, 1.1f, -0.3f, 0.35f)},

        // The organ as the shop shows it (in the zoo it is a character): a
        // wooden cabinet with its keyboard's shelf and six metal pipes.
        {"organ-shop.leaf", "wood.bmp", false, true,
         Tiled(Box(-0.54f, 0.54f, 0, 0.84f, -0.21f, 0.21f) + Box(-0.45f, 0.45f, 0.55f, 0.62f, 0.21f, 0.39f), 1)},
        {"organ-shop-pipes.leaf", "camera.bmp", false, true,
         Fit(Box(-0.51f, -0.39f, 0.84f, 1.14f, -0.12f, 0) + Box(-0.33f, -0.21f, 0.84f, 1.29f, -0.12f, 0) +
                 Box(-0.15f, -0.03f, 0.84f, 1.47f, -0.12f, 0) + Box(0.03f, 0.15f, 0.84f, 1.47f, -0.12f, 0) +
                 Box(0.21f, 0.33f, 0.84f, 1.29f, -0.12f, 0) + Box(0.39f, 0.51f, 0.84f, 1.14f, -0.12f, 0),
             kCameraMetal)},

        // The shop's interior, seen from the customer's side of its counter
        // (the shop's camera stands at z 7 above the floor): a tiled floor
        // running under the camera, papered walls seen from inside, the
        // counter the row of items stands on, and shelves on the back wall.
        {"shop-floor.leaf", "path.bmp", true, true, Tiled(Rect(-7, 7, -6, 8, 0), 2)},
        {"shop-walls.leaf", "wallpaper.bmp", true, true,
         Tiled(FacingTowards(Box(-7, 7, 0, 5, -6, 8, kLeft | kRight | kBack), {0, 2, 0}), 2)},
        {"shop-counter.leaf", "wood.bmp", true, true,
         Tiled(Box(-6, 6, 0, 1.1f, -0.8f, 0.8f, kAllFaces & ~kBottom) +
                   Box(-6.2f, 6.2f, 1.1f, 1.2f, -0.9f, 0.9f),
               1)},
        {"shop-shelf.leaf", "wood.bmp", true, true,
         Tiled(Box(-1.5f, -1.4f, 0, 2.6f, -5.9f, -5.3f) + Box(1.4f, 1.5f, 0, 2.6f, -5.9f, -5.3f) +
                   Box(-1.4f, 1.4f, 0.8f, 0.85f, -5.9f, -5.3f) + Box(-1.4f, 1.4f, 1.6f, 1.65f, -5.9f, -5.3f) +
                   Box(-1.4f, 1.4f, 2.4f, 2.45f, -5.9f, -5.3f),
               1)},

        // Collision volumes: solid, never drawn.
        {"coll_hex.leaf", "", true, false, Prism(6, 0.8f, 0.8f, 0, 1.2f)},
        {"coll_hex2.leaf", "", true, false, Prism(6, 0.5f, 0.5f, 0, 0.8f)},
        // The camera's ground, a flat plate the keeper may walk onto, and
        // the organ's cabinet with its keyboard and pipes.
        {"cam-coll.leaf", "", true, false, Rect(-0.3f, 0.3f, -0.2f, 0.32f, 0.02f)},
        {"organ-coll.leaf", "", true, false, Box(-0.56f, 0.56f, 0, 1.5f, -0.24f, 0.4f)},

        // The keeper's destination sign, pointing down at the spot, and the
        // flowers in the grass.
        {"arrow.leaf", "arrow.bmp", false, true,
         Tiled(Prism(4, 0, 0.28f, 0, 0.35f) + Prism(4, 0.09f, 0.09f, 0.35f, 0.85f), 0.5f)},
        {"pet-flower.leaf", "flower.bmp", false, true, Flower()},
        // The blocks the keeper builds with, each filling its grid cell.
        {"block-crate.leaf", "wood.bmp", true, true, Tiled(Box(-kCell, kCell, 0, 1, -kCell, kCell), 1)},
        {"block-stone.leaf", "stone.bmp", true, true, Tiled(Box(-kCell, kCell, 0, 1, -kCell, kCell), 1)},
        {"ramp.leaf", "stone.bmp", true, true, Tiled(Wedge(), 1)},
        {"rock.leaf", "stone.bmp", true, true,
         Tiled(FacingAwayFrom(Moved(Sphere(1, 0.46f, 0.38f, 0.44f), 0, 0.38f, 0), {0, 0.38f, 0}), 1)},
        {"fence.leaf", "wood.bmp", true, true, Tiled(FencePanel(), 0.5f)},
        {"gate-posts.leaf", "wood.bmp", false, true, Tiled(GatePosts(), 0.5f)},
        {"gate-door.leaf", "wood.bmp", true, true, Tiled(GateDoor(), 0.5f)},
        {"gate-lock.leaf", "camera.bmp", false, true, Fit(GateLock(), kCameraMetal)},
        // The pet house's two storeys, the boxes of their insides (solid, so
        // that they have extents; never drawn, never met: nothing holds
        // them but the level worker that measures them) and its door frame.
        {"house-walls.leaf", "wall.bmp", true, true, Tiled(GroundStoreyWalls(), 2)},
        {"house-floor.leaf", "wood.bmp", false, true,
         Tiled(Rect(-kHouseHalf + kHouseWall, kHouseHalf - kHouseWall, -kHouseHalf + kHouseWall,
                    kHouseHalf - kHouseWall, 0.02f),
               1)},
        {"house-upper-floor.leaf", "wood.bmp", true, true,
         Tiled(Box(-kHouseHalf, kHouseHalf, kGroundStoreyHeight, kGroundStoreyHeight + kUpperFloor, -kHouseHalf,
                   kHouseHalf),
               1)},
        {"house-upper-walls.leaf", "wallpaper.bmp", true, true, Tiled(UpperStoreyWalls(), 2)},
        {"house-roof.leaf", "roof.bmp", true, true, Tiled(Roof(), 2)},
        {"house-inside-ground.leaf", "", true, false,
         Box(-kHouseHalf + kHouseWall, kHouseHalf - kHouseWall, 0, kGroundStoreyHeight, -kHouseHalf + kHouseWall,
             kHouseHalf - kHouseWall)},
        {"house-inside-upper.leaf", "", true, false,
         Box(-kHouseHalf + kHouseWall, kHouseHalf - kHouseWall, kGroundStoreyHeight + kUpperFloor,
             kGroundStoreyHeight + kUpperFloor + kUpperWallHeight, -kHouseHalf + kHouseWall,
             kHouseHalf - kHouseWall)},
        {"house-inside-roof.leaf", "", true, false,
         Box(-kHouseHalf + kHouseWall, kHouseHalf - kHouseWall, kGroundStoreyHeight + kUpperFloor + kUpperWallHeight,
             kGroundStoreyHeight + kUpperFloor + kUpperWallHeight + kRoofRise, -kHouseHalf + kHouseWall,
             kHouseHalf - kHouseWall)},
        {"doorway.leaf", "wood.bmp", false, true, Tiled(DoorFrame(), 0.5f)},
        // The shop front: only its walls are met; the roof, the awning and
        // the sign are for the eye.
        {"shop-front-walls.leaf", "shop-boards.bmp", true, true, Tiled(ShopWalls(), 2)},
        {"shop-front-roof.leaf", "roof.bmp", false, true, Tiled(ShopRoof(), 2)},
        {"shop-front-awning.leaf", "awning.bmp", false, true, Tiled(ShopAwning(), 1)},
        {"shop-front-sign.leaf", "wood.bmp", false, true, Tiled(ShopSignBoard(), 1)},
        {"shop-front-letters.leaf", "wh8.bmp", false, true, Tiled(ShopSignLetters(), 1)},
        {"shop-front-windows.leaf", "camera.bmp", false, true, Fit(ShopWindows(), kCameraGlass)},
        {"shop-front-porch.leaf", "wood.bmp", false, true, Tiled(ShopPorchFloor(), 1)},
        {"shop-front-dark.leaf", "black8.bmp", false, true, Tiled(ShopInsideDark(), 1)},
        // The pencil: a wooden hexagonal shaft and its sharpened point.
        {"pencil.leaf", "wood.bmp", false, true,
         Tiled(Prism(6, 0.05f, 0.05f, 0, 0.7f) + Prism(6, 0.05f, 0, 0.7f, 0.85f), 0.5f)},
    };

    // The letters: each glyph as blocks, and an invisible solid strip as
    // wide as the glyph and the gap after it, which is what the text
    // factory measures to move its pen on.
    std::set<int> advances;
    for (const Glyph& glyph : Glyphs()) {
        if (!glyph.rows.empty())
            leaves.push_back({"glyph-" + glyph.leafName + ".leaf", "wh8.bmp", true, true,
                              Tiled(GlyphMesh(glyph, kPixel, kLetterDepth), 1)});
        advances.insert(GlyphAdvance(glyph));
    }
    for (int columns : advances)
        leaves.push_back({"glyph-advance-" + std::to_string(columns) + ".leaf", "", true, false,
                          Rect(0, columns * kPixel, -kGlyphRows * kPixel, 0, 0)});
    return leaves;
}

Placement At(const std::string& file, float x = 0, float y = 0, float z = 0, float yRot = 0)
{
    return {file, x, y, z, 0, yRot, 0};
}

// The file placed at every step of the rectangle, corner first.
std::vector<Placement> Tiles(const std::string& file, float x0, float x1, float z0, float z1, float step)
{
    std::vector<Placement> tiles;
    for (float x = x0; x < x1; x += step) {
        for (float z = z0; z < z1; z += step)
            tiles.push_back(At(file, x, 0, z));
    }
    return tiles;
}

// Wall pieces (kTile long along their +x, their inside towards +z) laid
// from (x0, z0) to (x1, z1) at the height, with a post where each piece
// starts. Runs laid round the ground in the order north, east, south, west
// face inside and close each corner with the next run's first post.
std::vector<Placement> WallRun(float x0, float z0, float x1, float z1, float y)
{
    std::vector<Placement> run;
    const float length = std::hypot(x1 - x0, z1 - z0);
    const float dx = (x1 - x0) / length;
    const float dz = (z1 - z0) / length;
    const float yRot = std::atan2(-dz, dx) * 180 / 3.14159265f;
    const int pieces = int(std::lround(length / kTile));
    for (int i = 0; i < pieces; ++i)
        run.push_back(At("zoo-wall.leaf", x0 + dx * kTile * i, y, z0 + dz * kTile * i, std::round(yRot)));
    for (int i = 0; i < pieces; ++i)
        run.push_back(At("zoo-wall-post.leaf", x0 + dx * kTile * i, y, z0 + dz * kTile * i));
    return run;
}

std::vector<Placement> operator+(std::vector<Placement> a, const std::vector<Placement>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How far behind the title screen's letters the word lies: the title
// stands the word up with a quarter turn about x, which carries this
// offset along y away from its camera, far enough for the whole name to fit
// across the screen with a margin on either side.
constexpr float kTitleWordDepth = 3.6f;

// The title's word of letter files, centred on x = 0, lying flat as the
// glyphs are made (the screen that shows it turns it up), kTitleWordDepth
// behind the origin.
std::vector<Placement> Word(const std::string& text)
{
    std::vector<const Glyph*> glyphs;
    int width = 0;
    for (char c : text) {
        for (const Glyph& glyph : Glyphs()) {
            if (glyph.character == c) {
                glyphs.push_back(&glyph);
                width += GlyphAdvance(glyph);
            }
        }
    }
    std::vector<Placement> letters;
    int pen = 0;
    for (const Glyph* glyph : glyphs) {
        if (!glyph->rows.empty())
            letters.push_back(
                {"_" + glyph->fileName + "_.comp", (pen - width / 2.0f) * kPixel, -kTitleWordDepth, 0, 0, 0, 0});
        pen += GlyphAdvance(*glyph);
    }
    return letters;
}

// Flowers strewn over the meadow: a fixed scatter, the same each build.
std::vector<Placement> Flowers()
{
    std::vector<Placement> flowers;
    unsigned seed = 12345;
    auto next = [&seed](float low, float high) {
        seed = seed * 1103515245u + 12345u;
        return low + (high - low) * float((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < 40; ++i) {
        const float x = next(-19, 19);
        const float z = next(-19, 12);
        flowers.push_back(At("pet-flower.leaf", x, 0, z, std::round(next(0, 359))));
    }
    return flowers;
}

struct CompositeSpec {
    std::string name;
    std::vector<Placement> children;
};

// The height of the shop's floor in its interior.
constexpr float kShopFloor = 1.7f;

std::vector<CompositeSpec> Composites()
{
    std::vector<CompositeSpec> composites = {
        // The zoo's room scenery.
        {"zoo-ground.comp",
         Tiles("zoo-grass.leaf", kWest, kEast, kNorth, kSouth, kTile) +
             std::vector<Placement>{At("zoo-path.leaf"), At("zoo-bank.leaf"), At("zoo-hill.leaf", -12, 0, -9),
                                    At("zoo-hill.leaf", 12, 0, -12, 45), At("zoo-hill.leaf", -11, 0, 10.25f)} +
             WallRun(kWest, kNorth, kEast, kNorth, kBankHeight) + WallRun(kEast, kNorth, kEast, kSouth, 0) +
             WallRun(kEast, kSouth, kWest, kSouth, 0) + WallRun(kWest, kSouth, kWest, kNorth, 0) +
             std::vector<Placement>{At("zoo-gateway.leaf", kGatewayEastX, 0, kGatewayZ)}},
        // The second room, through the gateway: a flat meadow of flowers
        // with hills of its own, walled all round at ground level.
        {"zoo-meadow.comp",
         Tiles("zoo-grass.leaf", kWest, kEast, kNorth, kSouth, kTile) +
             std::vector<Placement>{At("zoo-meadow-path.leaf"), At("zoo-hill.leaf", 10, 0, -10, 30),
                                    At("zoo-hill.leaf", -8, 0, -14), At("zoo-gateway.leaf", kGatewayWestX, 0, kGatewayZ)} +
             Flowers() + WallRun(kWest, kNorth, kEast, kNorth, 0) + WallRun(kEast, kNorth, kEast, kSouth, 0) +
             WallRun(kEast, kSouth, kWest, kSouth, 0) + WallRun(kWest, kSouth, kWest, kNorth, 0)},

        {"kn-tree.comp", {At("kn-tree-trunk.leaf")}},
        {"kn-tree-leaves.comp", {At("kn-tree-canopy.leaf", 0, 2.7f, 0)}},
        {"fruit1.comp", {At("fruit1.leaf")}},
        {"fruit2.comp", {At("fruit2.leaf")}},
        {"fruit3.comp", {At("fruit3.leaf")}},
        {"fruit4.comp", {At("fruit4.leaf")}},
        {"skybox.comp", {At("skybox.leaf")}},
        {"nightbox.comp", {At("nightbox.leaf")}},
        {"cursor.comp", {At("cursor.leaf")}},
        {"_tkn_.comp", Word("tovu kolbrin")},
        {"grave1.comp", {At("grave1.leaf")}},
        {"grave2.comp", {At("grave2.leaf")}},
        {"cam.comp", {At("cam.leaf"), At("cam-reach.leaf")}},
        {"organ-shop.comp", {At("organ-shop.leaf"), At("organ-shop-pipes.leaf")}},
        {"block-crate.comp", {At("block-crate.leaf")}},
        {"block-stone.comp", {At("block-stone.leaf")}},
        {"ramp.comp", {At("ramp.leaf")}},
        {"rock.comp", {At("rock.leaf")}},
        {"fence.comp", {At("fence.leaf")}},
        // The gate: its first child holds the door as its own first child,
        // hung at the hinge, so that the door's turn swings it.
        {"gate.comp", {At("gate-swing.comp", kGateHinge), At("gate-posts.leaf")}},
        {"gate-swing.comp", {At("gate-door.leaf")}},
        {"gate-lock.comp", {At("gate-lock.leaf")}},
        {"house-ground.comp", {At("house-walls.leaf"), At("house-floor.leaf")}},
        // The roof is a storey of its own over the upper one, so that it
        // turns see-through over a keeper on either floor.
        {"house-upper.comp", {At("house-upper-floor.leaf"), At("house-upper-walls.leaf")}},
        {"house-roof.comp", {At("house-roof.leaf")}},
        {"house-inside-ground.comp", {At("house-inside-ground.leaf")}},
        {"house-inside-upper.comp", {At("house-inside-upper.leaf")}},
        {"house-inside-roof.comp", {At("house-inside-roof.leaf")}},
        {"doorway.comp", {At("doorway.leaf")}},
        {"shop-front.comp",
         {At("shop-front-walls.leaf"), At("shop-front-roof.leaf"), At("shop-front-awning.leaf"),
          At("shop-front-sign.leaf"), At("shop-front-letters.leaf"), At("shop-front-windows.leaf"),
          At("shop-front-porch.leaf"), At("shop-front-dark.leaf")}},
        // The shop's interior: its floor 1.7 above the shop's origin, so
        // that the counter's top lies just under the row of items (at y 3),
        // and the shelves either side of Velka stocked with what the shop
        // sells.
        {"shop-in.comp",
         {At("shop-floor.leaf", 0, kShopFloor, 0), At("shop-walls.leaf", 0, kShopFloor, 0),
          At("shop-counter.leaf", 0, kShopFloor, 0), At("shop-shelf.leaf", -4, kShopFloor, 0),
          At("shop-shelf.leaf", 4, kShopFloor, 0),
          // The goods: fruit on the shelves and a camera, blocks and a rock
          // on the floor by the walls.
          At("fruit1.leaf", -4.8f, kShopFloor + 1.65f, -5.6f),
          At("fruit2.leaf", -4.1f, kShopFloor + 1.65f, -5.6f),
          At("fruit3.leaf", -3.4f, kShopFloor + 1.65f, -5.6f),
          At("fruit4.leaf", -4.4f, kShopFloor + 0.85f, -5.6f),
          At("fruit1.leaf", -3.6f, kShopFloor + 0.85f, -5.6f),
          At("cam.leaf", 4, kShopFloor + 1.65f, -5.6f),
          At("fruit3.leaf", 3.6f, kShopFloor + 0.85f, -5.6f),
          At("fruit2.leaf", 4.4f, kShopFloor + 0.85f, -5.6f),
          At("block-crate.leaf", -6.3f, kShopFloor, -5.3f),
          At("block-crate.leaf", -6.3f, kShopFloor + 1, -5.3f),
          At("block-stone.leaf", -6.3f, kShopFloor, -4.2f),
          At("rock.leaf", 6.2f, kShopFloor, -4.8f)}},
    };
    for (const Glyph& glyph : Glyphs()) {
        CompositeSpec letter{"_" + glyph.fileName + "_.comp", {}};
        if (!glyph.rows.empty())
            letter.children.push_back(At("glyph-" + glyph.leafName + ".leaf"));
        letter.children.push_back(At("glyph-advance-" + std::to_string(GlyphAdvance(glyph)) + ".leaf"));
        composites.push_back(letter);
    }
    return composites;
}

// The tree's leaves in three colours over a pale foliage texture.
const AttribSpec kAttribs[] = {
    {"kn-tree-leaves-red.attr", "colour", {0.95f, 0.35f, 0.3f, 1}, "kn-tree-leaves.comp"},
    {"kn-tree-leaves-yellow.attr", "colour", {1, 0.85f, 0.3f, 1}, "kn-tree-leaves.comp"},
    {"kn-tree-leaves-blue.attr", "colour", {0.4f, 0.55f, 1, 1}, "kn-tree-leaves.comp"},
};

// Name; global ambient; direction the light comes from; light ambient,
// diffuse and specular. Under "Normal.lite" a floor gets 0.3 + 0.1 + 0.6 x
// 0.6 (its cosine to the direction 0, 3, 4) = 0.76 of its texture's
// brightness, and a wall facing the light 0.88.
const LightSpec kLights[] = {
    {"Normal.lite", {0.3f, 0.3f, 0.3f, 1}, {0, 3, 4}, {0.1f, 0.1f, 0.1f, 1}, {0.6f, 0.6f, 0.6f, 1},
     {0.2f, 0.2f, 0.2f, 1}},
    {"zoo.lite", {0.32f, 0.3f, 0.28f, 1}, {-2, 3, 4}, {0.1f, 0.1f, 0.1f, 1}, {0.65f, 0.6f, 0.5f, 1},
     {0.2f, 0.2f, 0.2f, 1}},
    {"indoor.lite", {0.45f, 0.42f, 0.38f, 1}, {0, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.5f, 0.48f, 0.45f, 1},
     {0, 0, 0, 1}},
};

// Billboards: name; texture and its alpha image; half side; upright. The
// sky's sun, moon, sparkle and shooting star stand far off, so they are
// large; the player's trail and the floaters hang about the pets.
const BillSpec kBills[] = {
    {"sun.bill", "sun.bmp", "sun_a.bmp", 18, false},
    // Upright, so that the crescent keeps its tilt when the camera rolls.
    {"moon.bill", "moon.bmp", "moon_a.bmp", 12, true},
    {"sunsparkle.bill", "sparkle.bmp", "sparkle_a.bmp", 6, false},
    {"shstar.bill", "shstar.bmp", "shstar_a.bmp", 2.5f, false},
    {"pet-trail.bill", "pet-trail.bmp", "pet-trail_a.bmp", 0.2f, false},
    {"pet-floater.bill", "pet-floater.bmp", "pet-floater_a.bmp", 0.12f, false},
    // The particles of the pets' star burst and of the hearts a fed pet gives.
    {"pet-star.bill", "shstar.bmp", "shstar_a.bmp", 0.12f, false},
    {"pet-heart.bill", "pet-heart.bmp", "pet-heart_a.bmp", 0.15f, false},
    // The speech bubble a pet shows over its head when it asks for
    // something; the model of the thing turns inside it.
    {"speech-bubble.bill", "speech-bubble.bmp", "speech-bubble_a.bmp", 0.6f, false},
};

// Moving props: the pencil turns slowly where it stands; the arrow over the
// object at hand bobs up and down by 0.1 once a second. The keeper draws the
// arrow at the object's feet, so the arrow itself floats 2 above them, over
// an egg, a block or a grown pet.
const MoveSpec kMoves[] = {
    {"pencil.move", "pencil.leaf", {0, 0, 0, 0, 0, 0}, "rotate", {0, 45, 0}},
    {"lusk-flag-arrow.move", "arrow.leaf", {0, 0, 0, 0, 0, 0}, "shm_move", {0, 0, 0, 0, 1, 0, 0.1f, 2.0f, 0, 0, 0, 0}},
};

// The files this tool writes, which an earlier run may have left.
const std::vector<std::string> kSceneExtensions = {".leaf", ".leafb", ".comp", ".attr", ".lite", ".bill",
    ".move"};

// Each file name may be written once.
bool Claim(std::set<std::string>& names, const std::string& name)
{
    if (names.insert(name).second)
        return true;
    std::printf("tovu-scenegen: %s is described twice\n", name.c_str());
    return false;
}

int Run(const std::string& folder, bool text)
{
    if (!ClearToolFolder("tovu-scenegen", folder, kSceneExtensions))
        return 1;
    File::SetRoot(folder, "/");
    std::set<std::string> names;
    for (const LeafSpec& leaf : Leaves()) {
        if (!Claim(names, leaf.name) || !WriteLeaf(leaf, !text))
            return 1;
    }
    for (const CompositeSpec& composite : Composites()) {
        if (!Claim(names, composite.name) || !WriteComposite(composite.name, composite.children))
            return 1;
    }
    for (const AttribSpec& attrib : kAttribs) {
        if (!Claim(names, attrib.name) || !WriteAttrib(attrib))
            return 1;
    }
    for (const LightSpec& light : kLights) {
        if (!Claim(names, light.name) || !WriteLighting(light))
            return 1;
    }
    for (const BillSpec& bill : kBills) {
        if (!Claim(names, bill.name) || !WriteBillboard(bill))
            return 1;
    }
    for (const MoveSpec& move : kMoves) {
        if (!Claim(names, move.name) || !WriteMovingSolid(move))
            return 1;
    }
    return 0;
}

}

}
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool text = !arguments.empty() && arguments[0] == "--text";
    if (text)
        arguments.erase(arguments.begin());
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
        std::printf("usage: tovu-scenegen [--text] OUTPUT_FOLDER\n");
        return 2;
    }
    return Tovu::SceneGen::Run(arguments[0], text);
}
