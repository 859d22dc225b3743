/*
 * Checks the question asked before a player is deleted: its wording, the place of its two buttons
 * and what each of them does. The fixture loads the roster, opens the screen and gives it the
 * name. The tests then run a button's command and look at the roster file, at the calls the game's
 * hook noted and at the state reached. The last two tests put a folder of their own in place of
 * the archive.
 */
#include "gui/screens/EngineStatePlayerDelete.h"

#include "gui/buttons/GuiTextButton.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class EngineStatePlayerDeleteTest : public PlayerScreenTest {
protected:
    // The question about the name, as the player list's delete button asks.
    void Ask(const std::string& name)
    {
        // Reads in what WriteRoster put on disk before the screen is opened on it.
        Roster()->Load();
        Open(m_delete, EngineStatePlayerDelete::kStateName);
        m_delete->SetName(name);
    }
};

TEST_F(EngineStatePlayerDeleteTest, TheQuestionNamesThePlayerAboveTheDeleteAndCancelButtons)
{
    Ask("bob");
    EXPECT_EQ(m_delete->GetQuestion(), "Delete player bob?");
    const struct {
        GuiTextButton* button;
        // The buttons are 2 rows high, so Delete ends at row 7 and a gap of 0.3 is left before the
        // next one at 7.3.
        float top;
        const char* text;
    } kCases[] = {{m_delete->GetDeleteButton(), 5.0f, "Delete"}, {m_delete->GetCancelButton(), 7.3f, "Back"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        float top = 0.0f;
        float left = 0.0f;
        c.button->GetAbsPos(top, left);
        EXPECT_FLOAT_EQ(top, c.top);
        EXPECT_FLOAT_EQ(left, 7.0f);
        EXPECT_FLOAT_EQ(c.button->GetWidth(), 11.0f);
        EXPECT_FLOAT_EQ(c.button->GetHeight(), 2.0f);
        EXPECT_EQ(c.button->GetText(), c.text);
    }
}

TEST_F(EngineStatePlayerDeleteTest, DeletingSavesTheRosterThenLetsTheGameDeleteTheFiles)
{
    WriteRoster({"ann", "bob", "carl"});
    Ask("bob");
    m_delete->GetDeleteButton()->ExecuteCommand();
    // The numbers below the names go with them in order. Bob's 2 leaves with him, and carl keeps
    // his 3 instead of moving up to 2.
    const std::string saved = "// File version\n11\n\n2\nann\ncarl\n1\n3\n";
    EXPECT_EQ(NotingHook::ReadRosterFile(), saved);
    EXPECT_EQ((std::vector<std::string>{"delete bob"}), m_hook->calls);
    // The hook notes the roster file as it stands when it is called. Finding the new contents
    // there proves that the save came first.
    EXPECT_EQ((std::vector<std::string>{saved}), m_hook->rosterAtCall);
    EXPECT_EQ(Current(), m_mainMenu);
}

TEST_F(EngineStatePlayerDeleteTest, CancelGoesBackToTheListAndDeletesNothing)
{
    WriteRoster({"ann", "bob"});
    Ask("bob");
    m_delete->GetCancelButton()->ExecuteCommand();
    EXPECT_EQ(Current(), m_maint);
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), RosterOnDisk());
    EXPECT_TRUE(m_hook->calls.empty());
}

TEST_F(EngineStatePlayerDeleteTest, TheQuestionFillsOnlyItsNamePlaceholderAndNeverReadsTheTextAsAFormat)
{
    TestTempDir files;
    // A printf-like function would act on each of these marks. Only the first %s may be replaced;
    // the second %s, %d, %% and %n must come out as written.
    files.Write("strings.txt", "// File version\n11\n\n1\n23=%d%% %s, %s %n?\n");
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(files.Path(), "/");
    ASSERT_TRUE(LoadLocaliseStringTable("strings.txt"));
    m_delete->SetName("bob");
    EXPECT_EQ(m_delete->GetQuestion(), "%d%% bob, %s %n?");
    // A long name has no buffer to overrun.
    const std::string longName(5000, 'x');
    m_delete->SetName(longName);
    EXPECT_EQ(m_delete->GetQuestion(), "%d%% " + longName + ", %s %n?");
}

TEST_F(EngineStatePlayerDeleteTest, LoadFailsWhenAButtonCannotBeHad)
{
    const char* const kButton = "// File version\n11\n0\n4\n1\n0\n0\nX\ncheri-1.0\n1\n";
    // Each round supplies one of the two button files, so either one missing is enough to make the
    // load fail.
    for (const char* present : {"choose-player-cancel-button.txt", "player-delete-button.txt"}) {
        SCOPED_TRACE(present);
        TestTempDir files;
        files.Write(present, kButton);
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
        File::SetRoot(files.Path(), "/");
        EngineStatePlayerDelete screen;
        Printed([&] { EXPECT_FALSE(screen.Load()); });
    }
}

}
}
