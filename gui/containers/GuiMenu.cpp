/*
 * Turns lines of text into buttons in two passes: the first makes them and finds the greatest
 * width, the second gives each its row.
 */
#include "gui/containers/GuiMenu.h"

#include "foundation/files/File.h"

#include <string>

namespace Tovu {

GuiMenu::GuiMenu() = default;

GuiMenu::~GuiMenu() = default;

bool GuiMenu::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of menu items.");
        return false;
    }
    if (count <= 0) {
        SetSize(0, 0);
        return true;
    }
    float widest = 0.0f;
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (!file->GetLocalisedString(text)) {
            file->ReportError("Failed to load menu text.");
            return false;
        }
        SharedPtr<GuiElement> button;
        // Without a creator the button stays null and the load fails below.
        if (m_buttonCreator) {
            m_buttonCreator->SetText(text);
            m_buttonCreator->SetFont(m_font);
            button = m_buttonCreator->CreateButton();
        }
        if (!button) {
            file->ReportError("Failed to create button");
            return false;
        }
        if (button->GetWidth() > widest)
            widest = button->GetWidth();
        AddChild(button);
    }
    float y = 0.0f;
    // Three buttons 1.5 high get rows 0, 1.5 and 3; with widths 8, 10 and 6 the menu becomes 10
    // wide and 4.5 high.
    for (int i = 0; i < GetNumChildren(); ++i) {
        SharedPtr<GuiElement> child = GetChild(i);
        child->SetLocalPos(y, 0);
        y += child->GetHeight();
    }
    SetSize(widest, y);
    return true;
}

}
