#pragma once
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class SolidComponent;
class TextColourizer;
class TextColourizerColourList;

// Bends a line of 3-D text into an arc: the letter at running position s
// along the line stands at the angle s * perUnit + start (degrees).
struct TextArc {
    float start = 0.0f;
    float perUnit = 0.0f;
};

// Builds 3-D text out of per-letter scene files (Singleton<SingleTextFactory>).
// The letter for a character c is "_c_.comp" ("_space_.comp" for a space);
// each letter is recoloured by a colourizer, turned 90 degrees about x and
// placed along x, advanced by its width times the spacing. Only letters,
// digits, the space, "!", "-" and "." are looked up; other characters and
// letters without a file just advance the position. A missing letter file is
// no error and prints nothing.
//
// Init makes the three standard colour lists (cyan-white-blue, seven
// rainbow colours, white) and makes the white one current.
class SingleTextFactory {
public:
    SingleTextFactory();
    ~SingleTextFactory();

    void Init();
    // The current standard list; null before Init.
    TextColourizerColourList* GetColourList() const;

    // One line of text as a new composite of letters. colourizer null means
    // the current standard list (before Init, the letters keep their own
    // colours). With centre, the line is shifted left by half its length.
    SharedPtr<SolidComponent> Create(const std::string& text, TextColourizer* colourizer, bool centre,
                                     float spacing, const TextArc* arc = nullptr);
    // The text split at every "$" into lines 1.6 apart, centred about y = 0
    // (empty lines kept), each made by Create.
    SharedPtr<SolidComponent> CreateMultiLine(const std::string& text, TextColourizer* colourizer, bool centre,
                                              float spacing, const TextArc* arc = nullptr);

    // The name of the letter file for a character.
    static std::string LetterFileName(char c);

private:
    std::vector<SharedPtr<TextColourizer>> m_colourLists;
    int m_currentList = 2;
};

}
