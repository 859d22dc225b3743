/*
 * Drives the screen that asks a player for a name, by typed keys and by button commands. The
 * fixture sets the number of players, opens the screen through the engine and says which player is
 * asked; the tests then look at the message, the current state, the player's name and the roster
 * as read back from disk. An accepted name must show in the roster and in the player's name, while
 * a refused one changes neither. The last two tests build screens of their own, for a changed
 * configuration value and for loads that fail.
 */
#include "gui/screens/EngineStateGetPlayerName.h"

#include "gui/containers/GuiLayout.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class EngineStateGetPlayerNameTest : public PlayerScreenTest {
protected:
    // The name entry for player index of a new game of players.
    void Ask(int players, int index)
    {
        // The order matters: a new visit to the screen starts at player index 0, so an index set
        // before the opening would be lost.
        m_choose->SetNumPlayers(players);
        Open(m_getName, EngineStateGetPlayerName::kStateName);
        m_getName->SetPlayerIndex(index);
    }
    // Runs the button's command directly, with no mouse involved. The name must exist in the
    // layout, as the element found is used unchecked.
    void Click(const char* button) { m_getName->GetLayout()->GetElementByName(button)->ExecuteCommand(); }
};

TEST_F(EngineStateGetPlayerNameTest, ANameIsTakenTrimmedAndInLowerCase)
{
    // Only the outer spaces go: "Mary Ann " keeps the one inside and is stored as "mary ann".
    // Digits pass unchanged.
    const struct {
        const char* typed;
        const char* stored;
    } kCases[] = {{"Bob", "bob"}, {"  Bob  ", "bob"}, {"Mary Ann ", "mary ann"}, {"R2D2", "r2d2"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Writing the roster anew for each case keeps the expected list at "ann" plus one name.
        WriteRoster({"ann"});
        Ask(1, 0);
        Type(m_getName, c.typed);
        Type(m_getName, "\r");
        EXPECT_EQ(m_getName->GetMessage(), "");
        EXPECT_EQ((std::vector<std::string>{"ann", c.stored}), RosterOnDisk());
        EXPECT_EQ(PlayerName(0), c.stored);
        EXPECT_EQ(Current(), m_start);
    }
}

TEST_F(EngineStateGetPlayerNameTest, AnEmptyOrTakenNameIsRefusedAndTheScreenStays)
{
    // The comparison is made on the trimmed, lower-case name, so "ANNA" and " anna " both meet the
    // stored "anna". Three spaces trim to nothing and are refused like no text at all.
    const struct {
        const char* typed;
        const char* message;
    } kCases[] = {{"", "$$$21"}, {"   ", "$$$21"}, {"ANNA", "$$$22"}, {" anna ", "$$$22"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        WriteRoster({"anna"});
        Ask(1, 0);
        Type(m_getName, c.typed);
        Type(m_getName, "\r");
        EXPECT_EQ(m_getName->GetMessage(), Localise(c.message));
        EXPECT_EQ(Current(), m_getName);
        EXPECT_EQ((std::vector<std::string>{"anna"}), RosterOnDisk());
        EXPECT_EQ(PlayerName(0), "name1");
        // A refusal keeps the screen current, so it is left here to let the next case enter it
        // afresh.
        m_engine->ChangeState("pet-main-menu", 1);
    }
    // The loop accepts whatever Localise returns for the key; the wording itself is pinned here.
    EXPECT_EQ(Localise("$$$21"), "Please type a name.");
    EXPECT_EQ(Localise("$$$22"), "That name is already taken.");
}

// A roster that cannot be written would lose the new name and its zoo at
// the next start: the screen stays open and says so.
TEST_F(EngineStateGetPlayerNameTest, ANameTheRosterCannotSaveLeavesTheScreenOpenAndSaysSo)
{
    WriteRoster({"ann"});
    Ask(1, 0);
    Type(m_getName, "Bob");
    std::string printed;
    {
        // Eight bytes do not even hold the roster's first line, "// File version", so the save
        // must fail. The limit ends with the block, which lets the second attempt below succeed.
        ScopedFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        // The output goes through a pipe because a file size limit does not apply to pipes,
        // whereas it would cut short a capture kept in a file.
        printed = CapturedThroughPipe([&] { Type(m_getName, "\r"); });
    }
    EXPECT_EQ(m_getName->GetMessage(), "Your name could not be saved.");
    EXPECT_EQ(Current(), m_getName);
    EXPECT_EQ((std::vector<std::string>{"ann"}), RosterOnDisk());
    EXPECT_EQ(PlayerName(0), "name1");
    EXPECT_NE(printed.find("playernames"), std::string::npos) << printed;
    // With room again, the same name goes.
    Type(m_getName, "\r");
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), RosterOnDisk());
    EXPECT_EQ(Current(), m_start);
}

