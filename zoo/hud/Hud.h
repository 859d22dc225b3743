#pragma once
#include "foundation/core/SharedPtr.h"
#include "zoo/commands/PetCommand.h"

#include <string>

namespace Tovu {

class GuiMenu;
class GuiSendable;
class GuiTextButton;

// The zoo's HUD button bar (Singleton<Hud>): the context buttons at the
// bottom of the zoo screen that the object at hand, the carried object or
// the artefact in use offers (pick up, drop, info, rotate, done...). It is
// one menu of flying text buttons; button i is item i of the menu file,
// and the number of buttons is the number of items there.
//
// Objects show buttons as a sequence: HideAll, then SetButton(0, ...),
// SetButton(1, ...) and so on, each with a new command. The shown buttons,
// 7 columns wide, sit edge to edge centred on column 12.5 and fly in from
// below the screen to the row "hud-button-y" each time one is added.
//
// While the tutorial box shows, the bar is neither drawn nor clickable; its
// buttons keep their state and come back when the box closes.
//
// Main thread only.
class Hud {
public:
    Hud();
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Builds the menu from "tkn-hud-menu.txt", every item's button from
    // "tkn-hud-button.txt". False after the files' own messages. Until it
    // has run the bar has no buttons, and showing one does nothing.
    bool Load();

    // Shows button i with the text and binds the command to it (the command
    // learns its index first); buttons 0 to i are laid out again and fly in
    // anew. Nothing for a button the menu does not have.
    void SetButton(int i, const std::string& text, SharedPtr<PetCommand> command);
    // Hides every button (clearing their mouse-over and pressed state).
    void HideAll();
    // The per-frame draw in the 2-D pass; nothing while the tutorial shows.
    void Draw();
    // The left button; ignored while the tutorial shows.
    void OnMouseButton(bool down);
    // The mouse is over a shown button, as the last Draw found it.
    bool IsMouseOver() const;
    // Runs button i's command as if it had been clicked (the click sound
    // first), shown or not and whatever the tutorial box does. False when
    // the menu has no such button.
    bool PressButton(int i);

    // 0 before Load.
    int GetNumButtons() const;
    bool IsShown(int i) const;
    // The text of a shown button; empty when hidden or not there.
    std::string GetText(int i) const;
    // The command of a shown button; null when hidden or not there.
    SharedPtr<PetCommand> GetCommand(int i) const;
    // Item i and its button; null when the menu has no such item.
    GuiSendable* GetItem(int i) const;
    GuiTextButton* GetButton(int i) const;

private:
    SharedPtr<GuiMenu> m_menu;
};

}
