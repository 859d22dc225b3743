#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateNameEntry.h"

#include <string>

namespace Tovu {

class GuiMenu;

// The name editor ("player-edit"): the player list puts a roster name in,
// the player changes it and takes it with Return or OK. The new name is
// trimmed of surrounding spaces and lower-cased; an empty one or one that
// another player has is refused with a message and the screen stays. The
// same name (in any letter case) leaves the roster alone; another renames
// the player in the roster (saved at once) and lets the game move the
// player's files. Both end on the game's main menu; cancel goes back to
// the player list.
class EngineStatePlayerEdit : public EngineStateNameEntry {
public:
    static constexpr const char* kStateName = "player-edit";
    static constexpr const char* kMainMenuStateName = "pet-main-menu";
    static constexpr const char* kListStateName = "player-maint";

    EngineStatePlayerEdit();
    ~EngineStatePlayerEdit() override;

    // The text entry's files and the two buttons; false, without a message
    // of its own, when one cannot be had.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void Accept() override;
    void Cancel() override;

    // The name being edited: it becomes the text, with the cursor at its end.
    void SetName(const std::string& name);

    const std::string& GetOldName() const { return m_oldName; }
    // Null until loaded. Its children are the OK and then the cancel button.
    GuiMenu* GetButtons() const { return m_buttons.GetPtr(); }

private:
    GuiElement* GetControls() const override;

    SharedPtr<GuiMenu> m_buttons;
    std::string m_oldName;
};

}
