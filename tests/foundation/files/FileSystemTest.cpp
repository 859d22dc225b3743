#include "foundation/files/FileSystem.h"

#include "foundation/files/File.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu {
namespace {

// Every test of this program that reaches the save folder finds it in a
// temporary folder, never in the real home.
class SaveFolderEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TestTempDir>();
        setenv("XDG_DATA_HOME", m_dir->Path().c_str(), 1);
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<TestTempDir> m_dir;
};

const testing::Environment* const kSaveFolderEnvironment =
    testing::AddGlobalTestEnvironment(new SaveFolderEnvironment);

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST(FileSystem, SaveDirFollowsXdgDataHome)
{
    const std::string xdg = std::getenv("XDG_DATA_HOME");
    testing::internal::CaptureStdout();
    const std::string first = GetSaveDir();
    const std::string second = GetSaveDir();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, xdg + "Tovu Kolbrin/");
    EXPECT_EQ(second, first);
    EXPECT_EQ(ModeOf(first), 0755u);
}

TEST(FileSystem, ChooseSaveDir)
{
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
    chmod(path.c_str(), 0700);
    EXPECT_FALSE(MakeDir(path));          // already there
    EXPECT_EQ(ModeOf(path), 0700u);       // and its owner's mode stays
}

TEST(FileSystem, ExistsAndRemovePrintTheirTests)
{
    TestTempDir dir;
    const std::string path = dir.Path() + "f.txt";
    testing::internal::CaptureStdout();
    EXPECT_EQ(RemoveFile(path), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "**FILE EXISTS: " + path + ": NO**\n");
    dir.Write("f.txt", "x");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RemoveFile(path), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "**FILE EXISTS: " + path + ": YES**\n**FILE EXISTS: " + path + ": NO**\n");
}

TEST(FileSystem, ListDirectoryLowerCasesNames)
{
    TestTempDir dir;
    dir.Write("Level1.TXT", "");
    dir.Write("b.txt", "");
    std::vector<std::string> names = {"kept"};
    EXPECT_TRUE(ListDirectory(dir.Path(), names, true));   // no archive open: the folder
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
        ASSERT_EQ(truncate((dir.Path() + c.name).c_str(), c.size), 0);
        const std::string message = dir.Path() + c.name + ": larger than 2 GB, too large to read\n";
        testing::internal::CaptureStdout();
        EXPECT_EQ(GetFileSize(c.name), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);

        File file(false, File::kImplPlain);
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

TEST(FileSystem, EndianConversionsKeepLittleEndianValues)
{
    EXPECT_EQ(EndianInt16(-2), -2);
    EXPECT_EQ(EndianUint16(65535), 65535u);
    EXPECT_EQ(EndianInt32(-123456), -123456);
    EXPECT_EQ(EndianUint32(4000000000u), 4000000000u);
    EXPECT_EQ(EndianFloat(1.25f), 1.25f);
}

}
}
