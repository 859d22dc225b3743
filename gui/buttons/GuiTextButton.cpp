/*
 * Adds a caption to the layered button, and offers helpers that build one from a file. The
 * caption's width is measured when the text is set and reused at each Draw, so it belongs to the
 * font held at that time.
 */
#include "gui/buttons/GuiTextButton.h"

#include "foundation/files/File.h"
#include "gui/buttons/GuiCaption.h"
#include "gui/elements/GuiRecords.h"

namespace Tovu {

GuiTextButton::GuiTextButton()
{
    SetSize(GetWidth(), 1.0f);
}

GuiTextButton::~GuiTextButton() = default;

void GuiTextButton::Draw()
{
    // Layers first, so that the caption lies on top of them.
    GuiButton::Draw();
    DrawCaption(*this, m_font, m_fontSize, m_textColour, m_text, m_textWidth);
}

bool GuiTextButton::Load(File* file)
{
    // The base record stands first in the file and must be read whole before the caption.
    if (!GuiButton::Load(file))
        return false;
    std::string caption;
    if (!file->GetLocalisedString(caption)) {
        file->ReportError("Expected button text.");
        return false;
    }
    Font* font = nullptr;
    if (!GetGuiFont(file, font))
        return false;
    float fontSize = 0.0f;
    if (!GetGuiFloat(file, fontSize)) {
        file->ReportError("Expected font size");
        return false;
    }
    // Font before text: SetText measures with m_font, and the stored width would otherwise belong
    // to the previous font.
    m_font = font;
    m_fontSize = fontSize;
    SetText(caption);
    return true;
}

void GuiTextButton::SetText(const std::string& text)
{
    m_text = text;
    m_textWidth = MeasureCaption(m_font, text);
}

SharedPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font)
{
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    button->SetFont(font);
    // On failure the local pointer lets go of the half-loaded button and the caller gets null.
    if (!button->OpenAndLoad(fileName))
        return SharedPtr<GuiTextButton>();
    return button;
}

SharedPtr<GuiTextButton> LoadTextButton(const std::string& fileName, Font* font, float width, float height, float top,
                                        float left, GuiElement::CommandFunc action)
{
    SharedPtr<GuiTextButton> button = LoadTextButton(fileName, font);
    if (button) {
        // Done after loading, so these values replace the size and place from the file.
        button->SetSize(width, height);
        button->SetLocalPos(top, left);
        button->SetCommandFunc(action);
    }
    return button;
}

}
