/*
 * Checks a single undo history: a list of commands and a cursor that counts how many of them are
 * currently done. Doing a command runs it, drops what lies behind the cursor and appends it; undo
 * and redo move the cursor over commands that stay in the list. The log shows which commands
 * really ran and in what order, and the count of living commands shows when they are released.
 */
#include "gui/commands/SingleGuiCommandHandler.h"

#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

using Log = std::vector<std::string>;

class SingleGuiCommandHandlerTest : public ::testing::Test {
protected:
    // The log is shared between tests, so it is emptied before and after each one.
    void SetUp() override { GuiLog().clear(); }
    void TearDown() override { GuiLog().clear(); }

    // The names of the commands in the history, in order.
    Log History() const
    {
        Log names;
        // The cast result is used unchecked, so tests may put only LogCommand or types derived
        // from it into the history.
        for (const SharedPtr<GuiCommand>& command : m_handler.GetHistory())
            names.push_back(dynamic_cast<LogCommand*>(command.GetPtr())->Name());
        return names;
    }
    void Do(const std::string& name, bool isRecorded = true)
    {
        m_handler.DoCommand(SharedPtr<GuiCommand>(new LogCommand(name, isRecorded)));
    }

    SingleGuiCommandHandler m_handler;
};

TEST_F(SingleGuiCommandHandlerTest, DoingAfterUndoingDropsTheCommandsThatCouldBeRedone)
{
    const int aliveBefore = LogCommand::s_alive;
    Do("A");
    Do("B");
    Do("C");
    EXPECT_EQ(History(), (Log{"A", "B", "C"}));
    m_handler.Undo();
    m_handler.Undo();
    // Three done and two undone leave the cursor at 1, just behind A.
    EXPECT_EQ(m_handler.GetCursor(), 1);
    // B and C stay until a new command takes their place.
    EXPECT_EQ(LogCommand::s_alive, aliveBefore + 3);
    Do("D");
    EXPECT_EQ(History(), (Log{"A", "D"}));
    EXPECT_EQ(m_handler.GetCursor(), 2);
    // B and C are released and D is added: 3 - 2 + 1 = 2.
    EXPECT_EQ(LogCommand::s_alive, aliveBefore + 2);
    EXPECT_EQ(GuiLog(), (Log{"do A", "do B", "do C", "undo C", "undo B", "do D"}));
    EXPECT_TRUE(m_handler.CanUndo());
    EXPECT_FALSE(m_handler.CanRedo());
}

TEST_F(SingleGuiCommandHandlerTest, CommandThatAsksNotToBeRecordedLeavesTheHistoryAlone)
{
    const int aliveBefore = LogCommand::s_alive;
    Do("A");
    Do("B");
    m_handler.Undo();
    Do("hud", false);
    EXPECT_EQ(GuiLog(), (Log{"do A", "do B", "undo B", "do hud"}));
    // Released at once, and the redo tail is still there.
    EXPECT_EQ(LogCommand::s_alive, aliveBefore + 2);
    EXPECT_EQ(History(), (Log{"A", "B"}));
    EXPECT_EQ(m_handler.GetCursor(), 1);
    GuiLog().clear();
    m_handler.Redo();
    EXPECT_EQ(GuiLog(), (Log{"do B"}));
    EXPECT_EQ(m_handler.GetCursor(), 2);
    // An empty pointer is accepted and leaves no entry in the history.
    m_handler.DoCommand(SharedPtr<GuiCommand>());
    EXPECT_EQ(History(), (Log{"A", "B"}));
}

TEST_F(SingleGuiCommandHandlerTest, UndoAtTheStartAndRedoAtTheEndDoNothing)
{
    EXPECT_FALSE(m_handler.CanUndo());
    EXPECT_FALSE(m_handler.CanRedo());
    m_handler.Undo();
    m_handler.Redo();
    Do("A");
    m_handler.Redo();
    m_handler.Undo();
    m_handler.Undo();
    EXPECT_EQ(m_handler.GetCursor(), 0);
    EXPECT_TRUE(m_handler.CanRedo());
    m_handler.Redo();
    m_handler.Redo();
    EXPECT_EQ(m_handler.GetCursor(), 1);
    // Of all these calls only three ran a command; the others met an end of the history.
    EXPECT_EQ(GuiLog(), (Log{"do A", "undo A", "do A"}));
}

// A command whose Do runs a recorded command of its own through the
// handler (as a command that opens a dialog might).
class NestingCommand : public LogCommand {
public:
    explicit NestingCommand(SingleGuiCommandHandler* handler) : LogCommand("outer", true), m_handler(handler) {}
    // The inner command passes through the handler before this returns, so on a first run it is
    // recorded ahead of the outer one.
    bool Do() override
    {
        LogCommand::Do();
        m_handler->DoCommand(SharedPtr<GuiCommand>(new LogCommand("inner", true)));
        return true;
    }

private:
    // A plain pointer: the handler belongs to the fixture and itself holds this command.
    SingleGuiCommandHandler* m_handler;
};

TEST_F(SingleGuiCommandHandlerTest, RedoOfACommandThatRunsAnotherKeepsTheCursorInTheHistory)
{
    m_handler.DoCommand(SharedPtr<GuiCommand>(new NestingCommand(&m_handler)));
    EXPECT_EQ(History(), (Log{"inner", "outer"}));
    m_handler.Undo();
    m_handler.Undo();
    m_handler.Redo();
    // Redone, the outer command runs a new inner one, recorded after it.
    m_handler.Redo();
    // The first redo runs the old inner command, moving the cursor to 1. The second runs the outer
    // one, whose new inner command goes in behind it, so the cursor has to pass both and ends at
    // 3.
    EXPECT_EQ(History(), (Log{"inner", "outer", "inner"}));
    EXPECT_EQ(m_handler.GetCursor(), 3);
    // The loop ends only if each undo brings the cursor down; three undos lead back to 0.
    while (m_handler.CanUndo())
        m_handler.Undo();
    EXPECT_EQ(m_handler.GetCursor(), 0);
    EXPECT_EQ(GuiLog(), (Log{"do outer", "do inner", "undo outer", "undo inner", "do inner", "do outer", "do inner",
                             "undo inner", "undo outer", "undo inner"}));
}

}
}
