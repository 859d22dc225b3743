#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/commands/GuiCommand.h"

#include <vector>

namespace Tovu {

// Runs every GUI command and keeps those whose Do answers true in a history
// with a cursor just after the last command that is done, so that they can
// be undone and redone. Doing a new recorded command drops the commands
// after the cursor (the redo tail). The history has no size limit.
//
// The one handler is Singleton<SingleGuiCommandHandler>. Main thread only.
class SingleGuiCommandHandler {
public:
    SingleGuiCommandHandler();
    ~SingleGuiCommandHandler();
    SingleGuiCommandHandler(const SingleGuiCommandHandler&) = delete;
    SingleGuiCommandHandler& operator=(const SingleGuiCommandHandler&) = delete;

    // A null command does nothing.
    void DoCommand(SharedPtr<GuiCommand> command);
    bool CanUndo() const;
    // Does nothing when there is nothing to undo.
    void Undo();
    bool CanRedo() const;
    // Does nothing when there is nothing to redo.
    void Redo();

    const std::vector<SharedPtr<GuiCommand>>& GetHistory() const { return m_history; }
    // 0 to the length of the history.
    int GetCursor() const { return m_cursor; }

private:
    std::vector<SharedPtr<GuiCommand>> m_history;
    int m_cursor = 0;
};

}
