/*
 * Shows caption text that ignores the mouse. Load and SetText store each line with its measured
 * width, and Draw hands these to DrawCaption without measuring again.
 */
#include "gui/buttons/GuiText.h"

#include "foundation/files/File.h"
#include "gui/buttons/GuiCaption.h"
#include "gui/elements/GuiRecords.h"

namespace Tovu {

GuiText::GuiText()
{
    // Only the height changes; DrawCaption adds half of it, 0.5, when it works out the row.
    SetSize(GetWidth(), 1.0f);
}

GuiText::~GuiText() = default;

void GuiText::Draw()
{
    for (const auto& line : m_lines)
        DrawCaption(*this, m_font, m_fontSize, m_textColour, line.first, line.second);
}

bool GuiText::Load(File* file)
{
    std::string text;
    if (!file->GetLocalisedString(text)) {
        file->ReportError("Expected text.");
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
    m_font = font;
    m_fontSize = fontSize;
    // Comes after the font is stored, because SetText measures with m_font.
    SetText(text);
    float xpos = 0.0f;
    if (!GetGuiFloat(file, xpos)) {
        file->ReportError("Expected button xpos");
        return false;
    }
    float ypos = 0.0f;
    if (!GetGuiFloat(file, ypos)) {
        file->ReportError("Expected button ypos");
        return false;
    }
    SetLocalPos(ypos, xpos);
    return true;
}

// Left empty, like OnMouseButton, so that the inherited mouse handling does not run for plain
// text.
void GuiText::OnMousePos(int, int)
{
}

void GuiText::OnMouseButton(bool, bool, bool)
{
}

void GuiText::SetText(const std::string& text)
{
    // Replaces all earlier lines with one. A later SetFont does not measure again, so the text
    // must then be set anew.
    m_lines.assign(1, std::make_pair(text, MeasureCaption(m_font, text)));
}

}
