/*
 * Tests the player roster kept in playernames.cfg: how it is read, checked, changed and saved, and
 * how the players' files are kept in step with it. A test writes roster text into its own save
 * folder, loads a PlayerNames, changes it and compares names, ids and the bytes on disk. Renames
 * and deletes keep a fixed order: a note of the change is written, the roster is saved, the hook
 * changes the files, and the note is removed. A note left behind is settled by a later Load that
 * has a hook.
 */
#include "gui/players/PlayerNames.h"
#include "foundation/files/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A save folder of its own for each test (XDG_DATA_HOME points into a
// temporary folder meanwhile).
class RosterFiles {
public:
    RosterFiles() : m_saveDir(m_dir.Path() + "data") {}

    std::string Path() const { return GetSaveDir() + "playernames.cfg"; }
    void Write(const std::string& text) const
    {
        // The stream makes no folders, so the save folder has to be there before the file is
        // opened.
        std::filesystem::create_directories(GetSaveDir());
        std::ofstream(Path(), std::ios::binary) << text;
    }
    // A missing file reads as an empty string, the same as an empty file, so tests that care about
    // the difference ask the file system instead.
    std::string Read() const
    {
        std::ifstream in(Path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    // Declared before m_saveDir, whose constructor needs this path; members are built in the order
    // of their declaration and destroyed in reverse.
    TestTempDir m_dir;
    ScopedSaveDir m_saveDir;
};

// Captures must not be nested, as gtest allows one stdout capture at a time. gtest keeps the
// captured text in a temporary file, so the tests that limit file sizes use CapturedThroughPipe
// instead.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// Notes each call of the hook with what the roster file held at that moment.
class RecordingHook : public GameSpecificEditDelete {
public:
    // Keeps only the pointer, so the RosterFiles has to outlive any call of the hook.
    explicit RecordingHook(const RosterFiles* files) : m_files(files) {}
    void RenamePlayer(const std::string& oldName, const std::string& newName) override
    {
        calls.push_back("rename " + oldName + " " + newName);
        // The entry has the same index as the one in calls. Comparing it with the saved text
        // proves that the roster was on disk before the hook ran.
        filesAtCall.push_back(m_files->Read());
    }
    void DeletePlayer(const std::string& name) override
    {
        calls.push_back("delete " + name);
        filesAtCall.push_back(m_files->Read());
    }

    std::string CheckRename(const std::string&, const std::string&) override { return refusal; }

    std::vector<std::string> calls;
    std::vector<std::string> filesAtCall;
    // What CheckRename answers: empty lets every rename go.
    std::string refusal;

private:
    const RosterFiles* m_files;
};

// After the version header come the count, the names and then the ids in the same order: ann has
// 7, bob -1, which stands for no id, and carl 12.
const char* const kThreeNames = "// File version\n11\n\n3\nann\nbob\ncarl\n7\n-1\n12\n";

std::vector<std::string> Names(const PlayerNames& roster)
{
    std::vector<std::string> names;
    for (int i = 0; i < roster.GetNumNames(); ++i)
        names.push_back(roster.GetName(i));
    return names;
}

TEST(PlayerNames, NoFileGivesAnEmptyRoster)
{
    RosterFiles files;
    PlayerNames roster;
    // A missing file is no failure: Load still returns true, and the roster just stays empty.
    EXPECT_TRUE(roster.Load());
    EXPECT_EQ(0, roster.GetNumNames());
}

TEST(PlayerNames, RosterWritesBackLineForLine)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    ASSERT_TRUE(roster.Load());
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "carl"}), Names(roster));
    EXPECT_EQ(7, roster.GetIdByIndex(0));
    EXPECT_EQ(-1, roster.GetIdByIndex(1));
    EXPECT_EQ(12, roster.GetId("carl"));
    EXPECT_TRUE(roster.IsNameInRoster("bob"));
    // Names are compared with case, so Bob is not bob.
    EXPECT_FALSE(roster.IsNameInRoster("Bob"));
    // Emptying the file first makes sure that the text compared below was written by Save and not
    // left from the start of the test.
    files.Write("");
    ASSERT_TRUE(roster.Save());
    EXPECT_EQ(kThreeNames, files.Read());
}

