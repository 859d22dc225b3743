#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/SharedPtr.h"
#include "gui/buttons/GuiButton.h"

#include <string>

namespace Tovu {

class File;
class Font;

// A button with a caption centred on it. The font belongs to the font
// manager; null means the message writer's default font. The font size is a
// factor on the font's own size.
//
// Its record: the button's record, then the caption (localised), the font
// name and the font size.
class GuiTextButton : public GuiButton {
public:
    GuiTextButton();
    ~GuiTextButton() override;

    void Draw() override;
    bool Load(File* file) override;

    // Stores the text and measures it with the button's font: set the font
    // first.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    float GetTextWidth() const { return m_textWidth; }
    void SetFont(Font* font) { m_font = font; }
    Font* GetFont() const { return m_font; }
    void SetFontSize(float size) { m_fontSize = size; }
    float GetFontSize() const { return m_fontSize; }
    void SetTextColour(const Colour& colour) { m_textColour = colour; }
    const Colour& GetTextColour() const { return m_textColour; }

private:
    std::string m_text;
    Font* m_font = nullptr;   // owned by the font manager
    float m_textWidth = 0.0f;
    float m_fontSize = 1.0f;
    Colour m_textColour{1, 1, 1, 1};
};

// A text button in the font, loaded from its file; null when the file does
// not load (the file has reported why).
SharedPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font);
// The same, then set to the size and the place and given the action.
SharedPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font, float width, float height, float top,
                                        float left, GuiElement::CommandFunc action);

}
