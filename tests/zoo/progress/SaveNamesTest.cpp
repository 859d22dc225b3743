/*
 * Tries names that could lead out of the save folder, or that clash with another player's, on each
 * layer that turns a name into files: the roster, the hook that moves and removes players' files,
 * and PetPlayerInfo. NamesFixture plants files just where bad names would point, so a test can
 * take a snapshot, act and compare. Files directly in the save folder are checked apart from those
 * elsewhere, because only the former may change. The last test checks the rule for names by
 * itself.
 */
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "gui/players/PlayerNames.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Keeps messages about refused names and files out of the test log; the tests here do not look at
// the returned text.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// A file that cannot be opened reads as an empty text, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file below root with its bytes, leaving out the files that lie
// directly in the save folder.
std::map<std::string, std::string> FilesOutsideTheSaveFolder(const std::string& root,
                                                             const std::string& saveDir)
{
    std::map<std::string, std::string> files;
    // The save folder's path ends in a slash, and parent_path takes just that slash off; otherwise
    // it would not equal the parent of a file in the folder.
    const std::filesystem::path save = std::filesystem::path(saveDir).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Only direct children are left out: a file in the save folder's subfolder "a" has another
        // parent and counts as outside.
        if (entry.is_regular_file() && entry.path().parent_path() != save)
            files[entry.path().string()] = ReadFile(entry.path());
    }
    return files;
}

// Must stay above kBadNames, which copies it while the file's constants are set up in order.
const std::string kLongName(300, 'a');
// "../x" leads up to the data folder and "a/b" down into a subfolder, both of which NamesFixture
// fills with files. The long name has no forbidden character; only its length is wrong.
const std::vector<std::string> kBadNames = {"../x",        "a/b",  "",   kLongName,
                                            "bad\x01name", "c\\d", "..", "tab\t"};

// A save folder inside a data folder: both hold files named as the bad
// names would make them, and a player "ann" with all her files.
class NamesFixture {
public:
    NamesFixture()
    {
        // Cuts the save folder's own name, 13 characters with its slash, off the path, which
        // leaves the data folder with a slash at its end. If that folder is ever named
        // differently, this text must follow.
        m_root = m_files.SaveDir().substr(0, m_files.SaveDir().size() - std::string("Tovu Kolbrin/").size());
        // From the save folder, "../x" plus each ending gives one of the x files. The second
        // ann.tovu2 has a text of its own, so a mix-up with hers inside the save folder would
        // show.
        for (const char* name : {"x.tovu2", "x.tovu2b", "x-prog.txt", "ann.tovu2"})
            Plant(m_root + name, std::string("outside ") + name);
        std::filesystem::create_directory(m_files.SaveDir() + "a");
        for (const char* name : {"b.tovu2", "b.tovu2b", "b-prog.txt"})
            Plant(m_files.SaveDir() + "a/" + name, std::string("below ") + name);
        for (const char* name : {"ann.tovu2", "ann.tovu2b", "ann-prog.txt"})
            m_files.WriteSave(name, std::string("ann's ") + name);
    }