TEST(PlayerNames, ReadingCases)
{
    const struct {
        const char* text;
        std::vector<std::string> names;
        std::vector<int> ids;
    } kCases[] = {
        // The file ends after the names.
        {"// File version\n11\n\n2\nann\nbob\n", {"ann", "bob"}, {-1, -1}},
        // Spaces around a name are not part of it.
        {"// File version\n11\n\n1\n  ann  \n4\n", {"ann"}, {4}},
        // No count.
        {"// File version\n11\n\n", {}, {}},
        // Fewer names than the count: what follows is read as names.
        {"// File version\n11\n\n5\nann\nbob\n", {"ann", "bob"}, {-1, -1}},
    };
    // Load returns true for all of these, since a short or incomplete roster still gives what can
    // be read; a name without an id line gets -1.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        RosterFiles files;
        files.Write(c.text);
        PlayerNames roster;
        EXPECT_TRUE(roster.Load());
        EXPECT_EQ(c.names, Names(roster));
        std::vector<int> ids;
        for (int i = 0; i < roster.GetNumNames(); ++i)
            ids.push_back(roster.GetIdByIndex(i));
        EXPECT_EQ(c.ids, ids);
    }
}

TEST(PlayerNames, HugeCountStopsAtTheEndOfTheFile)
{
    RosterFiles files;
    // The count is the largest 32-bit int. Reading has to stop at the end of the file and not go
    // round once for each promised name, which is what the time limit below catches.
    files.Write("// File version\n11\n\n2147483647\nann\nbob\n");
    PlayerNames roster;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(roster.Load());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), Names(roster));
}

TEST(PlayerNames, BadNamesInTheFileAreDroppedWithTheirIds)
{
    RosterFiles files;
    const std::string longName(300, 'a');
    // Seven names with the ids 1 to 7. Only the first and the sixth are good, so ann must come out
    // with 1 and Bob with 6: a dropped name takes the id of its own place along, and the ids after
    // it do not move up.
    files.Write("// File version\n11\n\n7\nann\n../x\na/b\nbad\x01name\n" + longName +
                "\nBob\nc\\d\n1\n2\n3\n4\n5\n6\n7\n");
    PlayerNames roster;
    const std::string output = Captured([&] { EXPECT_TRUE(roster.Load()); });
    EXPECT_EQ((std::vector<std::string>{"ann", "Bob"}), Names(roster));
    EXPECT_EQ(1, roster.GetId("ann"));
    EXPECT_EQ(6, roster.GetId("Bob"));
    EXPECT_NE(std::string::npos, output.find("Bad player name \"../x\" dropped from the roster.")) << output;
    // The control byte is printed as the four characters \x01, not sent raw to the output.
    EXPECT_NE(std::string::npos, output.find("Bad player name \"bad\\x01name\" dropped from the roster."))
        << output;
    EXPECT_NE(std::string::npos, output.find("playernames.cfg, Line 6: ")) << output;
}

