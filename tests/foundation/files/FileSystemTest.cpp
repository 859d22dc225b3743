/*
 * Checks the helpers around files: the save folder chosen from the environment, the making,
 * listing, sizing and removing of files and folders, the search for the folder that holds
 * data.glue, and the conversion of little-endian numbers. GetSaveDir keeps its first answer, so
 * the tests change the variable through ScopedSaveDir, which also makes it forget. GetFileSize and
 * File look names up under the shared root, while MakeDir, RemoveFile and ListDirectory are given
 * whole paths here.
 */
#include "foundation/files/FileSystem.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

// Every test of this program that reaches the save folder finds it in a
// temporary folder, never in the real home; the variable is put back after
// the last test.
class SaveFolderEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TestTempDir>();
        m_saveDir = std::make_unique<ScopedSaveDir>(m_dir->Path());
    }
    void TearDown() override
    {
        // In the reverse order of SetUp, so the variable no longer points at the folder when m_dir
        // is let go.
        m_saveDir.reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<TestTempDir> m_dir;
    std::unique_ptr<ScopedSaveDir> m_saveDir;
};

// Registered while the program's globals are set up, and so before the tests are run; the constant
// is there to make that call happen. GoogleTest takes ownership of the object and deletes it.
const testing::Environment* const kSaveFolderEnvironment =
    testing::AddGlobalTestEnvironment(new SaveFolderEnvironment);

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    // A path that cannot be looked up gives 0, which matches none of the modes expected below.
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST(FileSystem, SaveDirFollowsXdgDataHomeAndIsKept)
{
    TestTempDir dir;
    std::string first;
    {
        ScopedSaveDir saveDir(dir.Path() + "data");
        first = GetSaveDir();
        EXPECT_EQ(first, dir.Path() + "data/Tovu Kolbrin/");
        EXPECT_EQ(ModeOf(first), 0755u);
        // Worked out once: a later change of the variable is not seen.
        setenv("XDG_DATA_HOME", (dir.Path() + "other").c_str(), 1);
        EXPECT_EQ(GetSaveDir(), first);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "other"));
    }
    // Forgotten, the folder is worked out again from the variable.
    ScopedSaveDir saveDir(dir.Path() + "again");
    EXPECT_EQ(GetSaveDir(), dir.Path() + "again/Tovu Kolbrin/");
}

TEST(FileSystem, ChooseSaveDir)
{
    // XDG_DATA_HOME counts only as an absolute path: unset, empty or relative, it gives way to
    // .local/share in the home folder. A slash at its end is not doubled.
    const struct { const char* xdg; const char* home; const char* dir; } kCases[] = {
        {"/x/data", "/h", "/x/data/Tovu Kolbrin/"},
        {"/x/data/", "/h", "/x/data/Tovu Kolbrin/"},
        {nullptr, "/h", "/h/.local/share/Tovu Kolbrin/"},
        {"", "/h", "/h/.local/share/Tovu Kolbrin/"},
        {"relative", "/h", "/h/.local/share/Tovu Kolbrin/"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(ChooseSaveDir(c.xdg, c.home), c.dir);
    }
}

TEST(FileSystem, MakeDirCreatesParentsAndSetsMode)
{
    TestTempDir dir;
    const std::string path = dir.Path() + "a/b/c";
    EXPECT_TRUE(MakeDir(path));
    EXPECT_EQ(ModeOf(path), 0755u);
    EXPECT_EQ(ModeOf(dir.Path() + "a"), 0755u);
    // A mode other than the one MakeDir sets, so that a second call changing it would be noticed.
    // The false that follows means that nothing was made, not that the folder is unusable.
    chmod(path.c_str(), 0700);
    EXPECT_FALSE(MakeDir(path));          // already there
    EXPECT_EQ(ModeOf(path), 0700u);       // and its owner's mode stays
}

int s_loggedLines = 0;

void CountLine(const std::string&)
{
    ++s_loggedLines;
}

// The look-ups are printed, not logged: a path that is not there is no
// error.
TEST(FileSystem, ExistsAndRemovePrintTheirTests)
{
    s_loggedLines = 0;
    SetErrorLog(CountLine);
    TestTempDir dir;
    const std::string path = dir.Path() + "f.txt";
    testing::internal::CaptureStdout();
    EXPECT_EQ(RemoveFile(path), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "**FILE EXISTS: " + path + ": NO**\n");
    dir.Write("f.txt", "x");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RemoveFile(path), 1);
    // One look-up before the removal and one after it, so a file that was there prints YES and
    // then NO; the missing one above stopped after its first NO.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "**FILE EXISTS: " + path + ": YES**\n**FILE EXISTS: " + path + ": NO**\n");
    SetErrorLog(nullptr);
    EXPECT_EQ(s_loggedLines, 0);
}

