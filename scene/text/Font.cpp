/*
 * Loads a font from a sheet of equal glyph cells and a table of glyph widths, and prints text on
 * the overlay or at a point in the scene. Load takes its fields in file order, and the sheet has
 * to be loaded before LoadWidths, which divides by the size of a cell. The print methods and
 * GetTextWidth all take their advances from GetCharacterWidth, so measured and printed text agree.
 */
#include "scene/text/Font.h"

#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "foundation/math/VertexBase.h"
#include "scene/text/WordWrap.h"

#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr float kGlyphCellSize = 0.25f;
// A glyph as wide as its cell advances this far at size 1.
constexpr float kFullCellWidth = 0.26f;
constexpr int kWidthLines = 256;
// The states both print methods change, saved by PushAttrib and given back by PopAttrib.
constexpr unsigned kAllFlags = TovuGL::DepthTest | TovuGL::Lighting | TovuGL::Blend;

}

Font::Font(const std::string& name) : m_name(name) {}

Font::~Font() = default;

bool Font::Load(File& file)
{
    if (!file.GetFloat(m_size)) {
        file.ReportError("Expected font point size.");
        return false;
    }
    std::string bitmapName;
    if (!file.GetDataLine(bitmapName)) {
        file.ReportError("Expected font bitmap name.");
        return false;
    }
    std::string alphaName;
    if (!file.GetDataLine(alphaName)) {
        file.ReportError("Expected font alpha name.");
        return false;
    }
    // A sheet needs at least one cell each way, as the cell arithmetic
    // divides by both counts, and no more than a texture has pixels.
    int xChars = 0;
    if (!file.GetInteger(xChars) || xChars <= 0 || xChars > TextureSequence::kMaxCount) {
        file.ReportError("Expected font x chars");
        return false;
    }
    int yChars = 0;
    if (!file.GetInteger(yChars) || yChars <= 0 || yChars > TextureSequence::kMaxCount) {
        file.ReportError("Expected font y chars");
        return false;
    }
    if (!m_glyphSheet.Load(bitmapName, alphaName, xChars, yChars, kGlyphCellSize, kGlyphCellSize)) {
        file.ReportError("Failed to load texture sequence for font");
        return false;
    }
    if (!file.GetInteger(m_startCharacter)) {
        file.ReportError("Expected font start character");
        return false;
    }
    std::string widthsName;
    if (!file.GetDataLine(widthsName)) {
        file.ReportError("Expected font widths filename");
        return false;
    }
    // No message here, since LoadWidths reports its own failure.
    if (!LoadWidths(widthsName, xChars))
        return false;
    std::printf("FONT: Successfully loaded %s\n", m_name.c_str());
    return true;
}

bool Font::LoadWidths(const std::string& widthsName, int xChars)
{
    File widths(false, File::kImplGlue);
    if (!widths.OpenRead(widthsName)) {
        widths.ReportError("Couldn't open font widths file");
        return false;
    }
    // Widths are given in sheet pixels; a glyph as wide as its cell advances
    // kFullCellWidth. The first line names the font and carries no width.
    const float cellPixels = float(m_glyphSheet.GetTextureWidth()) / float(xChars);
    std::string line;
    widths.GetDataLine(line);
    // Data that ends before kWidthLines lines is no error; the loop just stops.
    for (int i = 0; i < kWidthLines && widths.GetDataLine(line); ++i) {
        // A line "65=12" gives code 65 a width of 12 pixels. Without an equals sign the whole line
        // serves as both, so "12" gives code 12 a width of 12.
        const std::string::size_type equals = line.find('=');
        const std::string codeText = equals == std::string::npos ? line : line.substr(0, equals);
        const std::string widthText = equals == std::string::npos ? line : line.substr(equals + 1);
        const int code = std::atoi(codeText.c_str());
        const int pixels = std::atoi(widthText.c_str());
        // On a sheet 256 pixels wide with 16 columns a cell has 16 pixels, so a glyph of 8
        // advances 8 / 16 * 0.26 = 0.13. The cast has to match the one in GetCharacterWidth, or
        // codes above 127 would be stored and looked up under different indices: 200 becomes -56
        // in both.
        m_widths[static_cast<signed char>(code)] = cellPixels > 0.0f ? float(pixels) / cellPixels * kFullCellWidth : 0.0f;
    }
    return true;
}

float Font::GetCharacterWidth(char c)
{
    return m_widths[static_cast<signed char>(c)] * m_size;
}

// The result is in overlay units, the distance Print moves over the same text, and not in text
// cells: a width of 0.5 covers two cells of 0.25.
float Font::GetTextWidth(const std::string& text)
{
    float width = 0.0f;
    for (char c : text)
        width += GetCharacterWidth(c);
    return width;
}

// With a start character of 32, 'A' (65) is in cell 33. A character below the start gives a
// negative cell, which goes to the sheet as it is.
int Font::GetCell(char c) const
{
    // Both as unsigned codes: a start character of 128 or more taken as a
    // signed character would move every glyph 256 cells on.
    return int(static_cast<unsigned char>(c)) - (m_startCharacter & 0xff);
}

void Font::Print(float x, float y, const std::string& text)
{
    TovuGL::PushAttrib(kAllFlags);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::PushMatrix();
    // Column 4, row 2 lands at x = -2.1, y = 1.3. OverlayRowY gives that same height for row 3,
    // one row further on.
    TovuGL::Translate(0.25f * x - 3.1f, 1.8f - 0.25f * y, -5.0f);
    m_glyphSheet.Bind();
    for (char c : text) {
        // The inner push and pop undo whatever drawing a glyph does to the matrix, while the
        // advance after them stays and adds up along the line.
        TovuGL::PushMatrix();
        m_glyphSheet.Draw(GetCell(c), m_size);
        TovuGL::PopMatrix();
        TovuGL::Translate(GetCharacterWidth(c), 0, 0);
    }
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

void Font::Print3d(const VertexBase& position, float size, const std::string& text, bool upright, bool depthTest)
{
    TovuGL::PushAttrib(kAllFlags);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
    // With the test on, nearer scenery can hide the text; with it off, the text shows through.
    if (depthTest)
        TovuGL::Enable(TovuGL::DepthTest);
    else
        TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::PushMatrix();
    TovuGL::Translate(position.x, position.y, position.z);
    m_glyphSheet.Bind();
    for (char c : text) {
        m_glyphSheet.DrawBillboard(GetCell(c), size, upright);
        // No push surrounds the glyph here, so DrawBillboard has to leave the matrix as it found
        // it. The advance grows with both size and the font's own m_size, which GetCharacterWidth
        // has already multiplied in.
        TovuGL::Translate(size * 8.0f * GetCharacterWidth(c), 0, 0);
    }
    TovuGL::PopMatrix();
    TovuGL::PopAttrib();
}

std::vector<std::string> Font::WrapText(const std::string& text, float width)
{
    return WordWrap(text, width, FontWidthFinder(this));
}

}