TEST(PlayerNames, ValidNames)
{
    // Whether a player may type the name, and whether the roster file
    // keeps it when written there by hand.
    const struct {
        // A std::string and not a char pointer, so that the name with a zero byte inside keeps its
        // full length of 5.
        std::string name;
        bool isValid;
        bool isKept;
    } kCases[] = {
        {"bob", true, true},
        {"Bob 2", true, true},
        {" ann ", true, true},
        {std::string(64, 'z'), true, true},
        {"", false, false},
        {"   ", false, false},
        {"../x", false, false},
        {"a/b", false, false},
        {"c\\d", false, false},
        {"a.b", false, true},
        {"jean-luc", false, true},
        {"O'Brien", false, true},
        {"a..b", false, false},
        {"tab\tname", false, false},
        {std::string("nul\0x", 5), false, false},
        {"del\x7f", false, false},
        {std::string(65, 'z'), false, false},
        {std::string(300, 'a'), false, false},
        {"caf\xc3\xa9", false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Typing is the stricter of the two rules: dots, hyphens, apostrophes and bytes beyond
        // ASCII are refused when typed but kept from the file. Both refuse separators, "..",
        // control characters, blank names and more than 64 bytes.
        EXPECT_EQ(c.isValid, IsValidPlayerName(c.name));
        EXPECT_EQ(c.isKept, IsKeepablePlayerName(c.name));
    }
}

// Names written into the file by hand that a player could not type but
// that keep their files in the save folder stay, and are saved again.
TEST(PlayerNames, HandWrittenNamesThatStayInTheSaveFolderAreKeptAndSavedAgain)
{
    RosterFiles files;
    const std::string text = "// File version\n11\n\n4\njean-luc\nO'Brien\ncaf\xc3\xa9\nann\n4\n-1\n2\n9\n";
    files.Write(text);
    PlayerNames roster;
    // The empty output shows that these names are kept without a message, unlike the dropped ones.
    EXPECT_EQ(Captured([&] { EXPECT_TRUE(roster.Load()); }), "");
    EXPECT_EQ((std::vector<std::string>{"jean-luc", "O'Brien", "caf\xc3\xa9", "ann"}), Names(roster));
    EXPECT_EQ(4, roster.GetId("jean-luc"));
    ASSERT_TRUE(roster.AddName("bob"));
    ASSERT_TRUE(roster.Save());
    // The new name goes to the end of the names and its id, -1, to the end of the ids, so the
    // places of the two lists still match.
    EXPECT_EQ("// File version\n11\n\n5\njean-luc\nO'Brien\ncaf\xc3\xa9\nann\nbob\n4\n-1\n2\n9\n-1\n",
              files.Read());
}

// The game refuses the rename before anything changes: the roster, its
// file and the note of changes stay as they were, and no file moves.
TEST(PlayerNames, ARenameTheHookRefusesChangesNothing)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    SharedPtr<RecordingHook> hook(new RecordingHook(&files));
    hook->refusal = "Couldn't rename ann to anna: anna.tovu2 is there already";
    roster.SetEditDeleteHook(hook);
    roster.Load();
    // CanRename puts the question to the hook and prints its refusal, with the name that was not
    // renamed added at the end.
    std::string output = Captured([&] { EXPECT_FALSE(roster.CanRename("ann", "anna")); });
    EXPECT_NE(std::string::npos,
              output.find("Couldn't rename ann to anna: anna.tovu2 is there already; \"ann\" not renamed."))
        << output;
    // Rename asks the hook itself as well, so a caller that has not called CanRename first is
    // still refused.
    output = Captured([&] { EXPECT_FALSE(roster.Rename("ann", "anna")); });
    EXPECT_NE(std::string::npos, output.find("is there already")) << output;
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "carl"}), Names(roster));
    EXPECT_EQ(7, roster.GetId("ann"));
    EXPECT_EQ(kThreeNames, files.Read());
    EXPECT_FALSE(FileExists(PlayerNames::GetPendingFileName()));
    EXPECT_TRUE(hook->calls.empty());
    roster.SetEditDeleteHook(nullptr);
}

TEST(PlayerNames, AddNameRefusesBadNamesAndDoesNotSave)
{
    RosterFiles files;
    PlayerNames roster;
    EXPECT_TRUE(roster.AddName("ann"));
    // Refused names print a message; capturing it keeps it out of the test output.
    Captured([&] {
        EXPECT_FALSE(roster.AddName("../x"));
        EXPECT_FALSE(roster.AddName(""));
    });
    EXPECT_TRUE(roster.AddName("Ann"));
    EXPECT_EQ((std::vector<std::string>{"ann", "Ann"}), Names(roster));
    EXPECT_EQ(-1, roster.GetId("Ann"));
    // AddName changes only the roster in memory; the file appears with the first Save.
    EXPECT_FALSE(std::filesystem::exists(files.Path()));
}

TEST(PlayerNames, EmptyRosterIsTheHeaderAndZero)
{
    RosterFiles files;
    PlayerNames roster;
    ASSERT_TRUE(roster.Save());
    EXPECT_EQ("// File version\n11\n\n0\n", files.Read());
}