TEST(FileSystem, ListDirectoryLowerCasesNames)
{
    TestTempDir dir;
    dir.Write("Level1.TXT", "");
    dir.Write("b.txt", "");
    std::vector<std::string> names = {"kept"};
    EXPECT_TRUE(ListDirectory(dir.Path(), names, true));   // no archive open: the folder
    // The order of a folder's entries is not fixed, so the new names are sorted. The first entry
    // is left out of the sorting: kept has to stay in front, as the call adds to the list instead
    // of replacing it.
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept", ".", "..", "b.txt", "level1.txt"}));
    EXPECT_FALSE(ListDirectory(dir.Path() + "missing", names, false));
}

TEST(FileSystem, FileSizeUsesTheRoot)
{
    TestTempDir dir;
    dir.Write("five.bin", "12345");
    ScopedFileRoot root(dir.Path());
    EXPECT_EQ(GetFileSize("five.bin"), 5);
    EXPECT_EQ(GetFileSize("missing.bin"), 0);
}

TEST(FileSystem, FileOver2GBIsRefused)
{
    // Sparse files: the sizes cost no disk.
    const struct { const char* name; off_t size; } kCases[] = {
        {"three.bin", off_t(3) << 30}, {"four.bin", (off_t(4) << 30) + 5}};
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, "");
        // Squeezed into a 32-bit int, 3 GB would turn into -1073741824, while 4 GB plus 5 bytes
        // would come out as a believable 5, so the size has to be checked before it is narrowed.
        // truncate stretches the empty file without writing data.
        ASSERT_EQ(truncate((dir.Path() + c.name).c_str(), c.size), 0);
        const std::string message = dir.Path() + c.name + ": larger than 2 GB, too large to read\n";
        testing::internal::CaptureStdout();
        EXPECT_EQ(GetFileSize(c.name), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);

        File file(false, File::kImplPlain);
        // Opening succeeds; the refusal and its message come when the size is asked for.
        ASSERT_TRUE(file.OpenRead(c.name, true));
        testing::internal::CaptureStdout();
        EXPECT_EQ(file.GetSize(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);
    }
}

TEST(FileSystem, ResourceRootFallsBackToTheExecutablesFolder)
{
    // The test program's folder holds no archive.
    const std::string root = FindResourceRoot();
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string(), root);
}

TEST(FileSystem, ResourceRootCandidatesAreTheProgramsFolderThenTheShareFolderBesideIt)
{
    const struct {
        const char* exeDir;
        const char* installed;
    } kCases[] = {
        {"/usr/bin", "/usr/share/tovu-kolbrin"},
        {"/tmp/a prefix/bin", "/tmp/a prefix/share/tovu-kolbrin"},
        {"/opt/tovu/build/release", "/opt/tovu/build/share/tovu-kolbrin"},
        {"/bin", "/share/tovu-kolbrin"},
    };
    // The last part of the program's folder is swapped for share/tovu-kolbrin, whatever it is
    // called, and a program in /bin gives /share without a second slash.
    for (const auto& c : kCases) {
        const std::vector<std::string> expected = {c.exeDir, c.installed};
        EXPECT_EQ(expected, ResourceRootCandidates(c.exeDir)) << c.exeDir;
    }
}

