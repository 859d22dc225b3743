#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

// STAND-IN for the base of the HUD's commands until the GUI commands and
// the takeables' HUD commands are built (the real class derives from
// GuiCommand). A command runs when its HUD button is pressed; Do answers
// false, so that no command of the zoo enters the undo history.
class PetCommand : public Shareable {
public:
    PetCommand() = default;
    ~PetCommand() override = default;

    virtual bool Do() { return false; }

    // The HUD button the command sits on; -1 until it is placed.
    void SetButtonIndex(int index) { m_buttonIndex = index; }
    int GetButtonIndex() const { return m_buttonIndex; }

private:
    int m_buttonIndex = -1;
};

}
