#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/commands/GuiCommand.h"
#include "gui/screens/EngineStateText.h"

namespace Tovu {

class GuiMenu;

// The player list ("player-maint"): one row per roster name, each with an
// edit and a delete button, flying in from below one after another, and a
// cancel button back to the game's main menu. The list is made anew from
// the roster file on every activation; a button file that cannot be loaded
// stops the list there, with a message on standard output.
class EngineStatePlayerMaint : public EngineStateText {
public:
    static constexpr const char* kStateName = "player-maint";
    static constexpr const char* kMainMenuStateName = "pet-main-menu";

    EngineStatePlayerMaint();
    ~EngineStatePlayerMaint() override;

    // Nothing to load: the list is built on activation.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // Null before the first activation. Its children are the rows (each a
    // flying row of name, edit and delete buttons) and then the cancel
    // button.
    GuiMenu* GetList() const { return m_list.GetPtr(); }

private:
    void BuildList();

    SharedPtr<GuiMenu> m_list;
};

// The edit button of row index: opens the name editor on that name. Never
// kept for undo.
class CommandEdit : public GuiCommand {
public:
    explicit CommandEdit(int index) : m_index(index) {}
    bool Do() override;
    int GetIndex() const { return m_index; }

private:
    int m_index = 0;
};

// The delete button of row index: asks whether to delete that name. Never
// kept for undo.
class CommandDelete : public GuiCommand {
public:
    explicit CommandDelete(int index) : m_index(index) {}
    bool Do() override;
    int GetIndex() const { return m_index; }

private:
    int m_index = 0;
};

}
