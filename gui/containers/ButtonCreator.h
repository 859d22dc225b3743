#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "gui/elements/GuiElement.h"

#include <string>

namespace Tovu {

class Font;

// Makes the buttons of a menu: each a GuiTextButton loaded from the button
// file, then given the creator's size, font, text, font size and text
// colour in place of the file's. The font belongs to the font manager.
class ButtonCreator : public Shareable {
public:
    ButtonCreator();
    ~ButtonCreator() override;

    // Null after a message when the button file cannot be opened or loaded.
    virtual SharedPtr<GuiElement> CreateButton();

    void SetSize(float width, float height);
    void SetButtonFile(const std::string& name) { m_buttonFile = name; }
    // The text of the next button made.
    void SetText(const std::string& text) { m_text = text; }
    void SetFont(Font* font) { m_font = font; }
    void SetFontSize(float size) { m_fontSize = size; }
    void SetTextColour(const Colour& colour) { m_textColour = colour; }

private:
    float m_width = 1.0f;
    float m_height = 1.0f;
    std::string m_buttonFile;
    std::string m_text;
    Font* m_font = nullptr;   // owned by the font manager
    float m_fontSize = 1.0f;
    Colour m_textColour{1, 1, 1, 1};
};

// Makes each button as ButtonCreator does and hands it out inside a
// GuiSendable of its own, so that it can fly.
class SendableButtonCreator : public ButtonCreator {
public:
    SharedPtr<GuiElement> CreateButton() override;
};

}
