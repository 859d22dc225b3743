/*
 * Checks the screen that renames a player in the roster, from the keys typed to the file written.
 * The fixture loads the roster, opens the editor and gives it the old name; Retype then replaces
 * the text and submits it. A real change is saved to the roster before the game's hook is told to
 * move the player's files, while a refused or failed one must leave both untouched. The last test
 * reads the recorded drawing calls to see where the name and its cursor stand.
 */
#include "gui/screens/EngineStatePlayerEdit.h"

#include "gui/containers/GuiMenu.h"
#include "tests/gui/screens/PlayerScreenTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {
namespace {

class EngineStatePlayerEditTest : public PlayerScreenTest {
protected:
    // The editor opened on the name, as the player list's edit button does.
    void Edit(const std::string& name)
    {
        Roster()->Load();
        Open(m_edit, EngineStatePlayerEdit::kStateName);
        // Set once the screen is open; it fills the entry with the name and puts the cursor behind
        // the last letter, where Retype needs it.
        m_edit->SetName(name);
    }
    // Erases the text and types the keys, then Return.
    void Retype(const std::string& keys)
    {
        // The length is taken before the loop because each backspace, key 8, shortens the text.
        const size_t length = m_edit->GetEnteredText().size();
        for (size_t i = 0; i < length; ++i)
            m_edit->OnKey(8, true);
        Type(m_edit, keys + "\r");
    }
    // Button 0 takes the name, button 1 cancels.
    void Click(int button) { m_edit->GetButtons()->GetChild(button)->ExecuteCommand(); }

