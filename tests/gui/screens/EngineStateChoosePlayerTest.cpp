/*
 * Drives the screen on which each player of a new game picks a name from the saved roster or asks
 * to enter a new one. The tests write a roster, open the screen through NewGame and run button
 * commands, then check the buttons, the names in the game state and the engine's current state.
 * With two players the same screen is used twice, with a detour through the name entry for a new
 * name. The remaining tests cover state names that lead nowhere, choices out of range, the heading
 * text and failed loads.
 */
#include "gui/screens/EngineStateChoosePlayer.h"

#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/GuiSendable.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class EngineStateChoosePlayerTest : public PlayerScreenTest {
protected:
    // What the four buttons show, with "-" after a disabled one's name.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const EngineStateChoosePlayer::PlayerButton& entry : m_choose->GetButtons())
            shown.push_back(entry.button->GetText() + (entry.button->IsEnabled() ? "" : "-"));
        return shown;
    }
    void NewGame(int players)
    {
        // The tests write the roster before calling this, so the screen opens on the names they
        // want.
        m_choose->SetNumPlayers(players);
        Open(m_choose, EngineStateChoosePlayer::kStateName);
    }
    // A click on button i, as the button runs it.
    void Choose(int i) { m_choose->GetButtons()[size_t(i)].button->ExecuteCommand(); }
};

TEST_F(EngineStateChoosePlayerTest, ShowsTheRosterThenOneNewNameButton)
{
    const struct {
        // Names fill the buttons from the first; the next free button is the enabled "new name"
        // and the rest are disabled. Two names leave button 2 enabled and button 3 disabled, four
        // leave no room for a new name, and a fifth, "eve", is not shown.
        std::vector<std::string> roster;
        std::vector<std::string> shown;
    } kCases[] = {
        {{}, {"new name", "new name-", "new name-", "new name-"}},
        {{"ann", "bob"}, {"ann", "bob", "new name", "new name-"}},
        {{"ann", "bob", "carl", "dora"}, {"ann", "bob", "carl", "dora"}},
        {{"ann", "bob", "carl", "dora", "eve"}, {"ann", "bob", "carl", "dora"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.roster.size());
        WriteRoster(c.roster);
        NewGame(1);
        EXPECT_EQ(c.shown, Shown());
        // Leaves the screen so that the next case enters it anew with its own roster.
        m_engine->ChangeState("pet-main-menu", 1);
    }
}

TEST_F(EngineStateChoosePlayerTest, ButtonsFlyUpFromRowTwentyOneAfterAnother)
{
    WriteRoster({"ann", "bob"});
    NewGame(1);
    // Button j flies from row 20 to row 2.3 j + 3 at column 7, in
    // 0.1 + 0.1 j seconds.
    const struct {
        int button;
        // Distance over time: button 2 goes from row 20 to row 7.6 in 0.3 seconds, so -12.4 / 0.3
        // = -41.33 rows a second, negative because it moves to lower rows.
        float rowsPerSecond;
        float targetRow;
    } kCases[] = {{0, -170.0f, 3.0f}, {1, -73.5f, 5.3f}, {2, -41.333333f, 7.6f}, {3, -25.25f, 9.9f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        GuiSendable* flying = m_choose->GetButtons()[size_t(c.button)].sendable.GetPtr();
        float top = 0.0f;
        float left = 0.0f;
        flying->GetLocalPos(top, left);
        EXPECT_FLOAT_EQ(top, 20.0f);
        EXPECT_FLOAT_EQ(left, 7.0f);
        // GetVelocity gives columns first and rows second, the reverse of GetLocalPos, which gives
        // the row first.
        float columns = 0.0f;
        float rows = 0.0f;
        flying->GetVelocity(columns, rows);
        EXPECT_FLOAT_EQ(columns, 0.0f);
        EXPECT_NEAR(rows, c.rowsPerSecond, 1e-3);
        EXPECT_FLOAT_EQ(m_choose->GetButtons()[size_t(c.button)].button->GetWidth(), 11.0f);
    }
    // Fifty frames of 0.04 make 2 seconds, well past the slowest flight of 0.4 seconds, so the
    // check below also shows that the buttons stop at their rows.
    for (int frame = 0; frame < 50; ++frame) {
        Step(0.04);
        m_choose->Draw2d();
    }
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.button);
        float top = 0.0f;
        float left = 0.0f;
        m_choose->GetButtons()[size_t(c.button)].sendable->GetLocalPos(top, left);
        EXPECT_NEAR(top, c.targetRow, 1e-4);
    }
    // The back button stands on the row below the four, at column 7.
    float top = 0.0f;
    float left = 0.0f;
    m_choose->GetBackButton()->GetChild(0)->GetAbsPos(top, left);
    // The row formula carried on to a fifth button: 2.3 * 4 + 3 = 12.2.
    EXPECT_FLOAT_EQ(top, 12.2f);
    EXPECT_FLOAT_EQ(left, 7.0f);
}

