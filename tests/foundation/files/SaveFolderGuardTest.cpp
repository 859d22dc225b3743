/*
 * Exercises the lock file that lets one holder at a time use a save folder, and the clearing of
 * temporaries left by ended processes. Lock answers in three parts: its result, whether another
 * holder has the folder, and an error text for other failures. The lock lasts as long as the guard
 * holding it, so the tests control it through the guard's lifetime. Real child processes serve as
 * a rival for the lock and as a source of a PID no longer in use.
 */
#include "foundation/files/SaveFolderGuard.h"

#include "foundation/files/FileImplStd.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting is what lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A PID that no process has: a child's, once it has ended and been reaped.
pid_t EndedPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is reaped, an ended child still occupies its PID and would look like an existing
    // process.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(SaveFolderGuard, ASecondLockOnTheFolderIsRefusedUntilTheFirstGoes)
{
    TestTempDir folder;
    // Starts as true so that the check after Lock proves the flag was written.
    bool isHeldElsewhere = true;
    std::string error;
    // On the heap so that the test can end this guard, and its lock, midway.
    auto first = std::make_unique<SaveFolderGuard>();
    ASSERT_TRUE(first->Lock(folder.Path(), isHeldElsewhere, error)) << error;
    EXPECT_FALSE(isHeldElsewhere);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tovu-kolbrin.lock"});

    // Another process (here another open of the file) finds it held and
    // changes nothing.
    SaveFolderGuard second;
    EXPECT_FALSE(second.Lock(folder.Path(), isHeldElsewhere, error));
    EXPECT_TRUE(isHeldElsewhere);
    EXPECT_EQ("", error);
    EXPECT_FALSE(second.IsLocked());
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"tovu-kolbrin.lock"});

    // A child process sees the lock too.
    const pid_t child = fork();
    if (child == 0) {
        SaveFolderGuard inChild;
        bool held = false;
        std::string childError;
        // The child can't report through the parent's test results, so it answers by exit status:
        // 0 only if it was refused because the lock is held. _exit also leaves its copies of first
        // and folder undestroyed.
        _exit(!inChild.Lock(folder.Path(), held, childError) && held ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    // A guard that was refused can be used again once the folder is free.
    EXPECT_TRUE(second.Lock(folder.Path(), isHeldElsewhere, error));
    EXPECT_FALSE(isHeldElsewhere);
}

TEST(SaveFolderGuard, AFolderThatCannotHoldTheLockSaysWhy)
{
    bool isHeldElsewhere = true;
    std::string error;
    SaveFolderGuard guard;
    EXPECT_FALSE(guard.Lock("/nonexistent-folder/", isHeldElsewhere, error));
    // This failure differs from a held lock: the flag is cleared and the error gives the path and
    // the system's reason.
    EXPECT_FALSE(isHeldElsewhere);
    EXPECT_EQ("Couldn't open /nonexistent-folder/tovu-kolbrin.lock: No such file or directory", error);
}

// Only the game's own temporaries ("NAME.PID.tmp", as TemporaryPathFor
// names them) of processes that no longer run are removed.
TEST(SaveFolderGuard, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse)
{
    TestTempDir folder;
    const std::string dead = std::to_string(EndedPid());
    const std::string alive = std::to_string(getppid());
    const std::string deadSave = "ann.tovu2." + dead + ".tmp";
    const std::string deadProgress = "ann-prog.txt." + dead + ".tmp";
    // Each name misses the pattern in its own way: a running owner (the parent process or PID 1),
    // no PID, nothing before the PID, a PID that isn't all digits, or an ending other than exactly
    // ".tmp".
    const std::vector<std::string> kept = {
        "ann.tovu2",
        "ann.tovu2." + alive + ".tmp",
        "ann.tovu2.1.tmp",
        "notes.tmp",
        "." + dead + ".tmp",
        "ann.tovu2.x" + dead + ".tmp",
        "ann.tovu2." + dead + ".tmp.old",
        "ann.tovu2." + dead + ".TMP",
    };
    for (const std::string& name : kept)
        folder.Write(name, "kept");
    folder.Write(deadSave, "half a zoo");
    folder.Write(deadProgress, "half a record");
    // A directory stays even when its name fits and its PID is dead.
    std::filesystem::create_directory(folder.Path() + "dir." + dead + ".tmp");
    // Ties the names the cleanup looks for to the ones the game writes.
    EXPECT_EQ(TemporaryPathFor(folder.Path() + "ann.tovu2"),
              folder.Path() + "ann.tovu2." + std::to_string(getpid()) + ".tmp");

    EXPECT_EQ(2, RemoveStaleTemporaries(folder.Path()));
    std::vector<std::string> expected = kept;
    expected.push_back("dir." + dead + ".tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.Path()), expected);
    EXPECT_EQ(0, RemoveStaleTemporaries(folder.Path()));
}

}
}
