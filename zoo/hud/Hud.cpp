/*
 * Runs a bar of command buttons built from a menu file. Load makes the menu and has to come first,
 * as without it the lookups find no button. SetButton then fills and shows one button and sends
 * the bar flying in from below, and HideAll takes the buttons away again. Everything that needs a
 * button goes through GetItem and GetButton, which answer null when there is none. While the
 * tutorial box shows, the bar is neither drawn nor given mouse buttons.
 */
#include "zoo/hud/Hud.h"

#include "foundation/core/Colour.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/commands/GuiCommand.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/styles/GameFont.h"
#include "zoo/hud/Tutorial.h"

namespace Tovu {

namespace {

constexpr float kButtonWidth = 7.0f;
constexpr float kButtonHeight = 1.5f;
constexpr float kFontSize = 0.75f;
// Below the bottom of the screen, where every fly-in starts.
constexpr float kStartRow = 20.0f;
constexpr float kFlyTime = 0.2f;
constexpr float kBarCentre = 12.5f;

// A button holds its command as a GuiCommand; the HUD's are PetCommands.
SharedPtr<PetCommand> FromButton(const SharedPtr<GuiCommand>& command)
{
    // The cast makes this null for a command of another kind, so callers must be ready for an
    // empty pointer.
    return SharedPtr<PetCommand>(dynamic_cast<PetCommand*>(command.GetPtr()));
}

float ButtonRow()
{
    static const float s_row = Singleton<SingleEngine>::Instance()->GetConfigFloat("hud-button-y");
    return s_row;
}

bool IsTutorialShowing()
{
    return Singleton<Tutorial>::Instance()->IsVisible();
}

}

Hud::Hud() = default;

Hud::~Hud() = default;

bool Hud::Load()
{
    m_menu = SharedPtr<GuiMenu>(new GuiMenu);
    SharedPtr<ButtonCreator> creator(new SendableButtonCreator);
    creator->SetSize(kButtonWidth, kButtonHeight);
    creator->SetButtonFile("tkn-hud-button.txt");
    creator->SetTextColour(Colour(1, 1, 1, 1));
    m_menu->SetButtonCreator(creator);
    m_menu->SetFont(GetGameFont());
    // The menu already holds this same creator, so the size still reaches it; what matters is that
    // all settings are made before OpenAndLoad builds the buttons.
    creator->SetFontSize(kFontSize);
    return m_menu->OpenAndLoad("tkn-hud-menu.txt");
}

void Hud::SetButton(int i, const std::string& text, SharedPtr<PetCommand> command)
{
    if (command)
        command->SetButtonIndex(i);
    GuiSendable* item = GetItem(i);
    GuiTextButton* button = GetButton(i);
    if (!item || !button)
        return;
    item->SetVisible(true);
    button->SetText(text);
    button->SetCommand(command.GetPtr());
    // Each call lays out buttons 0 to i afresh as a bar of i + 1, so buttons are to be set in
    // rising order and the last call decides the layout. With i = 1 the left edges are 12.5 - 7 =
    // 5.5 and 12.5, and the bar spans 5.5 to 19.5 around its centre.
    for (int k = 0; k <= i; ++k) {
        GuiSendable* shown = GetItem(k);
        if (!shown)
            continue;
        const float x = kButtonWidth * k + kBarCentre - 0.5f * kButtonWidth * (i + 1);
        // Earlier buttons are put back at the start too, so that the whole bar rises together.
        // Mind the arguments: the row comes first here, the column first in SendTo.
        shown->SetLocalPos(kStartRow, x);
        shown->SendTo(x, ButtonRow(), kFlyTime);
    }
}

void Hud::HideAll()
{
    if (!m_menu)
        return;
    // Labels and commands stay in the hidden buttons, which is why GetText and GetCommand ask
    // IsShown first.
    for (int i = 0; i < m_menu->GetNumChildren(); ++i)
        m_menu->GetChild(i)->SetVisible(false);
}

void Hud::Draw()
{
    if (m_menu && !IsTutorialShowing())
        m_menu->Render();
}

void Hud::OnMouseButton(bool down)
{
    // The same condition as in Draw, so that a bar which is not drawn takes no clicks.
    if (m_menu && !IsTutorialShowing())
        m_menu->OnMouseButton(down, false, false);
}

bool Hud::IsMouseOver() const
{
    if (!m_menu)
        return false;
    for (int i = 0; i < m_menu->GetNumChildren(); ++i) {
        const SharedPtr<GuiElement> item = m_menu->GetChild(i);
        if (item->IsVisible() && item->IsMouseOver())
            return true;
    }
    return false;
}

bool Hud::PressButton(int i)
{
    GuiTextButton* button = GetButton(i);
    if (!button)
        return false;
    button->ExecuteCommand();
    return true;
}

int Hud::GetNumButtons() const
{
    return m_menu ? m_menu->GetNumChildren() : 0;
}

bool Hud::IsShown(int i) const
{
    const GuiSendable* item = GetItem(i);
    return item && item->IsVisible();
}

std::string Hud::GetText(int i) const
{
    const GuiTextButton* button = IsShown(i) ? GetButton(i) : nullptr;
    return button ? button->GetText() : std::string();
}

SharedPtr<PetCommand> Hud::GetCommand(int i) const
{
    const GuiTextButton* button = IsShown(i) ? GetButton(i) : nullptr;
    return button ? FromButton(button->GetCommand()) : SharedPtr<PetCommand>();
}

GuiSendable* Hud::GetItem(int i) const
{
    return m_menu ? dynamic_cast<GuiSendable*>(m_menu->GetChild(i).GetPtr()) : nullptr;
}

GuiTextButton* Hud::GetButton(int i) const
{
    GuiSendable* item = GetItem(i);
    // The text button is the first child of the sendable item that moves it.
    return item ? dynamic_cast<GuiTextButton*>(item->GetChild(0).GetPtr()) : nullptr;
}

}