    ZooSaveFiles& Files() { return m_files; }
    std::map<std::string, std::string> Outside() const
    {
        return FilesOutsideTheSaveFolder(m_root, m_files.SaveDir());
    }

private:
    // Creates no folders, so the folder of path must exist already.
    static void Plant(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    ZooSaveFiles m_files;
    std::string m_root;
};

TEST(SaveNames, NoBadNameReachesAFileOutsideTheSaveFolder)
{
    NamesFixture fixture;
    ZooSaveFiles& files = fixture.Files();
    // With a level loaded, SaveGame has something to write, so its failure below comes from the
    // name.
    ASSERT_TRUE(files.LoadZoo(SmallZoo(5)));
    const std::map<std::string, std::string> outside = fixture.Outside();
    const std::vector<std::string> saveFolder = files.SaveFolderNames();
    PlayerNames roster;
    SharedPtr<PetPlayerNameEditDelete> hook(new PetPlayerNameEditDelete);
    roster.SetEditDeleteHook(hook);
    // The roster stays in memory: the folder list taken before this call must still match later,
    // with no playernames.cfg in it.
    roster.AddName("ann");

    for (const std::string& bad : kBadNames) {
        SCOPED_TRACE(bad.substr(0, 20));
        Captured([&] {
            // The roster refuses the name.
            EXPECT_FALSE(roster.AddName(bad));
            EXPECT_FALSE(roster.Rename("ann", bad));
            EXPECT_FALSE(roster.IsNameInRoster(bad));
            // Nor does the game's hook move or remove files for it.
            hook->RenamePlayer("ann", bad);
            // The hook is called directly, since the roster would refuse the name before reaching
            // it, and the bad name is tried both as the new name and as the old one.
            hook->RenamePlayer(bad, "carl");
            hook->DeletePlayer(bad);
            // Nor is a game saved or read under it.
            PetPlayerInfo player(0, bad, false, false);
            EXPECT_FALSE(player.SaveGame());
            EXPECT_FALSE(player.LoadProgress());
        });
        // The long name alone still gets a file name, as it holds nothing forbidden; for the
        // others the file name must be empty.
        EXPECT_EQ(bad == kLongName, !PetPlayerInfo(0, bad, false, false).GetZooFileName().empty());
        EXPECT_EQ(outside, fixture.Outside());
        EXPECT_EQ(saveFolder, files.SaveFolderNames());
    }
    // The folder list compares names only, so the contents of ann's files are checked here.
    EXPECT_EQ("ann's ann.tovu2", files.ReadSave("ann.tovu2"));
    EXPECT_EQ("ann's ann-prog.txt", files.ReadSave("ann-prog.txt"));
}

TEST(SaveNames, BadNamesPlantedInTheRosterFileAreDroppedAndTouchNothing)
{
    NamesFixture fixture;
    ZooSaveFiles& files = fixture.Files();
    // The count is 9: the 8 bad names and ann, one line each, with the empty name written as "//".
    std::string roster = "// File version\n11\n\n" + std::to_string(kBadNames.size() + 1) + "\n";
    for (const std::string& bad : kBadNames)
        roster += (bad.empty() ? std::string("//") : bad) + "\n";
    roster += "ann\n";
    files.WriteSave("playernames.cfg", roster);
    const std::map<std::string, std::string> outside = fixture.Outside();

    PlayerNames names;
    names.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
    Captured([&] { EXPECT_TRUE(names.DeleteAll()); });
    EXPECT_EQ(outside, fixture.Outside());
    // All three of ann's files are gone, while the folder "a" stays, its contents covered by the
    // snapshot.
    EXPECT_EQ((std::vector<std::string>{"a", "playernames.cfg"}), files.SaveFolderNames());
    EXPECT_EQ("// File version\n11\n\n0\n", files.ReadSave("playernames.cfg"));
}

// Needs a file system that tells upper from lower case, as the two players' files differ in
// nothing else.
TEST(SaveNames, BobBesideBobKeepTheirOwnFiles)
{
    ZooSaveFiles files;
    for (const char* name : {"bob.tovu2", "bob.tovu2b"})
        files.WriteSave(name, std::string("bob's ") + name);
    files.WriteSave("bob-prog.txt", ProgressText(SampleRecord()));
    files.WriteSave("Bob.tovu2", SmallZoo(1));
    files.WriteSave("playernames.cfg", "// File version\n11\n\n2\nbob\nBob\n-1\n-1\n");

    // Bob has a zoo but no progress file; bob's is not his.
    PetPlayerInfo bigBob(0, "Bob", false, false);
    // Reading bob's record by mistake would give true and 250 hearts.
    EXPECT_FALSE(bigBob.LoadProgress());
    EXPECT_EQ(0, bigBob.GetHearts());
    ASSERT_TRUE(files.LoadZoo(SmallZoo(2)));
    Captured([&] { EXPECT_TRUE(bigBob.SaveGame()); });
    EXPECT_EQ(SmallZoo(2), files.ReadSave("Bob.tovu2"));

    PlayerNames names;
    names.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
    names.Load();
    EXPECT_EQ(2, names.GetNumNames());
    EXPECT_TRUE(names.Rename("Bob", "carl"));
    EXPECT_EQ(SmallZoo(2), files.ReadSave("carl.tovu2"));
    Captured([&] { EXPECT_TRUE(names.Delete("carl")); });
    // The save after the failed load put Bob's first zoo aside as Bob-kept-1, with no progress
    // file since he had none. Neither the rename nor the deletion of carl may touch that copy. The
    // list is in byte order, so capitals come first.
    EXPECT_EQ((std::vector<std::string>{"Bob-kept-1.tovu2", "bob-prog.txt", "bob.tovu2", "bob.tovu2b",
                                        "playernames.cfg"}),
              files.SaveFolderNames());
    EXPECT_EQ(ProgressText(SampleRecord()), files.ReadSave("bob-prog.txt"));
    EXPECT_EQ("bob's bob.tovu2", files.ReadSave("bob.tovu2"));
}

TEST(SaveNames, SafeSaveNames)
{
    // Dots are fine singly, but ".." is refused anywhere, even in "x..", which leads nowhere.
    // Length is not judged here, so 300 letters pass. The last case needs its explicit size of 5:
    // without it the string would end at the zero byte and be the harmless "nul".
    const struct {
        std::string name;
        bool isSafe;
    } kCases[] = {
        {"ann", true},
        {"game over", true},
        {"a.b", true},
        {"Bob", true},
        {std::string(300, 'a'), true},
        {"", false},
        {"..", false},
        {"../x", false},
        {"x..", false},
        {"a/b", false},
        {"/abs", false},
        {"c\\d", false},
        {"bad\x01", false},
        {"del\x7f", false},
        {std::string("nul\0x", 5), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.isSafe, IsSafeSaveName(c.name));
    }
}

}
}
