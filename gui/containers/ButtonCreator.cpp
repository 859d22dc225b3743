/*
 * Builds one menu button per call from the stored settings, opening and reading the button file
 * again each time; the second creator wraps the first one's result in a container.
 */
#include "gui/containers/ButtonCreator.h"

#include "foundation/files/File.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiSendable.h"

namespace Tovu {

ButtonCreator::ButtonCreator() = default;

ButtonCreator::~ButtonCreator() = default;

SharedPtr<GuiElement> ButtonCreator::CreateButton()
{
    SharedPtr<GuiTextButton> button(new GuiTextButton);
    File file(true, File::kImplGlue);
    if (!file.OpenRead(m_buttonFile)) {
        file.ReportError("Failed to open button file for menu");
        return SharedPtr<GuiElement>();
    }
    if (!button->Load(&file)) {
        file.ReportError("Failed to load GuiTextButton for menu");
        return SharedPtr<GuiElement>();
    }
    // Set after Load, so that these values replace any the file gave.
    button->SetSize(m_width, m_height);
    button->SetFont(m_font);
    button->SetText(m_text);
    button->SetFontSize(m_fontSize);
    button->SetTextColour(m_textColour);
    return button;
}

void ButtonCreator::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

SharedPtr<GuiElement> SendableButtonCreator::CreateButton()
{
    SharedPtr<GuiElement> button = ButtonCreator::CreateButton();
    if (!button)
        return SharedPtr<GuiElement>();
    // The caller gets the wrapper, and AddChild links the button to it, so a click on a button
    // without an action of its own runs the wrapper's.
    SharedPtr<GuiSendable> sendable(new GuiSendable);
    sendable->AddChild(button);
    return sendable;
}

}
