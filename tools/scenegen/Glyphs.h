#pragma once
#include "tools/scenegen/Mesh.h"

#include <string>
#include <vector>

namespace Tovu {
namespace SceneGen {

// One character of the 3-D letters: a bitmap of 7 rows, top row first,
// '#' for a filled pixel; every row has the glyph's width. The space has
// no rows.
struct Glyph {
    char character;
    // The text between the underscores of its letter file ("_a_.comp"), and
    // the name its leaf files are made from.
    std::string fileName;
    std::string leafName;
    std::vector<std::string> rows;
};

constexpr int kGlyphRows = 7;
// Columns the pen moves on past a glyph's last column, and for the space.
constexpr int kGlyphGap = 1;
constexpr int kSpaceColumns = 3;

// Every character the 3-D text factory looks for: the 26 letters, the ten
// digits, the space, '!', '-' and '.'.
const std::vector<Glyph>& Glyphs();

// Columns of the glyph including the gap after it.
int GlyphAdvance(const Glyph& glyph);

// The glyph's filled pixels as blocks of side pixel and the given depth,
// lying in the x-z plane as the letter files hold them: the glyph's left
// edge on x = 0, its baseline on z = 0 and its top towards -z, its front
// face up at y = depth. The text factory turns letters 90 degrees about x,
// which stands them up facing +z. Faces between neighbouring pixels are
// left out.
Mesh GlyphMesh(const Glyph& glyph, float pixel, float depth);

}
}