TEST(PlayerNames, AbsentNameHasNoId)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    roster.Load();
    EXPECT_EQ(-1, roster.GetId("dora"));
    EXPECT_FALSE(roster.SetId("dora", 3));
    EXPECT_EQ(kThreeNames, files.Read());
    // SetId saves on its own: the file compared next has the new id in bob's place, though the
    // test makes no call of Save.
    EXPECT_TRUE(roster.SetId("bob", 3));
    EXPECT_EQ("// File version\n11\n\n3\nann\nbob\ncarl\n7\n3\n12\n", files.Read());
}

TEST(PlayerNames, FailedSaveIsReportedAndKeepsTheOldFile)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    roster.Load();
    roster.AddName("dora");
    {
        // The limit makes the write fail after the file has been opened, which is a different
        // failure from the missing folder further down.
        ScopedFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        const std::string output = CapturedThroughPipe([&] { EXPECT_FALSE(roster.Save()); });
        EXPECT_NE(std::string::npos, output.find("Couldn't save the player names: " + files.Path()))
            << output;
    }
    // The old text is still whole, so a failed Save must not have cut or partly overwritten the
    // file that was there.
    EXPECT_EQ(kThreeNames, files.Read());
    // The folder has gone: the file cannot even be opened.
    const std::string folder = GetSaveDir();
    std::filesystem::remove_all(folder);
    const std::string output = Captured([&] { EXPECT_FALSE(roster.Save()); });
    EXPECT_NE(std::string::npos,
              output.find("Couldn't open the player names file for saving: " + files.Path()))
        << output;
    std::filesystem::create_directories(folder);
}

