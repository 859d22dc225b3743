/*
 * Checks how key files bind keys to numbered actions, how key events reach a control style, and
 * how a rebinding is saved. Load reads entries of an action number and a key value, OnKey looks up
 * the key's action and calls the matching operation of the style, and Rebind writes the file
 * before the new binding counts. Two lookups are kept apart throughout: GetKey tells which key an
 * action names, and GetAction tells which action a key drives. They can disagree when two actions
 * name the same key.
 */
#include "world/controls/Keymap.h"

#include "engine/core/GameConfig.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Writes down the operations the key map calls.
class RecordingStyle : public ControlStyle {
public:
    void OnButton1(bool down) override { Note("OnButton1", down); }
    void OnButton2(bool down) override { Note("OnButton2", down); }
    void OnButton3(bool down) override { Note("OnButton3", down); }
    void OnButton4(bool down) override { Note("OnButton4", down); }
    void OnButton5(bool down) override { Note("OnButton5", down); }
    void OnButton6(bool down) override { Note("OnButton6", down); }
    void OnButton7(bool down) override { Note("OnButton7", down); }
    void OnButton8(bool down) override { Note("OnButton8", down); }
    void OnUp(bool down) override { Note("OnUp", down); }
    void OnDown(bool down) override { Note("OnDown", down); }
    void OnLeft(bool down) override { Note("OnLeft", down); }
    void OnRight(bool down) override { Note("OnRight", down); }

    // Empties the record as it hands it over, so each check sees just the calls made since the one
    // before.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(m_calls);
        return calls;
    }

private:
    void Note(const std::string& name, bool down) { m_calls.push_back(name + (down ? "(1)" : "(0)")); }
    std::vector<std::string> m_calls;
};

constexpr const char* kHeader = "// File version\n11\n";

// Every loaded action with a key of its own.
constexpr const char* kFullMap = "0 w\n1 s\n2 a\n3 d\n4 j\n5 k\n6 l\n7 u\n11 z\n";

// The key files live in a fresh folder that is File's root meanwhile; the
// engine is fresh so that error reports go to a scratch save folder.
class KeymapTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetGameConfigDefaults();
        m_keymap->SetControlStyle(m_style.GetPtr());
    }
    void WriteKeys(const std::string& name, const std::string& entries) { m_dir.Write(name, kHeader + entries); }

    FreshEngine m_engine;
    TestTempDir m_dir;
    // Takes its path from m_dir, so it has to stay declared after it; it is then also destroyed
    // before the folder object.
    ScopedFileRoot m_root{m_dir.Path()};
    SharedPtr<Keymap> m_keymap{new Keymap};
    SharedPtr<RecordingStyle> m_style{new RecordingStyle};
};

TEST_F(KeymapTest, HeldKeyCallsItsOperationOnceUntilReleased)
{
    WriteKeys("keys.cfg", std::string(kFullMap) + "0 W\n");
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    EXPECT_EQ(m_keymap->GetKey(0), 'w');
    // The answer tells whether the key is bound, not whether an operation was called. Repeated
    // presses of a held key still answer true but add no call, and upper and lower case count as
    // the same key.
    EXPECT_TRUE(m_keymap->OnKey('W', true));
    EXPECT_TRUE(m_keymap->OnKey('w', true));
    EXPECT_TRUE(m_keymap->OnKey('W', true));
    EXPECT_EQ(m_style->TakeCalls(), (std::vector<std::string>{"OnUp(1)"}));
    EXPECT_TRUE(m_keymap->OnKey('w', false));
    EXPECT_TRUE(m_keymap->OnKey('w', true));
    EXPECT_EQ(m_style->TakeCalls(), (std::vector<std::string>{"OnUp(0)", "OnUp(1)"}));

    EXPECT_FALSE(m_keymap->OnKey('q', true));
    EXPECT_TRUE(m_style->TakeCalls().empty());
}

TEST_F(KeymapTest, EachLoadedActionCallsItsOwnOperation)
{
    WriteKeys("keys.cfg", kFullMap);
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    // The keys are pressed in action order, 0 to 7 and then 11. Actions 0 to 3 are the directions,
    // 4 to 7 are buttons 1 to 4, and 11 is button 8.
    for (char key : std::string("wsadjkluz"))
        m_keymap->OnKey(key, true);
    const std::vector<std::string> expected = {"OnUp(1)", "OnDown(1)", "OnLeft(1)", "OnRight(1)", "OnButton1(1)",
        "OnButton2(1)", "OnButton3(1)", "OnButton4(1)", "OnButton8(1)"};
    EXPECT_EQ(m_style->TakeCalls(), expected);
}