TEST_F(EngineStateGetPlayerNameTest, TheNextKeyClearsTheMessageAndANewVisitStartsAfresh)
{
    WriteRoster({});
    Ask(2, 1);
    Type(m_getName, "\r");
    EXPECT_EQ(m_getName->GetMessage(), "Please type a name.");
    // The second argument tells a press from a release: the release of a key leaves the message
    // up, and only the press clears it and types the letter.
    m_getName->OnKey('x', false);
    EXPECT_EQ(m_getName->GetMessage(), "Please type a name.");
    m_getName->OnKey('x', true);
    EXPECT_EQ(m_getName->GetMessage(), "");
    EXPECT_EQ(m_getName->GetEnteredText(), "x");
    Type(m_getName, "\r");
    m_engine->ChangeState("pet-main-menu", 1);
    m_engine->ChangeState(EngineStateGetPlayerName::kStateName, 1);
    EXPECT_EQ(m_getName->GetMessage(), "");
    EXPECT_EQ(m_getName->GetEnteredText(), "");
    // The index was 1 before; a new visit puts it back to 0, which the prompt shows as "Player 1".
    EXPECT_EQ(m_getName->GetPlayerIndex(), 0);
    EXPECT_EQ(m_getName->GetPrompt(), "Player 1, please type your name then hit return");
}

TEST_F(EngineStateGetPlayerNameTest, TheFirstOfTwoPlayersGoesBackToChoosePlayerAndTheSecondToTheDoneState)
{
    WriteRoster({});
    Ask(2, 0);
    Type(m_getName, "Ann\r");
    EXPECT_EQ(Current(), m_choose);
    // Ask is not used again, since the number of players is to stay 2. The index has to follow the
    // opening, which resets it.
    Open(m_getName, EngineStateGetPlayerName::kStateName);
    m_getName->SetPlayerIndex(1);
    Type(m_getName, "Bob\r");
    EXPECT_EQ(Current(), m_start);
    EXPECT_EQ(PlayerName(0), "ann");
    EXPECT_EQ(PlayerName(1), "bob");
}

TEST_F(EngineStateGetPlayerNameTest, OkTakesTheNameCancelGoesToTheMainMenuAndSpaceTypesASpace)
{
    WriteRoster({});
    Ask(1, 0);
    Type(m_getName, "al");
    // The space comes in as button 1 and not as a typed key. Press and release together add just
    // one, giving "al jo".
    m_getName->OnButton1(true);
    m_getName->OnButton1(false);
    Type(m_getName, "jo");
    EXPECT_EQ(m_getName->GetEnteredText(), "al jo");
    Click("ok-button");
    EXPECT_EQ((std::vector<std::string>{"al jo"}), RosterOnDisk());
    EXPECT_EQ(Current(), m_start);

    Ask(1, 0);
    Type(m_getName, "cy");
    Click("cancel-button");
    EXPECT_EQ(Current(), m_mainMenu);
    EXPECT_EQ((std::vector<std::string>{"al jo"}), RosterOnDisk());
}

TEST_F(EngineStateGetPlayerNameTest, ANameTooLongForTheRosterIsRefusedWithAMessage)
{
    m_engine->SetConfigValue("enter-text-max", "100");
    EngineStateGetPlayerName screen;
    ASSERT_TRUE(screen.Load());
    WriteRoster({"ann"});
    screen.SetActive(true);
    // One character more than the roster takes. The value set above lets the entry hold it, so
    // that the refusal comes on Return.
    Paste(&screen, std::string(kMaxPlayerNameLength + 1, 'z'));
    Type(&screen, "\r");
    EXPECT_EQ(screen.GetMessage(), "That name cannot be used.");
    EXPECT_EQ((std::vector<std::string>{"ann"}), RosterOnDisk());
    screen.SetActive(false);
}

TEST_F(EngineStateGetPlayerNameTest, LoadFailsWithoutTheLayoutOrItsTwoButtons)
{
    // The built pictures and scenery as loose files, the archive shut, so
    // that the text entry loads and only the layout is missing or short.
    TestTempDir plain;
    for (const char* folder : {"/gen/scene", "/gen/data"}) {
        // Both folders are flattened into one, so no file name may occur in both: copy_file fails
        // on an existing target. The name is joined without a separator, so Path() must end in
        // one.
        for (const auto& entry : std::filesystem::directory_iterator(DemoBuildDir() + folder))
            std::filesystem::copy_file(entry.path(), plain.Path() + entry.path().filename().string());
    }
    ClearSceneCaches();
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(plain.Path(), "/");
    {
        EngineStateGetPlayerName screen;
        const std::string printed = Printed([&] { EXPECT_FALSE(screen.Load()); });
        EXPECT_NE(printed.find("Failed to load GUI layout for player get name"), std::string::npos) << printed;
    }
    // A layout with an OK button but no cancel button.
    plain.Write("layout-player-get-name.txt",
                "// File version\n11\n\n1\ngui-text-button\nok-button\n0\n4\n1\n7\n14\nOK\ncheri-1.0\n1\n");
    EngineStateGetPlayerName screen;
    const std::string printed = Printed([&] { EXPECT_FALSE(screen.Load()); });
    EXPECT_NE(printed.find("needs an \"ok-button\" and a \"cancel-button\""), std::string::npos) << printed;
    // A failed load must not leave the incomplete layout behind.
    EXPECT_EQ(screen.GetLayout(), nullptr);
}

}
}
