#pragma once
#include "gui/commands/GuiCommand.h"

namespace Tovu {

// The base of the commands on the zoo's HUD buttons. Each knows the button
// that shows it (the HUD tells it when it puts it there). Every zoo command
// acts on the zoo and answers false, so that the GUI command handler keeps
// none of them in its undo history: what they do (a pick-up, a drop, a
// block put in place) cannot be undone.
//
// A command does not own the object it acts on; a command that names one
// looks it up again when it runs and does nothing once the object has left
// the game.
class PetCommand : public GuiCommand {
public:
    PetCommand();
    ~PetCommand() override;

    // Does nothing and answers false. The commands built on it call it
    // first, then act, and answer false too.
    bool Do() override;

    // The HUD button the command sits on; -1 until it is placed.
    void SetButtonIndex(int index) { m_buttonIndex = index; }
    int GetButtonIndex() const { return m_buttonIndex; }

private:
    int m_buttonIndex = -1;
};

}
