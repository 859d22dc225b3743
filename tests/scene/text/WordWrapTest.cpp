/*
 * Checks the line breaking of WordWrap against a table of texts and widths. CharacterCounter makes
 * a string's width equal its length, so each expected break can be worked out by counting
 * characters.
 */
#include "scene/text/WordWrap.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

// Every character is one unit wide.
class CharacterCounter : public FontWidthFinder {
public:
    CharacterCounter() : FontWidthFinder(nullptr) {}
    float GetWidth(const std::string& text) const override { return float(text.size()); }
};

TEST(WordWrap, BreaksAtTheLastSpaceThatFits)
{
    // In the first case "aa bb" is 5 wide and fits while "aa bb cc" is 8, so the break falls at
    // the second space, which is dropped.
    const struct { const char* text; float width; std::vector<std::string> lines; } kCases[] = {
        {"aa bb cc", 5, {"aa bb", "cc"}},
        {"aa bb cc", 8, {"aa bb cc"}},
        {"aa bb cc", 2, {"aa", "bb", "cc"}},
        {"", 5, {}},
        {"abcdefgh", 3, {"abcdefgh"}},            // a long word stands alone, unbroken
        {"a abcdefgh b", 3, {"a", "abcdefgh", "b"}},
        {"one  two", 4, {"one ", "two"}},         // only one space goes at a break
        {"aa bb ", 5, {"aa bb"}},
        {"a b c d e f", 3, {"a b", "c d", "e f"}},
    };
    CharacterCounter counter;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
        EXPECT_EQ(WordWrap(c.text, c.width, counter), c.lines);
    }
}

TEST(WordWrap, WithoutAFontEverythingFits)
{
    EXPECT_EQ(WordWrap("aa bb cc", 0.0f, FontWidthFinder(nullptr)), std::vector<std::string>{"aa bb cc"});
}

}
}
