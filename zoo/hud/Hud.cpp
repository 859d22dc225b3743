#include "zoo/hud/Hud.h"

namespace Tovu {

void Hud::HideAll()
{
    for (Button& button : m_buttons)
        button = Button();
}

void Hud::SetButton(int index, const std::string& text, SharedPtr<PetCommand> command)
{
    if (index < 0 || index >= kNumButtons)
        return;
    if (command)
        command->SetButtonIndex(index);
    m_buttons[index] = Button{true, text, command};
}

bool Hud::IsShown(int index) const
{
    return index >= 0 && index < kNumButtons && m_buttons[index].isShown;
}

std::string Hud::GetText(int index) const
{
    return IsShown(index) ? m_buttons[index].text : std::string();
}

SharedPtr<PetCommand> Hud::GetCommand(int index) const
{
    return IsShown(index) ? m_buttons[index].command : SharedPtr<PetCommand>();
}

bool Hud::PressButton(int index)
{
    if (!IsShown(index))
        return false;
    // Held: the command may hide the bar, which releases it.
    const SharedPtr<PetCommand> command = m_buttons[index].command;
    if (command)
        command->Do();
    return true;
}

}