    const std::string kRoster = "// File version\n11\n\n3\nann\ntom\ncarl\n1\n2\n3\n";
};

TEST_F(EngineStatePlayerEditTest, TheSameNameInAnyCaseLeavesTheRosterAlone)
{
    WriteRoster({"ann", "tom", "carl"});
    Edit("tom");
    EXPECT_EQ(m_edit->GetEnteredText(), "tom");
    EXPECT_EQ(m_edit->GetCursor(), 3);
    // "TOM" becomes "tom", the name being edited. That is not refused as taken but counts as done:
    // the screen is left without a save or a call to the hook.
    Retype("TOM");
    EXPECT_EQ(Current(), m_mainMenu);
    EXPECT_EQ(NotingHook::ReadRosterFile(), kRoster);
    EXPECT_TRUE(m_hook->calls.empty());
}

TEST_F(EngineStatePlayerEditTest, AnEmptyOrTakenNewNameIsRefusedAndTheScreenStays)
{
    const struct {
        const char* typed;
        // Names are compared trimmed and in lower case, so "Ann" and " carl" meet the other two
        // players' names.
        const char* message;
    } kCases[] = {{"", "The name cannot be empty."}, {"    ", "The name cannot be empty."},
                  {"Ann", "That name is already taken."}, {" carl", "That name is already taken."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        WriteRoster({"ann", "tom", "carl"});
        Edit("tom");
        Retype(c.typed);
        EXPECT_EQ(m_edit->GetMessage(), c.message);
        EXPECT_EQ(Current(), m_edit);
        EXPECT_EQ(NotingHook::ReadRosterFile(), kRoster);
        // The next key clears the message.
        m_edit->OnKey('x', true);
        EXPECT_EQ(m_edit->GetMessage(), "");
        m_engine->ChangeState("pet-main-menu", 1);
    }
    EXPECT_TRUE(m_hook->calls.empty());
    EXPECT_EQ(Localise("$$$25"), "The name cannot be empty.");
    EXPECT_EQ(Localise("$$$26"), "That name is already taken.");
}

TEST_F(EngineStatePlayerEditTest, ANewNameIsSavedTrimmedBeforeTheGameMovesThePlayersFiles)
{
    WriteRoster({"ann", "tom", "carl"});
    Edit("tom");
    Retype(" Tim ");
    EXPECT_EQ(Current(), m_mainMenu);
    // The new name keeps the old one's place in the middle, but its number is -1 instead of 2. The
    // other players keep theirs.
    const std::string saved = "// File version\n11\n\n3\nann\ntim\ncarl\n1\n-1\n3\n";
    EXPECT_EQ(NotingHook::ReadRosterFile(), saved);
    EXPECT_EQ((std::vector<std::string>{"rename tom tim"}), m_hook->calls);
    // The file already held the new name when the hook was called.
    EXPECT_EQ((std::vector<std::string>{saved}), m_hook->rosterAtCall);
}

// The game refuses the rename (files of the new name are there already),
// or the roster cannot be written: the screen stays open and says so, and
// the roster and the player's files are as they were.
TEST_F(EngineStatePlayerEditTest, ARenameRefusedOrNotSavedLeavesTheScreenOpenAndSaysSo)
{
    const struct {
        const char* what;
        const char* refusal;
        // Each case lets one step fail: without a limit only the hook's refusal stops the rename,
        // and with an empty refusal only the limit of 8 bytes does.
        rlim_t fileSizeLimit;
        const char* message;
    } kCases[] = {
        {"files there", "Couldn't rename tom to tim: tim.tovu2 is there already", RLIM_INFINITY,
         "Files of that name are already in the save folder."},
        {"roster not written", "", 8, "Your name could not be changed."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WriteRoster({"ann", "tom", "carl"});
        m_hook->refusal = c.refusal;
        Edit("tom");
        std::string printed;
        {
            // Set after WriteRoster, which has to write its file in full.
            ScopedFileSizeLimit limit(c.fileSizeLimit);
            ASSERT_TRUE(limit.IsSet());
            printed = CapturedThroughPipe([&] { Retype("tim"); });
        }
        EXPECT_EQ(m_edit->GetMessage(), c.message);
        EXPECT_EQ(Current(), m_edit);
        // A successful rename writes the roster before the hook is called, so this makes sure that
        // a refusal does not leave the new name in the file.
        EXPECT_EQ(NotingHook::ReadRosterFile(), kRoster);
        EXPECT_FALSE(printed.empty());
        m_engine->ChangeState("pet-main-menu", 1);
    }
    m_hook->refusal.clear();
    EXPECT_TRUE(m_hook->calls.empty());
}

TEST_F(EngineStatePlayerEditTest, OkTakesTheNameCancelGoesBackToTheListAndSpaceTypesASpace)
{
    WriteRoster({"ann", "tom"});
    Edit("tom");
    // The space comes in as button 1, and press and release together add one.
    m_edit->OnButton1(true);
    m_edit->OnButton1(false);
    Type(m_edit, "x");
    EXPECT_EQ(m_edit->GetEnteredText(), "tom x");
    ASSERT_EQ(m_edit->GetButtons()->GetNumChildren(), 2);
    Click(0);
    EXPECT_EQ(Current(), m_mainMenu);
    EXPECT_EQ((std::vector<std::string>{"ann", "tom x"}), RosterOnDisk());

    Edit("ann");
    Click(1);
    EXPECT_EQ(Current(), m_maint);
    Edit("ann");
    // Cancelling without the button must lead to the same place.
    m_edit->Cancel();
    EXPECT_EQ(Current(), m_maint);
    EXPECT_EQ((std::vector<std::string>{"ann", "tom x"}), RosterOnDisk());
}

TEST_F(EngineStatePlayerEditTest, TheNameStandsAtAFixedDepthWithAWideGapAtTheCursor)
{
    WriteRoster({"tom"});
    Edit("tom");
    // Drops the calls made while opening, so that the moves below come from a single Draw.
    m_gl->ClearCalls();
    m_edit->Draw();
    const std::vector<std::string> moves = GlCallsOf("Translate(");
    const float w = m_edit->GetTotalWidth();
    char text[96];
    // The scene's depth "hi_score_text_z2" (-10), then the name's own depth,
    // then, past the letters before the cursor, the cursor's gap.
    const auto scene = std::find(moves.begin(), moves.end(), "Translate(0,0,-10)");
    // Checked before stepping on, as an iterator at the end must not be advanced.
    ASSERT_NE(scene, moves.end());
    ASSERT_NE(scene + 1, moves.end());
    // Half the width to the left centres the name on x = 0. The text is compared as a string, so
    // the numbers must be formatted just as in the call log.
    std::snprintf(text, sizeof text, "Translate(%g,0,-4)", double(-w / 2.0f));
    EXPECT_EQ(*(scene + 1), text);
    // The gap is 0.5 wide and is added to the width of the letters before the cursor. Letters are
    // drawn in between, so the move is searched for and not expected at a fixed place.
    std::snprintf(text, sizeof text, "Translate(%g,0,0)", double(m_edit->GetWidthBeforeCursor() + 0.5f));
    EXPECT_NE(std::find(scene + 2, moves.end(), text), moves.end()) << text;
}

}
}
