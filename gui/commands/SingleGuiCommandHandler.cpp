/*
 * Runs commands and keeps a history for undo and redo. Entries before m_cursor are done; those
 * from it on have been undone and can be redone.
 */
#include "gui/commands/SingleGuiCommandHandler.h"

namespace Tovu {

SingleGuiCommandHandler::SingleGuiCommandHandler() = default;

SingleGuiCommandHandler::~SingleGuiCommandHandler() = default;

void SingleGuiCommandHandler::DoCommand(SharedPtr<GuiCommand> command)
{
    if (!command)
        return;
    // False means the command ran but is not recorded; redoable entries then stay.
    if (!command->Do())
        return;
    // The command that was just done replaces whatever could be redone.
    m_history.erase(m_history.begin() + m_cursor, m_history.end());
    // With A, B, C and two undos the cursor is 1; doing D leaves A, D and cursor 2.
    m_history.push_back(command);
    m_cursor = static_cast<int>(m_history.size());
}

bool SingleGuiCommandHandler::CanUndo() const
{
    return !m_history.empty() && m_cursor > 0;
}

void SingleGuiCommandHandler::Undo()
{
    if (!CanUndo())
        return;
    --m_cursor;
    // A copy: Undo may run further commands through this handler.
    SharedPtr<GuiCommand> command = m_history[m_cursor];
    command->Undo();
}

bool SingleGuiCommandHandler::CanRedo() const
{
    return !m_history.empty() && m_cursor < static_cast<int>(m_history.size());
}

void SingleGuiCommandHandler::Redo()
{
    if (!CanRedo())
        return;
    SharedPtr<GuiCommand> command = m_history[m_cursor];
    ++m_cursor;
    // The result is ignored, as the command is already in the history.
    command->Do();
}

}
