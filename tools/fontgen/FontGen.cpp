// Renders the demo font from a TrueType file with FreeType: a glyph sheet
// (a 24-bit white BMP) with its alpha sheet (the glyph coverage, white
// opaque), the widths file in sheet pixels, and the font list naming it.
//
// The sheet is 16 cells by 8 rows of 32-pixel cells holding the codes 32 to
// 159, row by row from the top of the picture; each glyph stands on a
// baseline 8 pixels above the bottom of its cell.
//
// Usage: tovu-fontgen FONT_FILE OUTPUT_FOLDER
#include "gui/styles/GameFont.h"
#include "tools/common/BmpWriter.h"
#include "tools/common/ToolFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kTool = "tovu-fontgen";
// The name the game asks its font manager for.
constexpr const char* kFontName = Tovu::kGameFontName;
constexpr const char* kSheetName = "cheri.bmp";
constexpr const char* kAlphaName = "cheri-a.bmp";
constexpr const char* kWidthsName = "cheri-widths.txt";
constexpr const char* kListName = "fonts.txt";
constexpr int kColumns = 16;
constexpr int kRows = 8;
constexpr int kCellPixels = 32;
constexpr int kStartCharacter = 32;
constexpr int kPixelHeight = 24;
constexpr int kBaseline = 8;
constexpr int kSheetWidth = kColumns * kCellPixels;
constexpr int kSheetHeight = kRows * kCellPixels;

// A greyscale picture, row 0 at the top.
struct Grey {
    Grey(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

bool WriteText(const std::string& path, const std::string& text)
{
    return Tovu::WriteToolFile(kTool, path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Every pixel of the BMP is grey at the picture's level.
bool WriteGreyBmp(const std::string& path, const Grey& picture)
{
    return Tovu::WriteBmp(kTool, path, picture.width, picture.height, [&picture](int x, int y) {
        const uint8_t level = picture.At(x, picture.height - 1 - y);
        return Tovu::BmpRgb{level, level, level};
    });
}

// Copies the rendered glyph into its cell, clipped to the cell less a
// one-pixel margin so that filtering never picks up a neighbour.
void PlaceGlyph(Grey& sheet, const FT_GlyphSlot glyph, int cell)
{
    const int cellLeft = (cell % kColumns) * kCellPixels;
    const int cellTop = (cell / kColumns) * kCellPixels;
    const int originX = cellLeft + (glyph->bitmap_left > 0 ? glyph->bitmap_left : 0);
    const int baselineY = cellTop + kCellPixels - kBaseline;
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = baselineY - glyph->bitmap_top + int(row);
        if (y <= cellTop || y >= cellTop + kCellPixels - 1)
            continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = originX + int(column);
            if (x < cellLeft || x >= cellLeft + kCellPixels - 1)
                continue;
            sheet.At(x, y) = bitmap.buffer[int(row) * bitmap.pitch + int(column)];
        }
    }
}

std::string FontList()
{
    std::string text;
    text += "// File version\n11\n\n";
    text += "// The fonts of the game; the first one is the on-screen message font.\n";
    text += "// Number of fonts\n1\n\n";
    text += "// Font name\n" + std::string(kFontName) + "\n";
    text += "// Size factor\n1.0\n";
    text += "// Glyph sheet\n" + std::string(kSheetName) + "\n";
    text += "// Glyph coverage (alpha)\n" + std::string(kAlphaName) + "\n";
    text += "// Cells per row\n" + std::to_string(kColumns) + "\n";
    text += "// Rows\n" + std::to_string(kRows) + "\n";
    text += "// Character code of the first cell\n" + std::to_string(kStartCharacter) + "\n";
    text += "// Widths file\n" + std::string(kWidthsName) + "\n";
    return text;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::printf("Usage: tovu-fontgen FONT_FILE OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[2]) + "/";

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::printf("tovu-fontgen: FreeType did not start\n");
        return 1;
    }
    FT_Face face;
    if (FT_New_Face(library, argv[1], 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kPixelHeight) != 0) {
        std::printf("tovu-fontgen: can't read font %s\n", argv[1]);
        FT_Done_FreeType(library);
        return 1;
    }

    Grey coverage(kSheetWidth, kSheetHeight);
    std::vector<int> advances(256, 0);
    for (int code = kStartCharacter; code < 127; ++code) {
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0) {
            std::printf("tovu-fontgen: no glyph for character %d\n", code);
            continue;
        }
        PlaceGlyph(coverage, face->glyph, code - kStartCharacter);
        const int advance = int((face->glyph->advance.x + 63) >> 6);
        advances[size_t(code)] = advance < kCellPixels ? advance : kCellPixels;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    Grey white(kSheetWidth, kSheetHeight);
    white.pixels.assign(white.pixels.size(), 255);

    std::string widths = "// Advance of each character in sheet pixels (cells are 32 pixels wide).\n";
    widths += "// The first data line names the font and is not read as a width.\n";
    widths += std::string(kFontName) + "\n";
    for (int code = 0; code < 256; ++code)
        widths += std::to_string(code) + "=" + std::to_string(advances[size_t(code)]) + "\n";

    const bool ok = WriteGreyBmp(out + kSheetName, white) && WriteGreyBmp(out + kAlphaName, coverage) &&
                    WriteText(out + kWidthsName, widths) && WriteText(out + kListName, FontList());
    return ok ? 0 : 1;
}
