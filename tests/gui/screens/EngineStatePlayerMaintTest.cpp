/*
 * Tests the screen that turns the roster file into a column of rows, one for each name, with a
 * cancel button as the list's last child. A test writes a roster, opens the screen through the
 * engine, then runs button commands directly and checks which state becomes current. Positions are
 * read either at once, while the rows still stand at their start, or after enough clock steps and
 * draws for the flights to end. The last test points the file root at folders holding chosen
 * button files, which pins the order of loading.
 */
#include "gui/screens/EngineStatePlayerMaint.h"

#include "gui/buttons/GuiTextButton.h"
#include "gui/commands/SingleGuiCommandHandler.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class EngineStatePlayerMaintTest : public PlayerScreenTest {
protected:
    // Rows count from 0. The cancel button follows the last name, so the highest valid i is
    // GetNumChildren() - 2.
    GuiSendable* Row(int i) const { return dynamic_cast<GuiSendable*>(m_maint->GetList()->GetChild(i).GetPtr()); }
    // Button b (0 name, 1 edit, 2 delete) of row i.
    GuiTextButton* RowButton(int i, int b) const
    {
        // The sendable does the flying; its child 0 is the composite that holds the three buttons.
        // The cast results are used unchecked, so i and b must be in range.
        auto* row = dynamic_cast<GuiComposite*>(Row(i)->GetChild(0).GetPtr());
        return dynamic_cast<GuiTextButton*>(row->GetChild(b).GetPtr());
    }
    GuiTextButton* Cancel() const
    {
        // The index moves with the roster: 0 for no names, 6 for six. The list must have a child,
        // or the index would be -1.
        GuiMenu* list = m_maint->GetList();
        return dynamic_cast<GuiTextButton*>(list->GetChild(list->GetNumChildren() - 1).GetPtr());
    }
    void Settle()
    {
        // 50 frames of 0.04 make 2 seconds, well past the longest flight here, 0.6 seconds for row
        // 5 (0.1 * 5 + 0.1). Update is not called, so clock steps and drawing alone must bring the
        // rows home.
        for (int frame = 0; frame < 50; ++frame) {
            Step(0.04);
            m_maint->Draw2d();
        }
    }
};

TEST_F(EngineStatePlayerMaintTest, EachNameHasARowWithEditAndDeleteThatFliesInFromBelow)
{
    WriteRoster({"ann", "bob", "carl"});
    Open(m_maint, EngineStatePlayerMaint::kStateName);
    ASSERT_EQ(m_maint->GetList()->GetNumChildren(), 4);
    // Row i flies from row 20 to row 2.3 i + 3 in 0.1 i + 0.1 seconds.
    const struct {
        int row;
        const char* name;
        float rowsPerSecond;
        float targetRow;
    } kCases[] = {{0, "ann", -170.0f, 3.0f}, {1, "bob", -73.5f, 5.3f}, {2, "carl", -41.333333f, 7.6f}};
    // This loop has to come before Settle, as the starting row and the speed can be seen only
    // until the flights end.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        float top = 0.0f;
        float left = 0.0f;
        Row(c.row)->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 20.0f);
        EXPECT_FLOAT_EQ(left, 0.0f);
        float columns = 0.0f;
        float rows = 0.0f;
        Row(c.row)->GetVelocity(columns, rows);
        // Speed is distance over time: row 1 goes from 20 to 5.3 in 0.2 seconds, (5.3 - 20) / 0.2
        // = -73.5. It is negative because rows count downwards.
        EXPECT_NEAR(rows, c.rowsPerSecond, 1e-3);
        EXPECT_EQ(RowButton(c.row, 0)->GetText(), c.name);
        EXPECT_FALSE(RowButton(c.row, 0)->IsHighlight());
        EXPECT_EQ(RowButton(c.row, 1)->GetText(), "edit");
        EXPECT_EQ(RowButton(c.row, 2)->GetText(), "delete");
        EXPECT_FLOAT_EQ(RowButton(c.row, 1)->GetFontSize(), 0.5f);
    }
    Settle();
    const struct {
        int button;
        float top;
        float left;
        float width;
        float height;
    } kButtons[] = {{0, 5.3f, 4.0f, 8.0f, 2.0f}, {1, 5.8f, 12.0f, 4.0f, 1.0f}, {2, 5.8f, 16.0f, 4.0f, 1.0f}};
    // Row 1 rests at 5.3. The name is 2 high and the small buttons 1, so they start half a row
    // lower, at 5.8, to sit in its middle. Across, 4 + 8 = 12 and 12 + 4 = 16 leave no gaps.
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.button);
        float top = 0.0f;
        float left = 0.0f;
        RowButton(1, b.button)->GetAbsPos(top, left);
        EXPECT_NEAR(top, b.top, 1e-4);
        EXPECT_FLOAT_EQ(left, b.left);
        EXPECT_FLOAT_EQ(RowButton(1, b.button)->GetWidth(), b.width);
        EXPECT_FLOAT_EQ(RowButton(1, b.button)->GetHeight(), b.height);
    }
}

