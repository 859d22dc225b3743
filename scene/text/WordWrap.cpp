#include "scene/text/WordWrap.h"

#include "scene/text/Font.h"

namespace Tovu {

float FontWidthFinder::GetWidth(const std::string& text) const
{
    return m_font ? m_font->GetTextWidth(text) : 0.0f;
}

std::vector<std::string> WordWrap(const std::string& text, float width, const FontWidthFinder& finder)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty()) {
        // Words move from the end of the line to the front of the carry
        // until the line fits or is one word.
        std::string carry;
        std::string::size_type space;
        while (finder.GetWidth(rest) > width && (space = rest.rfind(' ')) != std::string::npos) {
            carry = rest.substr(space) + carry;
            rest.erase(space);
        }
        lines.push_back(rest);
        if (!carry.empty() && carry[0] == ' ')
            carry.erase(0, 1);
        rest = carry;
    }
    return lines;
}

}