// A roster file that is there but gives no names to read (its count line
// lost or garbled, its bytes zeroed by a crash) may still hold every name:
// the first save keeps it aside whole instead of writing over it. An empty
// file, or one holding an empty roster, has nothing to keep.
TEST(PlayerNames, AnUnreadableRosterFileIsKeptAsideBeforeTheFirstSave)
{
    // The text is a std::string so that the 40 zero bytes count as content; as a char pointer they
    // would read as an empty file.
    const struct {
        std::string text;
        bool isKept;
    } kCases[] = {
        {"// File version\n11\n\nann\nbob\n7\n-1\n", true},
        {std::string(40, '\0'), true},
        {"// File version\n11\n\n-2\nann\nbob\n", true},
        {"// File version\n11\n\n0\n", false},
        {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        RosterFiles files;
        files.Write(c.text);
        PlayerNames roster;
        // Load returns true even for a file it can make nothing of, so a caller cannot tell from
        // the result that names may be lost; the protection has to come from Save.
        Captured([&] { EXPECT_TRUE(roster.Load()); });
        EXPECT_EQ(0, roster.GetNumNames());
        ASSERT_TRUE(roster.AddName("kiwi"));
        const std::string output = Captured([&] { EXPECT_TRUE(roster.Save()); });
        EXPECT_EQ("// File version\n11\n\n1\nkiwi\n-1\n", files.Read());
        const std::string kept = GetSaveDir() + "playernames-kept-1.cfg";
        EXPECT_EQ(c.isKept, std::filesystem::exists(kept));
        if (!c.isKept)
            continue;
        std::ifstream in(kept, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The kept copy is compared byte for byte, zero bytes included, because it may be the only
        // place where the names still exist.
        EXPECT_EQ(c.text, bytes.str());
        EXPECT_NE(std::string::npos, output.find("could not be read; it is kept as " + kept)) << output;
        // A second unreadable file goes beside the first.
        files.Write(c.text);
        // The roster still holds kiwi and is not loaded again; this Save has to find the next free
        // number, since kept-1 is already taken.
        Captured([&] { EXPECT_TRUE(roster.Save()); });
        EXPECT_TRUE(std::filesystem::exists(GetSaveDir() + "playernames-kept-2.cfg"));
    }
}

TEST(PlayerNames, RenameDropsTheIdAndCallsTheHookAfterTheSave)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    SharedPtr<RecordingHook> hook(new RecordingHook(&files));
    roster.SetEditDeleteHook(hook);
    roster.Load();
    EXPECT_TRUE(roster.Rename("ann", "anna"));
    EXPECT_EQ((std::vector<std::string>{"anna", "bob", "carl"}), Names(roster));
    // The id belongs to the old name and is not carried over: ann had 7, and anna is saved with
    // -1.
    EXPECT_EQ(-1, roster.GetId("anna"));
    const std::string saved = "// File version\n11\n\n3\nanna\nbob\ncarl\n-1\n-1\n12\n";
    EXPECT_EQ(saved, files.Read());
    EXPECT_EQ((std::vector<std::string>{"rename ann anna"}), hook->calls);
    EXPECT_EQ((std::vector<std::string>{saved}), hook->filesAtCall);

    // An absent name and a bad new name change nothing.
    EXPECT_FALSE(roster.Rename("dora", "eve"));
    // bob is in the roster, so here it is the new name that stops the rename, before the save and
    // before the hook.
    Captured([&] { EXPECT_FALSE(roster.Rename("bob", "../bob")); });
    EXPECT_EQ(saved, files.Read());
    EXPECT_EQ(1u, hook->calls.size());
    roster.SetEditDeleteHook(nullptr);
}

TEST(PlayerNames, DeleteRemovesEveryEntryOfTheNameAndCallsTheHookOnce)
{
    RosterFiles files;
    files.Write("// File version\n11\n\n3\nbob\nann\nbob\n1\n2\n3\n");
    PlayerNames roster;
    SharedPtr<RecordingHook> hook(new RecordingHook(&files));
    roster.SetEditDeleteHook(hook);
    roster.Load();
    // bob stands at the first and third place with the ids 1 and 3. Both entries go with their
    // ids, and ann keeps 2, the id of the middle place.
    EXPECT_TRUE(roster.Delete("bob"));
    EXPECT_EQ((std::vector<std::string>{"ann"}), Names(roster));
    const std::string saved = "// File version\n11\n\n1\nann\n2\n";
    EXPECT_EQ(saved, files.Read());
    EXPECT_EQ((std::vector<std::string>{"delete bob"}), hook->calls);
    EXPECT_EQ((std::vector<std::string>{saved}), hook->filesAtCall);
    // Nothing is left under that name, so Delete returns false and the hook is not called again.
    EXPECT_FALSE(roster.Delete("bob"));
    EXPECT_EQ(1u, hook->calls.size());
}

TEST(PlayerNames, DeleteAllLoadsThenDeletesEveryPlayerAfterTheSave)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    // dora is only in memory. DeleteAll loads the file before it deletes, so the hook hears of the
    // three names on disk and not of her.
    roster.AddName("dora");
    SharedPtr<RecordingHook> hook(new RecordingHook(&files));
    roster.SetEditDeleteHook(hook);
    EXPECT_TRUE(roster.DeleteAll());
    EXPECT_EQ(0, roster.GetNumNames());
    const std::string saved = "// File version\n11\n\n0\n";
    EXPECT_EQ(saved, files.Read());
    EXPECT_EQ((std::vector<std::string>{"delete ann", "delete bob", "delete carl"}), hook->calls);
    // The roster is saved once, already empty, before the first of the three calls; it is not
    // saved again name by name.
    EXPECT_EQ((std::vector<std::string>{saved, saved, saved}), hook->filesAtCall);
}

TEST(PlayerNames, NoHookRunsWhenTheSaveFails)
{
    const struct {
        const char* what;
        std::function<bool(PlayerNames&)> change;
    } kCases[] = {
        {"rename", [](PlayerNames& roster) { return roster.Rename("ann", "anna"); }},
        {"delete", [](PlayerNames& roster) { return roster.Delete("bob"); }},
        {"delete all", [](PlayerNames& roster) { return roster.DeleteAll(); }},
        {"set id", [](PlayerNames& roster) { return roster.SetId("carl", 5); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        files.Write(kThreeNames);
        PlayerNames roster;
        SharedPtr<RecordingHook> hook(new RecordingHook(&files));
        roster.SetEditDeleteHook(hook);
        roster.Load();
        {
            ScopedFileSizeLimit limit(8);
            ASSERT_TRUE(limit.IsSet());
            // The hook must stay silent here: if it moved or deleted files after a failed save,
            // the roster on disk would still list players whose files are gone.
            CapturedThroughPipe([&] { EXPECT_FALSE(c.change(roster)); });
        }
        EXPECT_TRUE(hook->calls.empty());
        EXPECT_EQ(kThreeNames, files.Read());
        // The roster in memory is the roster on disk, as the files are.
        EXPECT_EQ((std::vector<std::string>{"ann", "bob", "carl"}), Names(roster));
        // This is the check for the set id case: the 5 given to carl has been taken back.
        EXPECT_EQ(12, roster.GetId("carl"));
    }
}

}
}