TEST_F(EngineStateChoosePlayerTest, ARosterNameGoesToThePlayerAndTheLastPlayerToTheDoneState)
{
    WriteRoster({"ann", "bob", "carl"});
    NewGame(1);
    // The heading counts players from 1, while PlayerName and the game state count them from 0.
    EXPECT_EQ(m_choose->GetHeading(), "Player 1, who are you?");
    Choose(1);
    EXPECT_EQ(PlayerName(0), "bob");
    // With one player the first choice is also the last, so the screen is left at once.
    EXPECT_EQ(Current(), m_start);
}

TEST_F(EngineStateChoosePlayerTest, TheSecondPlayerCannotTakeTheFirstPlayersName)
{
    WriteRoster({"ann", "bob"});
    NewGame(2);
    Choose(1);
    // One choice is still open, so the screen stays current; "bob" keeps its button but is
    // disabled.
    EXPECT_EQ(Current(), m_choose);
    EXPECT_EQ(m_choose->GetHeading(), "Player 2, who are you?");
    EXPECT_EQ((std::vector<std::string>{"ann", "bob-", "new name", "new name-"}), Shown());
    // The screen lays the buttons out afresh: they fly in again.
    float top = 0.0f;
    float left = 0.0f;
    m_choose->GetButtons()[0].sendable->GetLocalPos(top, left);
    EXPECT_FLOAT_EQ(top, 20.0f);
    Choose(0);
    EXPECT_EQ(PlayerName(0), "bob");
    EXPECT_EQ(PlayerName(1), "ann");
    EXPECT_EQ(Current(), m_start);
}

TEST_F(EngineStateChoosePlayerTest, ANewNameGoesThroughTheNameEntryAndComesBackForTheNextPlayer)
{
    WriteRoster({"ann"});
    NewGame(2);
    // NewGame set the count on the choice screen only, so this shows that it is passed on to the
    // name entry.
    EXPECT_EQ(m_getName->GetNumPlayers(), 2);
    // With one name on the roster, button 1 is the new name button.
    Choose(1);
    ASSERT_EQ(Current(), m_getName);
    EXPECT_EQ(m_getName->GetPlayerIndex(), 0);
    // The return at the end accepts the entry, and the name is stored in lower case: "Zed" becomes
    // "zed".
    Type(m_getName, "Zed\r");
    EXPECT_EQ(PlayerName(0), "zed");
    ASSERT_EQ(Current(), m_choose);
    // The first player's new name is on its button, taken; a new new-name
    // button follows it.
    EXPECT_EQ((std::vector<std::string>{"ann", "zed-", "new name", "new name-"}), Shown());
    Choose(2);
    ASSERT_EQ(Current(), m_getName);
    EXPECT_EQ(m_getName->GetPlayerIndex(), 1);
    EXPECT_EQ(m_getName->GetPrompt(), "Player 2, please type your name then hit return");
    Type(m_getName, "Yan\r");
    EXPECT_EQ(PlayerName(1), "yan");
    // After the last player the name entry goes straight to the done state and not back to the
    // choice screen.
    EXPECT_EQ(Current(), m_start);
    // New names are added to the saved roster behind the old ones, in the order they were typed.
    EXPECT_EQ((std::vector<std::string>{"ann", "zed", "yan"}), RosterOnDisk());
}

TEST_F(EngineStateChoosePlayerTest, BackGoesToTheBackStateAlsoInTheMiddleOfATwoPlayerChoice)
{
    WriteRoster({"ann", "bob"});
    NewGame(2);
    // Player 1 has chosen and player 2 has not, so going back here must lead out of the screen and
    // not to player 1's choice.
    Choose(0);
    ASSERT_EQ(Current(), m_choose);
    // The command belongs to the first child of what GetBackButton returns, so it is run there.
    m_choose->GetBackButton()->GetChild(0)->ExecuteCommand();
    EXPECT_EQ(Current(), m_title);
}

