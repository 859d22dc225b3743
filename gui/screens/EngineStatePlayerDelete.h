#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu {

class GuiTextButton;

// The delete question ("player-delete"): asks whether the player's name
// should go ("$$$23" with the name in its place), with a delete button and
// a cancel button back to the player list. Deleting takes the name from
// the roster (saved at once) and lets the game remove the player's files;
// the screen then changes to the game's main menu.
class EngineStatePlayerDelete : public EngineStateText {
public:
    static constexpr const char* kStateName = "player-delete";
    static constexpr const char* kMainMenuStateName = "pet-main-menu";
    static constexpr const char* kListStateName = "player-maint";

    EngineStatePlayerDelete();
    ~EngineStatePlayerDelete() override;

    // The two buttons; false, without a message of its own, when either
    // cannot be had.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The name to delete.
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void DoDelete();

    // The question with the name in it.
    std::string GetQuestion() const;
    // Null until loaded.
    GuiTextButton* GetDeleteButton() const { return m_deleteButton.GetPtr(); }
    GuiTextButton* GetCancelButton() const { return m_cancelButton.GetPtr(); }

private:
    std::string m_name;
    SharedPtr<GuiTextButton> m_deleteButton;
    SharedPtr<GuiTextButton> m_cancelButton;
};

}
