#pragma once
#include "foundation/core/SharedPtr.h"
#include "zoo/commands/PetCommand.h"

#include <array>
#include <string>

namespace Tovu {

// STAND-IN for the zoo's HUD button bar (Singleton<Hud>) until the HUD is
// built: it keeps the label and command of each button and draws nothing.
// Pressing a shown button runs its command.
class Hud {
public:
    static constexpr int kNumButtons = 4;

    void HideAll();
    // The number of buttons the bar has.
    int GetNumButtons() const { return kNumButtons; }
    // Shows button index with the label and command; an index outside the
    // bar is ignored.
    void SetButton(int index, const std::string& text, SharedPtr<PetCommand> command);
    bool IsShown(int index) const;
    // Empty for a hidden button or an index outside the bar.
    std::string GetText(int index) const;
    SharedPtr<PetCommand> GetCommand(int index) const;
    // Runs the shown button's command; false when the button is hidden.
    bool PressButton(int index);

private:
    struct Button {
        bool isShown = false;
        std::string text;
        SharedPtr<PetCommand> command;
    };
    std::array<Button, kNumButtons> m_buttons;
};

}