namespace Tovu {
namespace {

// A note of an unfinished change as the roster writes it.
std::string PendingNote(const std::string& change, const std::vector<std::string>& names)
{
    // The change word comes first, then the count and the names. A rename of ann to anna reads
    // rename, 2, ann, anna: the old name before the new one.
    std::string text = "// File version\n11\n\n" + change + "\n" + std::to_string(names.size()) + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

void WritePending(const std::string& text)
{
    // Makes no folder itself, so the tests write the roster first, which creates the save folder.
    std::ofstream(PlayerNames::GetPendingFileName(), std::ios::binary) << text;
}

TEST(PlayerNames, BadLinesAmongTheNamesKeepEveryOtherNameWithItsId)
{
    const std::string longName(300, 'a');
    const struct {
        const char* what;
        std::string line;
    } kCases[] = {
        {"empty", ""},        {"spaces", "   "},      {"up a folder", "../x"}, {"a folder", "a/b"},
        {"long", longName},   {"comment", "//x"},      {"control", "a\x01z"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        // The bad line takes the second of the three places and with it the second id, 6. Even an
        // empty line or a comment counts as a place here; if it were skipped as elsewhere in the
        // file, the count would run on into the ids and bob would lose his 7.
        files.Write("// File version\n11\n\n3\nann\n" + c.line + "\nbob\n5\n6\n7\n");
        PlayerNames roster;
        Captured([&] { EXPECT_TRUE(roster.Load()); });
        EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), Names(roster));
        EXPECT_EQ(5, roster.GetId("ann"));
        EXPECT_EQ(7, roster.GetId("bob"));
        // What is saved loads back the same.
        ASSERT_TRUE(roster.Save());
        EXPECT_EQ("// File version\n11\n\n2\nann\nbob\n5\n7\n", files.Read());
    }
}

TEST(PlayerNames, ANameBrokenOverTwoLinesKeepsTheIdsOfTheOthersInPlace)
{
    RosterFiles files;
    // The count says 3, but four lines stand before the ids. Read straight on, the line "name"
    // would be taken as ann's id and the 3 would go to bob.
    files.Write("// File version\n11\n\n3\nann\nbob\nbad\nname\n3\n5\n7\n");
    PlayerNames roster;
    const std::string output = Captured([&] { roster.Load(); });
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "bad"}), Names(roster));
    EXPECT_EQ(3, roster.GetId("ann"));
    EXPECT_EQ(5, roster.GetId("bob"));
    // Three players need three names and three ids, 6 lines; there are 7 after the count, hence
    // the 1 in the message.
    EXPECT_NE(std::string::npos, output.find("1 more lines than its 3 players have")) << output;
}

TEST(PlayerNames, AnIdLineThatIsNoNumberGivesMinusOne)
{
    RosterFiles files;
    // The empty second id line still holds bob's place, so -4 reaches carl. Other negative numbers
    // than -1 are kept as they are.
    files.Write("// File version\n11\n\n3\nann\nbob\ncarl\nx\n\n-4\n");
    PlayerNames roster;
    roster.Load();
    EXPECT_EQ(-1, roster.GetId("ann"));
    EXPECT_EQ(-1, roster.GetId("bob"));
    EXPECT_EQ(-4, roster.GetId("carl"));
}

// Notes the steps of a change with whether the note was there at each.
std::vector<std::string> s_steps;

void NoteStep(PlayerNames::Step step)
{
    const bool isNoted = std::filesystem::exists(PlayerNames::GetPendingFileName());
    // Indexed by the value of the step, so these names must stay in the order of
    // PlayerNames::Step.
    const char* names[] = {"noted", "roster saved", "files changed"};
    s_steps.push_back(std::string(names[int(step)]) + (isNoted ? " +" : " -"));
}