TEST_F(EngineStatePlayerMaintTest, TheCancelButtonStandsBelowTheFourthRowWhateverTheCount)
{
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, std::vector<std::string>{"ann", "bob", "carl", "dora", "eve", "finn"}}) {
        SCOPED_TRACE(names.size());
        WriteRoster(names);
        Open(m_maint, EngineStatePlayerMaint::kStateName);
        ASSERT_EQ(m_maint->GetList()->GetNumChildren(), int(names.size()) + 1);
        float top = 0.0f;
        float left = 0.0f;
        Cancel()->GetAbsPos(top, left);
        // 12.2 is 2.3 * 4 + 3, the resting place of a row with index 4. It holds right after
        // opening, so this button does not fly in.
        EXPECT_FLOAT_EQ(top, 12.2f);
        EXPECT_FLOAT_EQ(left, 8.0f);
        EXPECT_EQ(Cancel()->GetText(), "Cancel");
        Cancel()->ExecuteCommand();
        EXPECT_EQ(Current(), m_mainMenu);
    }
    // The fifth and sixth rows end at or below it.
    Settle();
    float fifth = 0.0f;
    float sixth = 0.0f;
    float left = 0.0f;
    Row(4)->GetLocalPos(fifth, left);
    Row(5)->GetLocalPos(sixth, left);
    // The cancel command has left the screen, but its list still has the six rows and Settle draws
    // the screen object itself. Index 5 gives 2.3 * 5 + 3 = 14.5.
    EXPECT_NEAR(fifth, 12.2f, 1e-4);
    EXPECT_NEAR(sixth, 14.5f, 1e-4);
}

TEST_F(EngineStatePlayerMaintTest, EditAndDeleteOpenTheirScreensOnTheRowsName)
{
    // The command handler is a singleton that may hold earlier commands, so sizes are compared
    // instead of expecting an empty history.
    const size_t history = Singleton<SingleGuiCommandHandler>::Instance()->GetHistory().size();
    WriteRoster({"ann", "bob"});
    Open(m_maint, EngineStatePlayerMaint::kStateName);
    RowButton(1, 1)->ExecuteCommand();
    ASSERT_EQ(Current(), m_edit);
    EXPECT_EQ(m_edit->GetEnteredText(), "bob");
    EXPECT_EQ(m_edit->GetCursor(), 3);
    EXPECT_EQ(m_edit->GetOldName(), "bob");

    Open(m_maint, EngineStatePlayerMaint::kStateName);
    RowButton(0, 2)->ExecuteCommand();
    ASSERT_EQ(Current(), m_delete);
    EXPECT_EQ(m_delete->GetName(), "ann");
    // Neither command is kept for undo.
    EXPECT_EQ(Singleton<SingleGuiCommandHandler>::Instance()->GetHistory().size(), history);
}

TEST_F(EngineStatePlayerMaintTest, TheListIsReadFromTheRosterFileOnEveryVisit)
{
    WriteRoster({"ann"});
    Open(m_maint, EngineStatePlayerMaint::kStateName);
    EXPECT_EQ(m_maint->GetList()->GetNumChildren(), 2);
    // The second roster is written while another state is current, so the new row must come from
    // reading it again on entry.
    m_engine->ChangeState("pet-main-menu", 1);
    WriteRoster({"ann", "bob"});
    Open(m_maint, EngineStatePlayerMaint::kStateName);
    ASSERT_EQ(m_maint->GetList()->GetNumChildren(), 3);
    EXPECT_EQ(RowButton(1, 0)->GetText(), "bob");
    // A command for a row the roster no longer has does nothing.
    WriteRoster({});
    // Empties the loaded roster while the screen still has its two rows, so the edit command meets
    // a row with no name behind it.
    Roster()->Load();
    RowButton(1, 1)->ExecuteCommand();
    EXPECT_EQ(Current(), m_maint);
}

TEST_F(EngineStatePlayerMaintTest, AMissingButtonFileStopsTheListWithAMessage)
{
    const char* const kButton = "// File version\n11\n0\n4\n1\n0\n0\nX\ncheri-1.0\n1\n";
    const struct {
        std::vector<const char*> files;
        const char* message;
    } kCases[] = {
        {{}, "Failed to load player button in player maint state"},
        {{"player-name-button.txt"}, "Failed to load edit button in player maint state"},
        {{"player-name-button.txt", "player-name-edit-button.txt"},
         "Failed to load delete button in player maint state"},
    };
    WriteRoster({"ann", "bob"});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        TestTempDir files;
        // Each case supplies the files that load before the one under test, which gives the order
        // name, edit, delete.
        for (const char* name : c.files)
            files.Write(name, kButton);
        // The cancel file is there in each case, so an empty list shows that a failure in a row
        // keeps the cancel button out too.
        files.Write("cancel-button.txt", kButton);
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(files.Path(), "/");
        std::string printed = Printed([&] { m_engine->ChangeState(EngineStatePlayerMaint::kStateName, 1); });
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // No rows and no cancel button.
        EXPECT_EQ(m_maint->GetList()->GetNumChildren(), 0);
        m_engine->ChangeState("pet-main-menu", 1);
    }
    TestTempDir files;
    for (const char* name : {"player-name-button.txt", "player-name-edit-button.txt", "player-name-delete-button.txt"})
        files.Write(name, kButton);
    File::SetRoot(files.Path(), "/");
    std::string printed = Printed([&] { m_engine->ChangeState(EngineStatePlayerMaint::kStateName, 1); });
    EXPECT_NE(printed.find("Failed to load cancel button in player maint state"), std::string::npos) << printed;
    // The cancel button loads after the rows, so its failure leaves both rows in place.
    EXPECT_EQ(m_maint->GetList()->GetNumChildren(), 2);
}

}
}
