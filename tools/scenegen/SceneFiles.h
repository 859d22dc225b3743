#pragma once
#include "tools/scenegen/Mesh.h"

#include <string>
#include <vector>

namespace Tovu {
namespace SceneGen {

// Writers of the scene files the tool makes, each under File's root. Leaves
// and composites go through the engine's own writers, so they are laid out
// exactly as the engine reads them; attribute, lighting and billboard files
// are written value by value with File in the layout their readers expect.
// Each answers false after a message when the file could not be written
// whole.

struct LeafSpec {
    std::string name;
    // A texture file name, or empty for a leaf drawn without a texture of
    // its own (texture method 4): fine for invisible leaves.
    std::string texture;
    bool isSolid;
    bool isVisible;
    Mesh mesh;
};

// The binary form goes to the name and a "b", which the engine tries first;
// the text form to the name itself. Normals are flat: each triangle keeps
// its own face normal.
bool WriteLeaf(const LeafSpec& leaf, bool binary);

// A child of a composite: its file (any kind) and its placement.
struct Placement {
    std::string file;
    float x, y, z;
    float xRot, yRot, zRot;
};

bool WriteComposite(const std::string& name, const std::vector<Placement>& children);

// An attribute file of a kind whose parameters are floats ("colour",
// "colour-interp", "texrotate", "texscroll"), decorating one solid.
struct AttribSpec {
    std::string name;
    std::string type;
    std::vector<float> parameters;
    std::string solid;
};

bool WriteAttrib(const AttribSpec& attrib);

// A lighting file: the global ambient colour, the direction the light
// shines from, and the light's ambient, diffuse and specular colours
// (red, green, blue, alpha each).
struct LightSpec {
    std::string name;
    float globalAmbient[4];
    float direction[3];
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

bool WriteLighting(const LightSpec& light);

// A billboard file: its texture with an alpha image (whose brightness is
// the texture's alpha), half the side of its square, and whether it stays
// upright while it turns to the camera.
struct BillSpec {
    std::string name;
    std::string texture;
    std::string alpha;
    float size;
    bool isVertical;
};

bool WriteBillboard(const BillSpec& bill);

// A moving solid: its child, the child's placement (x, y, z, then the
// rotations), the motion function's type name and its parameters.
struct MoveSpec {
    std::string name;
    std::string solid;
    float placement[6];
    std::string function;
    std::vector<float> parameters;
};

bool WriteMovingSolid(const MoveSpec& move);

}
}