// A build folder holds the archive beside the program; an installed copy
// in share/tovu-kolbrin beside bin/.
TEST(FileSystem, ResourceRootIsTheFirstFolderHoldingTheArchive)
{
    const struct {
        const char* name;
        bool inBin;
        bool inShare;
        const char* root;
    } kCases[] = {
        {"build folder", true, false, "prefix dir/bin"},
        {"installed", false, true, "prefix dir/share/tovu-kolbrin"},
        {"both", true, true, "prefix dir/bin"},
        {"neither", false, false, "prefix dir/bin"},
    };
    for (const auto& c : kCases) {
        TestTempDir dir;
        // Both folders exist in each case, so only the archive file decides; with none found the
        // answer is the program's own folder.
        std::filesystem::create_directories(dir.Path() + "prefix dir/bin");
        std::filesystem::create_directories(dir.Path() + "prefix dir/share/tovu-kolbrin");
        if (c.inBin)
            dir.Write("prefix dir/bin/data.glue", "x");
        if (c.inShare)
            dir.Write("prefix dir/share/tovu-kolbrin/data.glue", "x");
        EXPECT_EQ(dir.Path() + c.root, FindResourceRootFrom(dir.Path() + "prefix dir/bin")) << c.name;
    }
}

TEST(FileSystem, ResourceRootIgnoresAFolderNamedLikeTheArchive)
{
    TestTempDir dir;
    std::filesystem::create_directories(dir.Path() + "bin/data.glue");
    EXPECT_FALSE(HoldsDataArchive(dir.Path() + "bin"));
    dir.Write("bin/other.glue", "x");
    EXPECT_FALSE(HoldsDataArchive(dir.Path() + "bin"));
    dir.Write("share/tovu-kolbrin/data.glue", "x");
    EXPECT_TRUE(HoldsDataArchive(dir.Path() + "share/tovu-kolbrin"));
}

TEST(FileSystem, MissingArchiveTextNamesBothFolders)
{
    EXPECT_EQ("No data.glue in /usr/games nor in /usr/share/tovu-kolbrin.", MissingArchiveText("/usr/games"));
}

// The numbers of data files are stored least significant byte first.
template <typename T>
T FromBytes(const std::string& bytes)
{
    T value;
    // Catches a literal cut short at a zero byte; such bytes are given with a length below. EXPECT
    // and not ASSERT, because a failed ASSERT returns without a value and this function has one to
    // return.
    EXPECT_EQ(bytes.size(), sizeof value);
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

TEST(FileSystem, EndianConversionsReadLittleEndianBytes)
{
    EXPECT_EQ(EndianInt16(FromBytes<int16_t>("\xFE\xFF")), -2);
    EXPECT_EQ(EndianInt16(FromBytes<int16_t>(std::string("\x00\x80", 2))), -32768);
    EXPECT_EQ(EndianInt16(FromBytes<int16_t>("\x34\x12")), 0x1234);
    EXPECT_EQ(EndianUint16(FromBytes<uint16_t>("\xFF\xFF")), 65535u);
    EXPECT_EQ(EndianUint16(FromBytes<uint16_t>("\xCD\xAB")), 0xABCDu);
    // C0 1D FE FF is 0xFFFE1DC0, which is 0x1E240, or 123456, short of 2 to the 32nd, hence
    // -123456.
    EXPECT_EQ(EndianInt32(FromBytes<int32_t>("\xC0\x1D\xFE\xFF")), -123456);
    EXPECT_EQ(EndianInt32(FromBytes<int32_t>("\x78\x56\x34\x12")), 0x12345678);
    EXPECT_EQ(EndianUint32(FromBytes<uint32_t>(std::string("\x00\x28\x6B\xEE", 4))), 4000000000u);
    EXPECT_EQ(EndianFloat(FromBytes<float>(std::string("\x00\x00\xA0\x3F", 4))), 1.25f);
    EXPECT_EQ(EndianFloat(FromBytes<float>(std::string("\x00\x00\x80\xC0", 4))), -4.0f);
}

}
}
