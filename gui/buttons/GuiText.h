#pragma once
#include "foundation/core/Colour.h"
#include "gui/elements/GuiElement.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class File;
class Font;

// A caption without a button: lines of text centred on the element's left
// column (its width is 0). It never reacts to the mouse. Font and font size
// as for GuiTextButton.
//
// Its record: the text (localised), the font name, the font size, xpos (the
// column the text is centred on) and ypos (the row of the element's top).
class GuiText : public GuiElement {
public:
    GuiText();
    ~GuiText() override;

    void Draw() override;
    bool Load(File* file) override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The lines become this one text, measured with the text's font.
    void SetText(const std::string& text);
    // Each line with its measured width.
    const std::vector<std::pair<std::string, float>>& GetLines() const { return m_lines; }
    void SetFont(Font* font) { m_font = font; }
    Font* GetFont() const { return m_font; }
    void SetFontSize(float size) { m_fontSize = size; }
    float GetFontSize() const { return m_fontSize; }
    void SetTextColour(const Colour& colour) { m_textColour = colour; }

private:
    Font* m_font = nullptr;   // owned by the font manager
    std::vector<std::pair<std::string, float>> m_lines;
    float m_fontSize = 1.0f;
    Colour m_textColour{1, 1, 1, 1};
};

}