TEST_F(EngineStateChoosePlayerTest, AnEmptyOrUnknownDoneOrBackStateIsIgnored)
{
    for (const char* name : {"", "no-such-state"}) {
        SCOPED_TRACE(name);
        WriteRoster({"ann"});
        // Both names are set on the class and not on one screen, so each round sets them again
        // before the game starts.
        EngineStateChoosePlayer::SetDoneState(name);
        EngineStateChoosePlayer::SetBackState(name);
        NewGame(1);
        std::string printed = Printed([&] { m_choose->GetBackButton()->GetChild(0)->ExecuteCommand(); });
        EXPECT_EQ(printed, "");
        EXPECT_EQ(Current(), m_choose);
        // The choice itself is allowed; only the change of state after it has nowhere to go, and
        // that must happen without a message.
        printed = Printed([&] { Choose(0); });
        EXPECT_EQ(printed, "");
        EXPECT_EQ(Current(), m_choose);
        // The name entry's last player has no done state to go to either.
        m_getName->SetNumPlayers(1);
        Open(m_getName, EngineStateGetPlayerName::kStateName);
        Type(m_getName, "ned\r");
        EXPECT_EQ(Current(), m_getName);
        m_engine->ChangeState("pet-main-menu", 1);
    }
}

TEST_F(EngineStateChoosePlayerTest, ChoicesOutOfRangeOrAfterTheLastPlayerChangeNothing)
{
    WriteRoster({"ann", "bob"});
    NewGame(1);
    // The buttons are 0 to 3, so -1 and 4 lie just outside on either side. The player keeps
    // "name1", the name from the set-up.
    m_choose->OnPlayerSelected(-1);
    m_choose->OnPlayerSelected(4);
    EXPECT_EQ(Current(), m_choose);
    EXPECT_EQ(PlayerName(0), "name1");
    // A count the game cannot set up plays as one player.
    m_choose->SetNumPlayers(3);
    EXPECT_EQ(m_choose->GetNumPlayers(), 1);
    EXPECT_EQ(m_engine->GetGameState()->GetNumPlayers(), 1);
    m_choose->OnPlayerSelected(0);
    EXPECT_EQ(Current(), m_start);
    // The only player has already chosen, so a late choice of "bob" must leave "ann" in place.
    m_choose->OnPlayerSelected(1);
    EXPECT_EQ(PlayerName(0), "ann");
}

TEST_F(EngineStateChoosePlayerTest, TheHeadingFillsOnlyItsNumberAndNeverReadsTheTextAsAFormat)
{
    // A string table whose heading carries other conversions: they stay as
    // they stand.
    TestTempDir files;
    // Only the first %d is replaced, here by 1. The doubled percent sign must stay doubled: a
    // printf-style call would turn it into a single one, and would also look for arguments for %s
    // and %n.
    files.Write("strings.txt", "// File version\n11\n\n1\n66=%s %n %d of %d%%\n");
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(files.Path(), "/");
    ASSERT_TRUE(LoadLocaliseStringTable("strings.txt"));
    EXPECT_EQ(m_choose->GetHeading(), "%s %n 1 of %d%%");
}

TEST_F(EngineStateChoosePlayerTest, LoadFailsWithAMessageAtTheFirstMissingFile)
{
    TestTempDir files;
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(files.Path(), "/");
    // Pictures the archive gave earlier must not be used in place of the missing one.
    ClearSceneCaches();
    // The same screen is loaded again after each added file, so every round gets one step further:
    // first the background is missing, then the back button, then the player button.
    EngineStateChoosePlayer screen;
    std::string printed = Printed([&] { EXPECT_FALSE(screen.Load()); });
    EXPECT_NE(printed.find("Failed to load bg for Choose Player state."), std::string::npos) << printed;
    files.Write("wh8.bmp", SolidBmp(8, 8, {255, 255, 255}));
    printed = Printed([&] { EXPECT_FALSE(screen.Load()); });
    EXPECT_NE(printed.find("Failed to load back button in choose player state"), std::string::npos) << printed;
    files.Write("choose-player-cancel-button.txt", "// File version\n11\n0\n11\n2\n0\n0\nBack\ncheri-1.0\n1\n");
    printed = Printed([&] { EXPECT_FALSE(screen.Load()); });
    EXPECT_NE(printed.find("Failed to load player button in choose player state"), std::string::npos) << printed;
}

}
}
