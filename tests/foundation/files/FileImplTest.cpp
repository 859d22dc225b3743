/*
 * Checks two back ends behind the FileImpl interface directly, without File: FileImplMem, which
 * reads and writes a buffer set by the test, and FileImplStd, which reads files on disk. Both are
 * opened with a root, a name and a binary flag, and then read by lines or bytes until a read fails
 * or gives 0. They do not split text alike, so each has its own table of line ends.
 */
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileImplStd.h"

#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Tovu {
namespace {

std::vector<std::string> ReadLines(FileImpl& impl)
{
    std::vector<std::string> lines;
    std::string line;
    while (impl.GetLine(line))
        lines.push_back(line);
    return lines;
}

TEST(FileImplMem, TextLineEnds)
{
    // Two line-end bytes in a row count as one end, be they CR LF, LF LF or LF CR, so "a\n\nb" has
    // no empty line here; it takes a third byte to give one.
    const struct { const char* text; std::vector<std::string> lines; } kCases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\n\nb", {"a", "b"}}, {"a\n\rb\n", {"a", "b"}},
        {"a\n\n\nb", {"a", "", "b"}}, {"last", {"last"}}, {"", {}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        FileImplMem mem;
        mem.SetData(c.text);
        ASSERT_TRUE(mem.OpenRead("", "", false));
        EXPECT_EQ(ReadLines(mem), c.lines);
    }
    FileImplMem mem;
    // The length is given because the text has a zero byte in it. Opened as binary, a line ends at
    // the zero and LF is a plain character, and the last line counts even without an end of its
    // own.
    mem.SetData(std::string("ab\0c\nd", 6));
    ASSERT_TRUE(mem.OpenRead("", "", true));
    EXPECT_EQ(ReadLines(mem), (std::vector<std::string>{"ab", "c\nd"}));
}

TEST(FileImplMem, BinaryReadsStopAtTheEnd)
{
    FileImplMem mem;
    mem.SetData("0123456789");
    ASSERT_TRUE(mem.OpenRead("", "", true));
    mem.Seek(6);
    unsigned char buffer[10] = {};
    EXPECT_EQ(mem.GetBinary(10, buffer), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "6789");
    EXPECT_EQ(mem.GetBinary(10, buffer), 0);
    mem.Seek(50);   // past the end: nothing to read, no stray bytes
    EXPECT_EQ(mem.GetBinary(10, buffer), 0);
    std::string line;
    EXPECT_FALSE(mem.GetLine(line));
    mem.Seek(-5);
    EXPECT_EQ(mem.GetBinary(10, buffer), 0);
    EXPECT_EQ(mem.GetSize(), 10);
}

TEST(FileImplMem, WritesAppendAndOpenKeepsTheData)
{
    FileImplMem mem;
    mem.SetBuffer({'a'});
    ASSERT_TRUE(mem.OpenWrite("", "", true, true));
    const unsigned char bytes[] = {'b', 'c'};
    EXPECT_TRUE(mem.WriteBinary(bytes, 2));
    EXPECT_EQ(mem.GetBuffer(), (std::vector<unsigned char>{'a', 'b', 'c'}));
}

TEST(FileImplStd, TextLineEnds)
{
    // Only the CR right before the LF is dropped, so "a\r\r\n" keeps one, and empty lines count,
    // unlike in memory.
    const struct { const char* text; std::vector<std::string> lines; } kCases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\n\nb", {"a", "", "b"}}, {"last", {"last"}}, {"", {}},
        {"a\r\r\n", {"a\r"}}};
    TestTempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        dir.Write("f.txt", c.text);
        FileImplStd file;
        ASSERT_TRUE(file.OpenRead(dir.Path(), "f.txt", false));
        EXPECT_EQ(ReadLines(file), c.lines);
    }
}

TEST(FileImplStd, LongLinesArriveWhole)
{
    TestTempDir dir;
    const std::string longLine(5000, 'q');
    dir.Write("long.txt", longLine + "\nnext\n");
    FileImplStd file;
    ASSERT_TRUE(file.OpenRead(dir.Path(), "long.txt", false));
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{longLine, "next"}));
}

TEST(FileImplStd, NamesFallBackToAnyLetterCase)
{
    TestTempDir dir;
    dir.Write("Data/Tex/Wall.TXT", "wall\n");
    const char* const kNames[] = {"Data/Tex/Wall.TXT", "data/tex/wall.txt", "DATA/TEX/WALL.txt"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        FileImplStd file;
        ASSERT_TRUE(file.OpenRead(dir.Path(), name, false));
        // GetPath gives the spelling found on disk, not the one asked for.
        EXPECT_EQ(file.GetPath(), dir.Path() + "Data/Tex/Wall.TXT");
        EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"wall"}));
    }
    FileImplStd file;
    // Ignoring letter case must not make a wrong path pass: here the last part does not exist, in
    // the next call the middle one.
    EXPECT_FALSE(file.OpenRead(dir.Path(), "data/tex/floor.txt", false));
    EXPECT_FALSE(file.OpenRead(dir.Path(), "data/other/wall.txt", false));
    // Without a root the name is the whole path.
    EXPECT_TRUE(file.OpenRead("", dir.Path() + "data/TEX/wall.txt", false));
}

TEST(FileImplStd, BinaryReadsSeekAndSize)
{
    TestTempDir dir;
    dir.Write("b.bin", "0123456789");
    FileImplStd file;
    ASSERT_TRUE(file.OpenRead(dir.Path(), "b.bin", true));
    EXPECT_EQ(file.GetSize(), 10);
    file.Seek(7);
    unsigned char buffer[10] = {};
    EXPECT_EQ(file.GetBinary(10, buffer), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "789");
    EXPECT_EQ(file.GetBinary(10, buffer), 0);
    EXPECT_FALSE(file.WriteBinary(buffer, 1));   // opened for reading
}

TEST(FileImplStd, ReadingLeavesModesAloneAndRefusesFolders)
{
    TestTempDir dir;
    dir.Write("data.txt", "x\n");
    dir.Write("sub/inner.txt", "y\n");
    const std::string path = dir.Path() + "data.txt";
    // Sets the mode outright, so the umask of the test run does not matter to the check below.
    chmod(path.c_str(), 0644);
    FileImplStd file;
    ASSERT_TRUE(file.OpenRead(dir.Path(), "data.txt", false));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_FALSE(file.OpenRead(dir.Path(), "sub", false));
    // The folder has to be refused as well when it is found only by ignoring letter case.
    EXPECT_FALSE(file.OpenRead(dir.Path(), "SUB", false));
}

}
}