TEST_F(KeymapTest, KeyValuesDecodeAsCharactersOrCodes)
{
    // The key a naive decoding would bind is given for the values that
    // bind none, so that the test sees it stay unbound.
    const struct {
        const char* value;
        bool isBound;
        char key;
    } kCases[] = {
        {"W", true, 'w'},       {"e", true, 'e'},   {"7", true, '7'},         {"32", true, ' '},
        {"101", true, 'e'},     {"127", true, 127}, {"", true, ' '},          {"99999", false, char(99999 & 0xff)},
        {"-5", false, char(-5)}, {"abc", false, 0}, {"200", true, char(200)}, {"4x", false, 4},
        {"09", true, '\t'},    {"256", false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        SharedPtr<Keymap> keymap(new Keymap);
        // Each other loaded action gets a key of its own, because an action without an entry takes
        // space and would win it from action 0 in the "32" and empty cases.
        WriteKeys("keys.cfg", std::string("1 s\n2 a\n3 d\n4 j\n5 k\n6 l\n7 u\n11 z\n0 ") + c.value + "\n");
        // A value that cannot be decoded leaves its action without a key but does not fail the
        // load.
        ASSERT_TRUE(keymap->Load("keys.cfg"));
        EXPECT_EQ(keymap->GetAction(c.key), c.isBound ? 0 : -1);
        EXPECT_EQ(keymap->GetKey(0), c.isBound ? c.key : 0);
    }
}

TEST_F(KeymapTest, LaterActionWinsAKeyNamedTwice)
{
    // The added lines replace the entries of actions 4 and 5. One gives space by its code, the
    // other by having no value.
    WriteKeys("keys.cfg", std::string(kFullMap) + "4 32\n5\n");
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    EXPECT_EQ(m_keymap->GetKey(4), ' ');
    EXPECT_EQ(m_keymap->GetKey(5), ' ');
    // Both actions name space, but the key drives one action, the higher of the two.
    EXPECT_TRUE(m_keymap->OnKey(' ', true));
    EXPECT_EQ(m_style->TakeCalls(), (std::vector<std::string>{"OnButton2(1)"}));
}

TEST_F(KeymapTest, EntriesEightToTenAreNotLoadedAndMissingOnesAreSpace)
{
    WriteKeys("keys.cfg", "0 w\n8 q\n9 r\n10 t\n");
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    for (char key : {'q', 'r', 't'})
        EXPECT_FALSE(m_keymap->OnKey(key, true)) << key;
    // Actions 1 to 7 and 11 have no entry: each binds space in turn, and
    // the last one keeps it.
    EXPECT_TRUE(m_keymap->OnKey(' ', true));
    EXPECT_EQ(m_style->TakeCalls(), (std::vector<std::string>{"OnButton8(1)"}));
}

TEST_F(KeymapTest, RebindSavesTheCodeAndMovesTheBinding)
{
    WriteKeys("keys.cfg", kFullMap);
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    // Rebind lowers the case of the key, frees the old one and writes to the file that was loaded
    // last.
    EXPECT_TRUE(m_keymap->Rebind('E', 0));
    EXPECT_EQ(m_keymap->GetAction('e'), 0);
    EXPECT_EQ(m_keymap->GetAction('w'), -1);
    EXPECT_EQ(m_keymap->GetKey(0), 'e');
    EXPECT_FALSE(m_keymap->OnKey('w', true));
    EXPECT_TRUE(m_keymap->OnKey('e', true));
    EXPECT_EQ(m_style->TakeCalls(), (std::vector<std::string>{"OnUp(1)"}));

    // The whole file is written anew with the entries in text order, which puts 11 before 2. The
    // rebound key is stored as its code, 101 for 'e', while untouched entries keep the letters
    // they were read with.
    EXPECT_EQ(m_dir.Read("keys.cfg"),
              "// File version\n11\n\n0 101\n1 s\n11 z\n2 a\n3 d\n4 j\n5 k\n6 l\n7 u\n");
    SharedPtr<Keymap> reloaded(new Keymap);
    ASSERT_TRUE(reloaded->Load("keys.cfg"));
    EXPECT_EQ(reloaded->GetAction('e'), 0);
    EXPECT_EQ(reloaded->GetAction('w'), -1);
}

TEST_F(KeymapTest, ReboundKeyComesBackFromTheSavedFile)
{
    // Tab and Backspace have one-digit codes: written as a bare digit they
    // would come back as the digit key. Codes above 127 must read back too.
    const struct {
        char key;
        const char* saved;
    } kCases[] = {
        {'\t', "0 09\n"}, {'\b', "0 08\n"}, {'e', "0 101\n"}, {'#', "0 35\n"}, {char(200), "0 200\n"},
    };
    for (const auto& c : kCases) {
        // Going through unsigned char shows 200 instead of a negative number where char is signed.
        SCOPED_TRACE("key code " + std::to_string(static_cast<unsigned char>(c.key)));
        // The Rebind of the case before changed this file, so it is written again for each case.
        WriteKeys("keys.cfg", kFullMap);
        SharedPtr<Keymap> keymap(new Keymap);
        ASSERT_TRUE(keymap->Load("keys.cfg"));
        ASSERT_TRUE(keymap->Rebind(c.key, 0));
        EXPECT_EQ(keymap->GetKey(0), c.key);
        EXPECT_NE(m_dir.Read("keys.cfg").find(c.saved), std::string::npos) << m_dir.Read("keys.cfg");

        SharedPtr<Keymap> reloaded(new Keymap);
        ASSERT_TRUE(reloaded->Load("keys.cfg"));
        EXPECT_EQ(reloaded->GetAction(c.key), 0);
        EXPECT_EQ(reloaded->GetKey(0), c.key);
        EXPECT_EQ(reloaded->GetAction('w'), -1);
    }
}

TEST_F(KeymapTest, RebindToABoundKeyOrNoActionChangesNothing)
{
    WriteKeys("keys.cfg", kFullMap);
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    const std::string before = m_dir.Read("keys.cfg");
    // 'S' is refused because 's' drives action 1, and 'w' even though it is action 0's own key.
    // Actions 12 and -1 lie outside the range.
    EXPECT_FALSE(m_keymap->Rebind('S', 0));
    EXPECT_FALSE(m_keymap->Rebind('w', 0));
    EXPECT_FALSE(m_keymap->Rebind('x', 12));
    EXPECT_FALSE(m_keymap->Rebind('x', -1));
    EXPECT_EQ(m_dir.Read("keys.cfg"), before);
    EXPECT_EQ(m_keymap->GetAction('w'), 0);
    EXPECT_EQ(m_keymap->GetAction('s'), 1);
    EXPECT_EQ(m_keymap->GetAction('x'), -1);
    EXPECT_EQ(m_keymap->GetKey(0), 'w');
}

TEST_F(KeymapTest, RebindKeepsAKeyThatAnotherActionWon)
{
    // Space is named by 4 and 5 and drives 5: giving 4 a key of its own
    // leaves space with 5.
    WriteKeys("keys.cfg", std::string(kFullMap) + "4 32\n5 32\n");
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    ASSERT_TRUE(m_keymap->Rebind('x', 4));
    EXPECT_EQ(m_keymap->GetAction(' '), 5);
    EXPECT_EQ(m_keymap->GetAction('x'), 4);
}

TEST_F(KeymapTest, FailedSaveOnRebindLosesNothing)
{
    WriteKeys("sub/keys.cfg", kFullMap);
    // The file exists while it is loaded, so the failure that follows comes from the save alone.
    ASSERT_TRUE(m_keymap->Load("sub/keys.cfg"));
    // The folder goes: the file cannot be written.
    std::filesystem::remove_all(m_dir.Path() + "sub");
    EXPECT_FALSE(m_keymap->Rebind('e', 0));
    EXPECT_EQ(m_keymap->GetAction('w'), 0);
    EXPECT_EQ(m_keymap->GetAction('e'), -1);
    EXPECT_EQ(m_keymap->GetKey(0), 'w');
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() + "sub/keys.cfg"));

    // Saved elsewhere, the key map keeps its old bindings.
    EXPECT_TRUE(m_keymap->Save("other.cfg"));
    EXPECT_EQ(m_keymap->GetFileName(), "other.cfg");
    EXPECT_EQ(m_dir.Read("other.cfg"),
              "// File version\n11\n\n0 w\n1 s\n11 z\n2 a\n3 d\n4 j\n5 k\n6 l\n7 u\n");
    // The file name changes with a successful save only, so a later Rebind still writes to
    // other.cfg.
    EXPECT_FALSE(m_keymap->Save("sub/keys.cfg"));
    EXPECT_EQ(m_keymap->GetFileName(), "other.cfg");
}

