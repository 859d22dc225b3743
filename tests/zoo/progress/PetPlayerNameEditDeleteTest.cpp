/*
 * Tests what happens to a player's save files when the player is renamed or deleted, first by
 * calling the hook directly, then by driving it through a PlayerNames roster. Each test fills a
 * save folder with small text files, makes the change and compares the folder's names and contents
 * with what is expected. Where the order of the file operations matters, an inotify watch set up
 * between the writing and the change records them. The roster tests also check that a refused or
 * failed change leaves both the roster file and the players' files as they were.
 */
#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "gui/players/PlayerNames.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/zoo/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

// Googletest allows one stdout capture at a time, so run must not start another, for instance by
// calling Captured itself.
std::string Captured(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// The renames and deletions made in the save folder while it lives, in the
// order the kernel reports them: "moved <from> <to>", "deleted <name>".
class FolderWatch {
public:
    explicit FolderWatch(const std::string& dir)
    {
        // Non-blocking, because Changes reads until nothing is left: the last read then fails at
        // once instead of waiting for an event that never comes.
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsWatching() const { return m_fd >= 0; }

    // Drains the queue, so a second call would answer only the changes made since the first.
    std::vector<std::string> Changes()
    {
        std::vector<std::string> changes;
        // The buffer is read through inotify_event pointers and so needs that type's alignment. A
        // read hands over whole events only, so none is split between two rounds of the outer
        // loop.
        alignas(inotify_event) char buffer[8192];
        ssize_t count = 0;
        // A rename arrives as two events, the old name first. The old name is kept outside both
        // loops so that the pair still joins up when its halves come in different reads.
        std::string movedFrom;
        while ((count = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + count;) {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
                const std::string name = event->len ? event->name : "";
                if (event->mask & IN_MOVED_FROM)
                    movedFrom = name;
                else if (event->mask & IN_MOVED_TO)
                    changes.push_back("moved " + movedFrom + " " + name);
                else if (event->mask & IN_DELETE)
                    changes.push_back("deleted " + name);
                // Events vary in length: len counts the name with its terminator and padding, and
                // is 0 when there is no name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return changes;
    }

private:
    int m_fd = -1;
};

// Each text names its owner and its kind, such as "ann binary zoo", so reading a file after a
// change shows which one it was before.
void WritePlayerFiles(const ZooSaveFiles& files, const std::string& name, bool withBinary)
{
    files.WriteSave(name + ".tovu2", name + " zoo");
    if (withBinary)
        files.WriteSave(name + ".tovu2b", name + " binary zoo");
    files.WriteSave(name + "-prog.txt", name + " progress");
    files.WriteSave(name + "-img-0.png", name + " picture");
}

TEST(PetPlayerNameEditDelete, DeleteRemovesTheZooItsBinaryFormAndTheProgressInOrder)
{
    ZooSaveFiles files;
    WritePlayerFiles(files, "ann", true);
    WritePlayerFiles(files, "bob", true);
    // Made after the files are written, so that only the hook's own changes are in the list.
    FolderWatch watch(files.SaveDir());
    ASSERT_TRUE(watch.IsWatching());
    PetPlayerNameEditDelete hook;
    Captured([&] { hook.DeletePlayer("ann"); });
    EXPECT_EQ((std::vector<std::string>{"deleted ann.tovu2", "deleted ann.tovu2b", "deleted ann-prog.txt"}),
              watch.Changes());
    // The picture of the deleted player stays. The names are in byte order, where '-' comes before
    // '.', hence bob-prog.txt before bob.tovu2.
    EXPECT_EQ((std::vector<std::string>{"ann-img-0.png", "bob-img-0.png", "bob-prog.txt", "bob.tovu2",
                                        "bob.tovu2b"}),
              files.SaveFolderNames());
}

TEST(PetPlayerNameEditDelete, RenameMovesTheZooItsBinaryFormAndTheProgressInOrder)
{
    ZooSaveFiles files;
    WritePlayerFiles(files, "ann", true);
    FolderWatch watch(files.SaveDir());
    ASSERT_TRUE(watch.IsWatching());
    PetPlayerNameEditDelete hook;
    hook.RenamePlayer("ann", "anna");
    EXPECT_EQ((std::vector<std::string>{"moved ann.tovu2 anna.tovu2", "moved ann.tovu2b anna.tovu2b",
                                        "moved ann-prog.txt anna-prog.txt"}),
              watch.Changes());
    EXPECT_EQ("ann zoo", files.ReadSave("anna.tovu2"));
    EXPECT_EQ("ann binary zoo", files.ReadSave("anna.tovu2b"));
    EXPECT_EQ("ann progress", files.ReadSave("anna-prog.txt"));
    // The picture is not moved with the rest and keeps the old name.
    EXPECT_TRUE(files.HasSave("ann-img-0.png"));
}

TEST(PetPlayerNameEditDelete, RenameWithoutABinaryFormStillMovesTheOthers)
{
    ZooSaveFiles files;
    WritePlayerFiles(files, "ann", false);
    PetPlayerNameEditDelete hook;
    hook.RenamePlayer("ann", "anna");
    EXPECT_EQ((std::vector<std::string>{"ann-img-0.png", "anna-prog.txt", "anna.tovu2"}),
              files.SaveFolderNames());
}

// The new name's files may be there already: a player whom a roster file
// that could not be read took out of the roster keeps his files. A rename
// onto them would put the renamed player's zoo over his: nothing is moved,
// and the program says why.
TEST(PetPlayerNameEditDelete, RenameOntoFilesThatAreThereMovesNothingAndSaysSo)
{
    ZooSaveFiles files;
    WritePlayerFiles(files, "ann", true);
    // Bob has no binary form, so the target of ann.tovu2b is free. It must stay put all the same:
    // one taken name holds back the whole set.
    WritePlayerFiles(files, "bob", false);
    PetPlayerNameEditDelete hook;
    const std::string output = Captured([&] { hook.RenamePlayer("ann", "bob"); });
    EXPECT_EQ("bob zoo", files.ReadSave("bob.tovu2"));
    EXPECT_EQ("bob progress", files.ReadSave("bob-prog.txt"));
    EXPECT_FALSE(files.HasSave("bob.tovu2b"));
    EXPECT_EQ("ann zoo", files.ReadSave("ann.tovu2"));
    EXPECT_EQ("ann binary zoo", files.ReadSave("ann.tovu2b"));
    EXPECT_EQ("ann progress", files.ReadSave("ann-prog.txt"));
    EXPECT_NE(std::string::npos, output.find("Couldn't move the files of ann to bob")) << output;
}

// Through the roster: a rename onto a name any of whose files is there
// already is refused before the roster changes, so that the player never
// opens the other files while his own stand under no roster name.
TEST(PetPlayerNameEditDelete, ARenameOntoFilesThatAreThereIsRefusedBeforeTheRosterChanges)
{
    const struct {
        const char* what;
        const char* file;
    } kCases[] = {{"a zoo", "bob.tovu2"}, {"a zoo's binary form alone", "bob.tovu2b"}, {"progress", "bob-prog.txt"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ZooSaveFiles files;
        WritePlayerFiles(files, "ann", true);
        files.WriteSave(c.file, "bob's");
        // After the version come the number of names, the names and then one id for each: here one
        // player, ann, with id 5, which GetId must still answer after the refusal.
        const std::string roster = "// File version\n11\n\n1\nann\n5\n";
        files.WriteSave("playernames.cfg", roster);
        // Taken with the roster file in place, so the later comparison also catches any file the
        // refused rename would leave behind.
        const std::vector<std::string> before = files.SaveFolderNames();
        PlayerNames names;
        names.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
        names.Load();
        const std::string output = Captured([&] { EXPECT_FALSE(names.Rename("ann", "bob")); });
        EXPECT_NE(std::string::npos, output.find("Couldn't rename ann to bob: ")) << output;
        EXPECT_NE(std::string::npos, output.find(std::string(c.file) + " is there already")) << output;
        EXPECT_EQ(before, files.SaveFolderNames());
        EXPECT_EQ(roster, files.ReadSave("playernames.cfg"));
        EXPECT_EQ("ann zoo", files.ReadSave("ann.tovu2"));
        EXPECT_EQ(5, names.GetId("ann"));
    }
}

// Through the roster: its hook moves or removes the files only after the
// roster file was written.
TEST(PetPlayerNameEditDelete, NoFileMovesWhenTheRosterSaveFails)
{
    const struct {
        const char* what;
        std::function<bool(PlayerNames&)> change;
        // The folder after the same change is made again without the limit. Pictures and the
        // roster file outlast even the deletion of all players.
        std::vector<std::string> namesAfter;
    } kCases[] = {
        {"rename",
         [](PlayerNames& roster) { return roster.Rename("ann", "anna"); },
         {"ann-img-0.png", "anna-prog.txt", "anna.tovu2", "anna.tovu2b", "bob-img-0.png", "bob-prog.txt",
          "bob.tovu2", "bob.tovu2b", "playernames.cfg"}},
        {"delete",
         [](PlayerNames& roster) { return roster.Delete("ann"); },
         {"ann-img-0.png", "bob-img-0.png", "bob-prog.txt", "bob.tovu2", "bob.tovu2b", "playernames.cfg"}},
        {"delete all",
         [](PlayerNames& roster) { return roster.DeleteAll(); },
         {"ann-img-0.png", "bob-img-0.png", "playernames.cfg"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ZooSaveFiles files;
        WritePlayerFiles(files, "ann", true);
        WritePlayerFiles(files, "bob", true);
        const std::string roster = "// File version\n11\n\n2\nann\nbob\n-1\n-1\n";
        files.WriteSave("playernames.cfg", roster);
        const std::vector<std::string> before = files.SaveFolderNames();
        PlayerNames names;
        names.SetEditDeleteHook(SharedPtr<GameSpecificEditDelete>(new PetPlayerNameEditDelete));
        names.Load();
        {
            // The roster text is longer than 8 bytes, so saving it fails. The limit ends with this
            // block, which lets the second try below succeed.
            ScopedFileSizeLimit limit(8);
            ASSERT_TRUE(limit.IsSet());
            // Googletest's own capture goes to a temporary file, which a file size limit would cut
            // short too; hence the pipe here.
            CapturedThroughPipe([&] { EXPECT_FALSE(c.change(names)); });
        }
        EXPECT_EQ(before, files.SaveFolderNames());
        EXPECT_EQ(roster, files.ReadSave("playernames.cfg"));
        // The same PlayerNames object is used again, so this also shows that the failed change
        // left ann in the roster in memory.
        Captured([&] { EXPECT_TRUE(c.change(names)); });
        EXPECT_EQ(c.namesAfter, files.SaveFolderNames());
    }
}

}
}
