#pragma once
#include "foundation/core/Shareable.h"
#include "scene/textures/TextureSequence.h"

#include <map>
#include <string>
#include <vector>

namespace Tovu {

class File;
class VertexBase;

// A bitmap font: a glyph sheet of equal cells, one per character code from
// the start character on, a width per character read from a widths file,
// and a size factor applied to the glyph quads and the widths.
//
// Text on the 2-D overlay is placed in text cells: column x, row y is the
// overlay position (0.25 x - 3.1, 1.8 - 0.25 y, -5), so one column is 0.25
// overlay units and rows count downwards.
//
// Main thread only; drawing needs the graphics context.
class Font : public Shareable {
public:
    explicit Font(const std::string& name);
    ~Font() override;

    // Reads the font record: size factor, glyph bitmap name, its alpha name,
    // cells per row, rows, start character and widths file name; loads the
    // glyph sheet and the widths. False after a message.
    bool Load(File& file);

    const std::string& GetName() const { return m_name; }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    int GetStartCharacter() const { return m_startCharacter; }
    const TextureSequence& GetGlyphSheet() const { return m_glyphSheet; }
    // Drops the pointer to the glyph sheet's texture before the texture
    // server deletes it; the widths and the grid stay.
    void ForgetTexture() { m_glyphSheet.ForgetTexture(); }

    // The stored width times the size factor, overlay units. A character the
    // widths file did not list gets an entry of 0.
    float GetCharacterWidth(char c);
    float GetTextWidth(const std::string& text);
    // The glyph cell of a character: its unsigned code minus the low byte of
    // the start character, also taken unsigned (0-255).
    int GetCell(char c) const;

    // Prints at text cell (x, y) on the overlay with lighting and depth test
    // off and blending on; the render flags are restored afterwards.
    void Print(float x, float y, const std::string& text);
    // Prints camera-facing glyphs of the given size from a point of the
    // current scene.
    void Print3d(const VertexBase& position, float size, const std::string& text, bool upright, bool depthTest);
    // Lines no wider than the width, measured with this font.
    std::vector<std::string> WrapText(const std::string& text, float width);

private:
    bool LoadWidths(const std::string& widthsName, int xChars);

    std::string m_name;
    TextureSequence m_glyphSheet;
    float m_size = 1.0f;
    std::map<signed char, float> m_widths;
    int m_startCharacter = 0;
};

}