TEST_F(KeymapTest, FailedLoadKeepsTheBindingsAndSaysSo)
{
    WriteKeys("keys.cfg", kFullMap);
    ASSERT_TRUE(m_keymap->Load("keys.cfg"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_keymap->Load("missing.cfg"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load key config file missing.cfg\n");
    EXPECT_EQ(m_keymap->GetAction('w'), 0);
    EXPECT_EQ(m_keymap->GetFileName(), "keys.cfg");

    // A later load adds to what is bound.
    WriteKeys("more.cfg", "0 i\n1 k\n2 j\n3 l\n4 32\n5 m\n6 n\n7 o\n11 p\n");
    ASSERT_TRUE(m_keymap->Load("more.cfg"));
    // 'w' and 'i' now both drive action 0, since loading does not free keys bound earlier. A key
    // named again moves: 'k' goes from action 5 to action 1.
    EXPECT_EQ(m_keymap->GetAction('w'), 0);
    EXPECT_EQ(m_keymap->GetAction('i'), 0);
    EXPECT_EQ(m_keymap->GetAction('k'), 1);
    EXPECT_EQ(m_keymap->GetFileName(), "more.cfg");
}

TEST_F(KeymapTest, BoundKeyWithoutAStyleCallsNothing)
{
    WriteKeys("keys.cfg", kFullMap);
    SharedPtr<Keymap> keymap(new Keymap);
    ASSERT_TRUE(keymap->Load("keys.cfg"));
    // Without a style there is nothing to call, but a bound key still answers true.
    EXPECT_TRUE(keymap->OnKey('w', true));
    EXPECT_FALSE(keymap->OnKey('x', true));
}

}
}