TEST(PlayerNames, AChangeIsNotedUntilTheFilesAreDone)
{
    const struct {
        const char* what;
        std::function<bool(PlayerNames&)> change;
    } kCases[] = {
        {"rename", [](PlayerNames& roster) { return roster.Rename("ann", "anna"); }},
        {"delete", [](PlayerNames& roster) { return roster.Delete("bob"); }},
        {"delete all", [](PlayerNames& roster) { return roster.DeleteAll(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        files.Write(kThreeNames);
        PlayerNames roster;
        SharedPtr<RecordingHook> hook(new RecordingHook(&files));
        roster.SetEditDeleteHook(hook);
        roster.Load();
        // The list is shared by the whole file, so the steps of the case before have to go first.
        s_steps.clear();
        PlayerNames::SetStepObserver(NoteStep);
        EXPECT_TRUE(c.change(roster));
        // The observer is set for the class and not for one roster; left in place it would go on
        // noting the changes of later tests.
        PlayerNames::SetStepObserver(nullptr);
        // The note is still there after the files have changed and goes only then. A run that
        // stops at one of these steps therefore leaves a note for the next Load.
        EXPECT_EQ((std::vector<std::string>{"noted +", "roster saved +", "files changed +"}), s_steps);
        EXPECT_FALSE(std::filesystem::exists(PlayerNames::GetPendingFileName()));
        EXPECT_FALSE(hook->calls.empty());
    }
}

TEST(PlayerNames, TheNoteWrittenBeforeTheRosterSaveNamesTheChange)
{
    const struct {
        const char* what;
        std::function<bool(PlayerNames&)> change;
        std::string note;
    } kCases[] = {
        {"rename", [](PlayerNames& roster) { return roster.Rename("ann", "anna"); },
         PendingNote("rename", {"ann", "anna"})},
        {"delete", [](PlayerNames& roster) { return roster.Delete("bob"); }, PendingNote("delete", {"bob"})},
        {"delete all", [](PlayerNames& roster) { return roster.DeleteAll(); },
         PendingNote("delete", {"ann", "bob", "carl"})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        files.Write(kThreeNames);
        PlayerNames roster;
        // A hook that reads the note while the files are being changed.
        class NoteReadingHook : public GameSpecificEditDelete {
        public:
            void RenamePlayer(const std::string&, const std::string&) override { Read(); }
            void DeletePlayer(const std::string&) override { Read(); }
            // Runs inside the hook call, the time when the note is sure to be on disk; once the
            // change returns, it has been removed.
            void Read()
            {
                std::ifstream in(PlayerNames::GetPendingFileName(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                std::string text;
                // Comments aside, as a reader sees it.
                std::istringstream lines(bytes.str());
                std::string line;
                while (std::getline(lines, line)) {
                    // rfind with position 0 tests whether the line begins with the prefix. The
                    // version header is a comment too, but it stays because PendingNote writes it
                    // as well.
                    if (line.rfind("// The", 0) != 0 && line.rfind("// Number", 0) != 0)
                        text += line + "\n";
                }
                notes.push_back(text);
            }
            std::vector<std::string> notes;
        };
        SharedPtr<NoteReadingHook> hook(new NoteReadingHook);
        roster.SetEditDeleteHook(hook);
        roster.Load();
        EXPECT_TRUE(c.change(roster));
        // An assertion that ends the test, since front() of an empty vector is undefined.
        ASSERT_FALSE(hook->notes.empty());
        // Delete all calls the hook for three names, but the first reading is enough: it already
        // has to list all three.
        EXPECT_EQ(c.note, hook->notes.front());
    }
}

TEST(PlayerNames, ANoteLeftByAnEarlierRunIsFinishedAgainstTheRosterFile)
{
    const struct {
        const char* what;
        std::string roster;
        std::string note;
        std::vector<std::string> calls;
    } kCases[] = {
        // The roster was saved with the new name: the files follow it.
        {"renamed", "// File version\n11\n\n2\nanna\nbob\n-1\n2\n", PendingNote("rename", {"ann", "anna"}),
         {"rename ann anna"}},
        // The roster save never happened: nothing moves.
        {"not renamed", kThreeNames, PendingNote("rename", {"ann", "anna"}), {}},
        {"deleted", "// File version\n11\n\n2\nann\ncarl\n7\n12\n", PendingNote("delete", {"bob"}), {"delete bob"}},
        {"not deleted", kThreeNames, PendingNote("delete", {"bob"}), {}},
        {"all deleted", "// File version\n11\n\n0\n", PendingNote("delete", {"ann", "bob"}),
         {"delete ann", "delete bob"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        files.Write(c.roster);
        WritePending(c.note);
        PlayerNames roster;
        // Without the game's hook the note waits.
        roster.Load();
        EXPECT_TRUE(std::filesystem::exists(PlayerNames::GetPendingFileName()));
        SharedPtr<RecordingHook> hook(new RecordingHook(&files));
        roster.SetEditDeleteHook(hook);
        // With the hook set, Load compares the note with the roster just read. A rename counts as
        // saved when the new name is in the roster, a delete when the name is gone; then the hook
        // runs.
        roster.Load();
        EXPECT_EQ(c.calls, hook->calls);
        // The note goes in the other case too: a change that never reached the roster has nothing
        // to finish.
        EXPECT_FALSE(std::filesystem::exists(PlayerNames::GetPendingFileName()));
        EXPECT_EQ(c.roster, files.Read());
        // With the note gone, another Load must not repeat the calls.
        roster.Load();
        EXPECT_EQ(c.calls.size(), hook->calls.size());
    }
}

TEST(PlayerNames, ABadNoteIsDroppedWithAMessageAndTouchesNoFile)
{
    const struct {
        const char* what;
        std::string note;
    } kCases[] = {
        {"up a folder", PendingNote("delete", {"../x"})},
        {"a folder", PendingNote("rename", {"ann", "a/b"})},
        {"unknown change", PendingNote("move", {"ann"})},
        {"rename of one name", PendingNote("rename", {"ann"})},
        {"count beyond the names", "// File version\n11\n\ndelete\n3\nann\n"},
        {"huge count", "// File version\n11\n\ndelete\n2147483647\nann\n"},
        {"no count", "// File version\n11\n\ndelete\n"},
        {"empty", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RosterFiles files;
        // In an empty roster any deleted name counts as gone, so a delete note that was believed
        // would call the hook at once. That makes the empty list of calls below a real check.
        files.Write("// File version\n11\n\n0\n");
        WritePending(c.note);
        PlayerNames roster;
        SharedPtr<RecordingHook> hook(new RecordingHook(&files));
        roster.SetEditDeleteHook(hook);
        const std::string output = Captured([&] { roster.Load(); });
        EXPECT_TRUE(hook->calls.empty());
        // The bad note is removed although nothing was done with it; otherwise the same message
        // would come back with the next Load.
        EXPECT_FALSE(std::filesystem::exists(PlayerNames::GetPendingFileName()));
        EXPECT_NE(std::string::npos, output.find("Bad note of an unfinished player change")) << output;
    }
}

TEST(PlayerNames, AChangeThatCannotBeNotedIsNotMade)
{
    RosterFiles files;
    files.Write(kThreeNames);
    PlayerNames roster;
    SharedPtr<RecordingHook> hook(new RecordingHook(&files));
    roster.SetEditDeleteHook(hook);
    roster.Load();
    // A folder where the note would go.
    std::filesystem::create_directories(PlayerNames::GetPendingFileName());
    // The directory in its place keeps the note from being written. Rename and Delete must give up
    // at that point, before the roster is saved, because a change without a note could not be
    // finished after a stop halfway.
    Captured([&] {
        EXPECT_FALSE(roster.Rename("ann", "anna"));
        EXPECT_FALSE(roster.Delete("bob"));
    });
    std::filesystem::remove_all(PlayerNames::GetPendingFileName());
    EXPECT_EQ(kThreeNames, files.Read());
    EXPECT_TRUE(hook->calls.empty());
    // The names in memory are unchanged as well, so the roster still agrees with its file.
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "carl"}), Names(roster));
}

}
}
