#pragma once
#include "tests/support/TovuGLRecorder.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

// A line of text a font printed on the overlay, read back from a recording
// renderer: where it starts (the text cell Font::Print was given) and its
// characters, each decoded from the glyph cell its quad shows.
struct PrintedText {
    float column = 0.0f;
    float row = 0.0f;
    std::string text;
};

// Every non-empty line printed by a font whose glyph sheet has sheetColumns
// cells a row from the character startCode on (the tests' block font: 16
// and 64), in drawing order. A print is a translation to the overlay's depth
// (-5) followed by glyph quads drawn at the origin; other quads (textured
// quads, which are drawn in place) are no glyphs.
inline std::vector<PrintedText> PrintedTexts(const TovuGLRecorder& gl, int sheetColumns = 16, int startCode = 64)
{
    std::vector<PrintedText> printed;
    bool isPrinting = false;
    // The recorder keeps every quad, also those before its log was cleared:
    // the log's quads are the last ones.
    size_t quad = gl.Quads().size();
    for (const std::string& call : gl.Calls())
        quad -= call == "DrawQuad()" ? 1 : 0;
    for (const std::string& call : gl.Calls()) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        if (std::sscanf(call.c_str(), "Translate(%f,%f,%f)", &x, &y, &z) == 3) {
            if (z == -5.0f) {
                printed.push_back({(x + 3.1f) / 0.25f, (1.8f - y) / 0.25f, ""});
                isPrinting = true;
            }
        } else if (call == "PopAttrib()") {
            isPrinting = false;
        } else if (call == "DrawQuad()") {
            const TovuGLRecorder::Quad& q = gl.Quads().at(quad++);
            const TovuGL::Vert& corner = q.verts[0];
            if (!isPrinting || corner.x != 0.0f || corner.y != 0.0f)
                continue;
            // Cell c shows u from (c % columns) / columns and v from
            // 1 - (c / columns) down (one row a sheet).
            const int cellColumn = static_cast<int>(std::lround(corner.u * sheetColumns));
            const int cellRow = static_cast<int>(std::lround(1.0f - q.verts[2].v));
            const int cell = cellColumn + cellRow * sheetColumns;
            printed.back().text += static_cast<char>((cell + startCode) & 255);
        }
    }
    std::vector<PrintedText> lines;
    for (const PrintedText& text : printed) {
        if (!text.text.empty())
            lines.push_back(text);
    }
    return lines;
}

}
