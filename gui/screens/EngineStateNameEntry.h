#pragma once
#include "gui/screens/EngineStateEnterText.h"

#include <string>

namespace Tovu {

class GuiElement;

// What the screens that take a player's name share (the name entry of a
// new player, the name editor): the space bar types a space, every key
// press clicks and clears the complaint shown under the entry before it is
// handled, and the mouse's button goes to the screen's buttons.
class EngineStateNameEntry : public EngineStateEnterText {
public:
    void OnButton1(bool down) override;
    void OnKey(char key, bool down) override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The last complaint shown under the entry; empty when none.
    const std::string& GetMessage() const { return m_message; }

protected:
    // The screen's buttons; null until loaded.
    virtual GuiElement* GetControls() const = 0;

    std::string m_message;
};

}
