#pragma once
#include <string>
#include <vector>

namespace Tovu {

class Font;

// Measures a string for WordWrap: with a font, its printed width
// (Font::GetTextWidth, size factor included).
class FontWidthFinder {
public:
    explicit FontWidthFinder(Font* font) : m_font(font) {}
    virtual ~FontWidthFinder() = default;
    // 0 without a font.
    virtual float GetWidth(const std::string& text) const;

private:
    Font* m_font;
};

// Breaks the text at spaces into lines no wider than the width, breaking as
// late as possible. One space is dropped at each break; a word wider than
// the width stands alone on its line, unbroken.
std::vector<std::string> WordWrap(const std::string& text, float width, const FontWidthFinder& finder);

}
