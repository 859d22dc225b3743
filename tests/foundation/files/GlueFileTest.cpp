/*
 * Tests the archive readers GlueFile and GlueFileMem, the gluepack tool and the ByteBuffer handle,
 * largely by comparing exact bytes. An archive here is a 32-bit member count, a 32-bit directory
 * offset, the members' bytes back to back, and then a directory entry per member: name length,
 * name, size. Entries hold no position, so a member starts at 8 plus the sizes of the members
 * before it. Reading tests write an archive, open it through MakeArchive and look members up;
 * writing tests build one in a temporary folder and compare the result with ArchiveBytes.
 */
#include "foundation/files/GlueFile.h"

#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A fresh folder under the temporary directory, removed again at the end;
// XDG_DATA_HOME points into it meanwhile.
class TempDir {
public:
    // Root has already dropped the closing slash, so exactly one is put back: "/tmp/t/" becomes
    // "/tmp/t", and the name "a.txt" gives "/tmp/t/a.txt".
    std::string Path(const std::string& name) const { return Root() + "/" + name; }
    // The folder, without a final "/".
    std::string Root() const { return m_dir.Path().substr(0, m_dir.Path().size() - 1); }

private:
    // Its Path() has to end in "/", because Root cuts off the last character without looking at
    // it.
    TestTempDir m_dir;
};

// Both readers must behave alike; each test runs over both.
std::unique_ptr<GlueFile> MakeArchive(bool inMemory)
{
    // The caller holds and deletes the object as a GlueFile, so GlueFile needs a virtual
    // destructor, and the methods that differ between the two readers have to be virtual for this
    // case to test anything.
    if (inMemory)
        return std::make_unique<GlueFileMem>();
    return std::make_unique<GlueFile>();
}

// The values are MakeArchive's argument: false gives GlueFile, true gives GlueFileMem.
// SCOPED_TRACE prints the value when a check fails, which tells the two readers apart.
const bool kKinds[] = {false, true};

// Reads a whole member in three steps: position, size, then the bytes at that position. The count
// returned by GetBinaryAt is not checked, but the string starts out filled with zero bytes, so a
// short read still shows up as a mismatch in the caller's comparison.
std::string ReadMember(GlueFile& glue, const std::string& name)
{
    uint32_t offset = 0;
    if (!glue.GetMemberPos(name, offset))
        return "<missing>";
    std::string bytes(glue.GetMemberSize(name), '\0');
    glue.GetBinaryAt(offset, static_cast<int32_t>(bytes.size()), reinterpret_cast<unsigned char*>(&bytes[0]));
    return bytes;
}

TEST(GlueFile, CreatedArchiveIsEmptyAndValid)
{
    TempDir dir;
    GlueFile writer;
    ASSERT_TRUE(writer.CreateGlueFile(dir.Path("empty.glue")));
    // No members, and a directory that starts right behind the 8-byte header and has no entries.
    EXPECT_EQ(ReadBytes(dir.Path("empty.glue")), U32(0) + U32(8));
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        auto glue = MakeArchive(inMemory);
        ASSERT_TRUE(glue->OpenGlueFile(dir.Path("empty.glue"), true));
        uint32_t offset = 99;
        EXPECT_FALSE(glue->GetMemberPos("anything.txt", offset));
        // An unknown name has size 0, the same as an empty member, so only GetMemberPos can tell
        // whether a member exists.
        EXPECT_EQ(glue->GetMemberSize("anything.txt"), 0u);
        std::vector<std::string> names;
        glue->GetMemberNames(names);
        EXPECT_TRUE(names.empty());
    }
}

TEST(GlueFile, AddFilePacksMembersInOrderWithLowerCaseNames)
{
    TempDir dir;
    WriteBytes(dir.Path("Alpha.TXT"), "abc");
    WriteBytes(dir.Path("beta.bin"), std::string("\0\1\2\3\4", 5));
    // AddFile is given bare file names, which become the member names, so the files have to be in
    // the current directory. Declared after dir, this object is destroyed first, before the folder
    // is removed.
    ScopedCurrentDir inDir(dir.Root());
    ASSERT_TRUE(inDir.IsEntered());
    GlueFile writer;
    ASSERT_TRUE(writer.CreateGlueFile(dir.Path("out.glue")));
    ASSERT_TRUE(writer.AddFile("Alpha.TXT"));
    ASSERT_TRUE(writer.AddFile("beta.bin"));
    // N = 2, D = 8 + 3 + 5, A at 8, B at 11, then the directory.
    EXPECT_EQ(ReadBytes(dir.Path("out.glue")),
              ArchiveBytes({{"alpha.txt", "abc"}, {"beta.bin", std::string("\0\1\2\3\4", 5)}}));
    uint32_t offset = 0;
    // The writer finds the new members without reopening the archive, so AddFile has to update the
    // directory in memory as well as the one on disk.
    EXPECT_TRUE(writer.GetMemberPos("alpha.txt", offset));
    EXPECT_EQ(offset, 8u);
    EXPECT_TRUE(writer.GetMemberPos("BETA.BIN", offset));
    EXPECT_EQ(offset, 11u);
}

TEST(GlueFile, NamesAreFoundInAnyLetterCase)
{
    TempDir dir;
    WriteBytes(dir.Path("a.glue"), ArchiveBytes({{"Level1.TXT", "one"}, {"x", "xx"}}));
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        auto glue = MakeArchive(inMemory);
        ASSERT_TRUE(glue->OpenGlueFile(dir.Path("a.glue"), true));
        for (const char* name : {"level1.txt", "LEVEL1.txt", "Level1.TXT"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ReadMember(*glue, name), "one");
            EXPECT_EQ(glue->GetMemberSize(name), 3u);
        }
        std::vector<std::string> names;
        glue->GetMemberNames(names);
        // The list gives names in lower case, although the archive was built from "Level1.TXT".
        EXPECT_EQ(names, (std::vector<std::string>{"level1.txt", "x"}));
    }
}

TEST(GlueFile, LaterDuplicateWinsAndBothStayListed)
{
    TempDir dir;
    WriteBytes(dir.Path("d.glue"), ArchiveBytes({{"a.txt", "first"}, {"b.txt", "bb"}, {"A.TXT", "second!"}}));
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        auto glue = MakeArchive(inMemory);
        ASSERT_TRUE(glue->OpenGlueFile(dir.Path("d.glue"), true));
        // The members start at 8, 13 and 15. Position and size must both come from the last entry:
        // its position with the first entry's size of 5 would read "secon".
        EXPECT_EQ(ReadMember(*glue, "a.txt"), "second!");
        EXPECT_EQ(ReadMember(*glue, "b.txt"), "bb");
        std::vector<std::string> names;
        glue->GetMemberNames(names);
        // Look-up hides the first "a.txt", but the list still has one name per directory entry, in
        // archive order.
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}));
    }
}

TEST(GlueFile, AddingToArchiveWithDuplicatesKeepsEveryEntry)
{
    TempDir dir;
    const std::string before = ArchiveBytes({{"a.txt", "first"}, {"a.txt", "second!"}});
    WriteBytes(dir.Path("d.glue"), before);
    WriteBytes(dir.Path("c.txt"), "cc");
    ScopedCurrentDir inDir(dir.Root());
    ASSERT_TRUE(inDir.IsEntered());
    {
        GlueFile writer;
        // Passing false opens the archive for changing; the reading tests pass true. The old
        // members end at 8 + 5 + 7 = 20, where the directory begins, so the new bytes take its
        // place and the directory moves to 22.
        ASSERT_TRUE(writer.OpenGlueFile("d.glue", false));
        ASSERT_TRUE(writer.AddFile("c.txt"));
    }
    // Both old entries keep their own sizes, and the count covers all three.
    EXPECT_EQ(ReadBytes(dir.Path("d.glue")),
              ArchiveBytes({{"a.txt", "first"}, {"a.txt", "second!"}, {"c.txt", "cc"}}));
}

// GetBinaryAt takes its own offset and must leave the position used by GetBinary alone. The member
// starts at 8, so position 10 is the digit "2". After the read at 8, GetBinary still has to
// continue with "234" and end at 13.
TEST(GlueFile, GetBinaryAtKeepsTheReadPosition)
{
    TempDir dir;
    WriteBytes(dir.Path("p.glue"), ArchiveBytes({{"a", "0123456789"}}));
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        auto glue = MakeArchive(inMemory);
        ASSERT_TRUE(glue->OpenGlueFile(dir.Path("p.glue"), true));
        glue->SetSeekPos(10);
        unsigned char bytes[4] = {};
        EXPECT_EQ(glue->GetBinaryAt(8, 4, bytes), 4);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "0123");
        EXPECT_EQ(glue->GetSeekPos(), 10u);
        EXPECT_EQ(glue->GetBinary(3, bytes), 3);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), "234");
        EXPECT_EQ(glue->GetSeekPos(), 13u);
    }
}

TEST(GlueFile, ReadsStopAtTheEndOfTheArchive)
{
    TempDir dir;
    const std::string bytes = ArchiveBytes({{"a", "xyz"}});
    WriteBytes(dir.Path("e.glue"), bytes);
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        auto glue = MakeArchive(inMemory);
        ASSERT_TRUE(glue->OpenGlueFile(dir.Path("e.glue"), true));
        std::vector<unsigned char> buffer(100);
        // The archive is 8 + 3 + 9 = 20 bytes long, so reading starts at 18 and only 2 of the 100
        // bytes asked for exist. At the end, and at offset 25 beyond it, the result is 0 and not
        // an error value.
        glue->SetSeekPos(static_cast<uint32_t>(bytes.size()) - 2);
        EXPECT_EQ(glue->GetBinary(100, buffer.data()), 2);
        EXPECT_EQ(glue->GetBinary(100, buffer.data()), 0);
        EXPECT_EQ(glue->GetBinaryAt(static_cast<uint32_t>(bytes.size()) + 5, 10, buffer.data()), 0);
    }
}

TEST(GlueFile, BrokenDirectoryIsRefusedWithAMessage)
{
    const std::string data = "hello";
    // A correct entry for the 5 bytes of data: they fill offsets 8 to 12, so the directory starts
    // at 13. Most cases below change one thing in this layout.
    const std::string goodEntry = U32(1) + "a" + U32(5);
    // Each case breaks one rule that opening has to check before it relies on a value. A member of
    // 6 bytes would end at 8 + 6 = 14, past the directory at 13. In the last case the second
    // member starts at 13 with size 0xFFFFFFFF; added in 32 bits that wraps to 12, which looks
    // like a valid end, so the sum needs a wider type or a comparison with the space left.
    const struct {
        const char* what;
        std::string bytes;
    } kCases[] = {
        {"shorter than the header", U32(0)},
        {"directory offset before the members", U32(0) + U32(4)},
        {"directory offset past the end", U32(0) + U32(9)},
        {"count the file cannot hold", U32(1000000) + U32(13) + data + goodEntry},
        {"count far beyond the file", U32(0xFFFFFFFFu) + U32(13) + data + goodEntry},
        {"name longer than 1023 bytes",
         U32(1) + U32(13) + data + U32(1024) + std::string(1024, 'n') + U32(5)},
        {"directory cut inside a name", U32(1) + U32(13) + data + U32(40) + "abc" + U32(5)},
        {"directory cut before a size", U32(1) + U32(13) + data + U32(1) + "a" + "\1\0"},
        {"second entry past the end", U32(2) + U32(13) + data + goodEntry + U32(1) + "b"},
        {"member running into the directory", U32(1) + U32(13) + data + U32(1) + "a" + U32(6)},
        {"member size wrapping around", U32(2) + U32(13) + data + goodEntry + U32(1) + "b" + U32(0xFFFFFFFFu)},
    };
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir.Path("bad.glue"), c.bytes);
        for (bool inMemory : kKinds) {
            SCOPED_TRACE(inMemory);
            auto glue = MakeArchive(inMemory);
            // Google Test allows one stdout capture at a time, so each one is ended by
            // GetCapturedStdout before the next begins.
            testing::internal::CaptureStdout();
            EXPECT_FALSE(glue->OpenGlueFile(dir.Path("bad.glue"), true));
            const std::string output = testing::internal::GetCapturedStdout();
            // rfind with position 0 can match only at the start, so this checks the prefix and
            // leaves the reason after it free.
            EXPECT_EQ(output.rfind("GLUEFILE: " + dir.Path("bad.glue") + ": ", 0), 0u) << output;
            uint32_t offset = 0;
            // Several cases hold a correct entry for "a" ahead of the broken part. A refused
            // archive must not keep entries it had already read.
            EXPECT_FALSE(glue->GetMemberPos("a", offset));
        }
    }
}

// Unlike a damaged archive, one that is not there is refused without a message. A folder counts as
// not there too; it needs its own case because on Linux a folder can be opened for reading and
// fails only when it is read.
TEST(GlueFile, MissingArchiveFailsSilently)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.Path("folder.glue").c_str(), 0755), 0);
    for (bool inMemory : kKinds) {
        for (const char* name : {"none.glue", "folder.glue"}) {
            SCOPED_TRACE(name);
            auto glue = MakeArchive(inMemory);
            testing::internal::CaptureStdout();
            EXPECT_FALSE(glue->OpenGlueFile(dir.Path(name), true));
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        }
    }
    // The archive is valid, so only the false argument can cause the refusal: the in-memory reader
    // does not open archives for changing.
    GlueFileMem glue;
    WriteBytes(dir.Path("ok.glue"), ArchiveBytes({}));
    EXPECT_FALSE(glue.OpenGlueFile(dir.Path("ok.glue"), false));
}

TEST(GlueFile, InMemoryArchiveOver2GBIsRefused)
{
    // A valid empty archive stretched to 4 GB and 8 bytes, sparse so that it
    // costs no disk: a size cut to 32 bits would read it as the 8-byte header.
    TempDir dir;
    const std::string path = dir.Path("huge.glue");
    WriteBytes(path, ArchiveBytes({}));
    // The cast comes before the shift because 4 << 30 does not fit in an int. The length is
    // 4294967304, whose low 32 bits are 8.
    ASSERT_EQ(truncate(path.c_str(), (off_t(4) << 30) + 8), 0);
    GlueFileMem glue;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(glue.OpenGlueFile(path, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GLUEFILE: " + path + ": larger than 2 GB, too large to read into memory\n");
}

TEST(GlueFile, BuffersCopyOnDiskAndPointIntoMemory)
{
    TempDir dir;
    WriteBytes(dir.Path("b.glue"), ArchiveBytes({{"a", "abcd"}, {"b", "efgh"}}));
    GlueFile disk;
    ASSERT_TRUE(disk.OpenGlueFile(dir.Path("b.glue"), true));
    // "a" fills offsets 8 to 11, so "b" starts at 12. The disk reader has no lasting bytes to
    // point at and returns an array that the handle owns.
    ByteBuffer copy = disk.GetBuffer(12, 4);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.GetData()), 4), "efgh");

    GlueFileMem memory;
    ASSERT_TRUE(memory.OpenGlueFile(dir.Path("b.glue"), true));
    ByteBuffer view = memory.GetBuffer(12, 4);
    ByteBuffer again = memory.GetBuffer(12, 4);
    EXPECT_FALSE(view.IsOwned());
    // Equal pointers from two calls show that neither made a copy. Such a handle owns nothing, so
    // its bytes last only as long as the reader keeps them.
    EXPECT_EQ(view.GetData(), again.GetData());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(view.GetData()), 4), "efgh");
    // A range the archive does not hold gives no pointer at all.
    EXPECT_EQ(memory.GetBuffer(12, 1000).GetData(), nullptr);
}

TEST(GlueFile, FailedAddLeavesTheArchiveUnchanged)
{
    TempDir dir;
    WriteBytes(dir.Path("a.txt"), "aaa");
    ScopedCurrentDir inDir(dir.Root());
    ASSERT_TRUE(inDir.IsEntered());
    GlueFile writer;
    ASSERT_TRUE(writer.CreateGlueFile("x.glue"));
    ASSERT_TRUE(writer.AddFile("a.txt"));
    const std::string before = ReadBytes(dir.Path("x.glue"));
    // "A.TXT" clashes with the stored "a.txt" because names are compared without regard to case.
    // On a case-sensitive file system no such file exists, so its message also shows that the
    // duplicate check runs before the file is looked for. Both messages repeat the path as the
    // caller wrote it.
    const struct {
        const char* path;
        const char* message;
    } kCases[] = {
        {"A.TXT", "GLUE FILE: file already exists in glue file: A.TXT\n"},
        {"missing.txt", "GLUE FILE: failed to stat file: missing.txt\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(writer.AddFile(c.path));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(ReadBytes(dir.Path("x.glue")), before);
    }
}

TEST(GlueFile, FailedWriteIsReported)
{
    // /dev/full accepts the open and fails every write.
    GlueFile writer;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writer.CreateGlueFile("/dev/full"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GLUE FILE: failed to write glue file: /dev/full\n");

    // Here the open itself fails, since the parent folders do not exist. Only some message is
    // required, not its wording.
    TempDir dir;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writer.CreateGlueFile(dir.Path("no/such/dir.glue")));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

// GetMemberPos marks a member as used, in any letter case, and the report lists the rest. Its
// files go into the current directory under names made from the archive's name, hence the move
// into the temporary folder.
TEST(GlueFile, ReportUnusedFilesListsMembersNeverLookedUp)
{
    TempDir dir;
    ScopedCurrentDir inDir(dir.Root());
    ASSERT_TRUE(inDir.IsEntered());
    WriteBytes("r.glue", ArchiveBytes({{"one.txt", "1"}, {"two.txt", "22"}, {"three.txt", "333"}}));
    GlueFile glue;
    ASSERT_TRUE(glue.OpenGlueFile("r.glue", true));
    uint32_t offset = 0;
    ASSERT_TRUE(glue.GetMemberPos("TWO.txt", offset));
    glue.GetMemberSize("one.txt");  // a size query is not a look-up
    glue.ReportUnusedFiles();
    // The numbers count unused members and not archive positions: three.txt is the third member
    // but is listed as 1. The total is 1 + 3 = 4.
    EXPECT_EQ(ReadBytes("unused-r.glue.txt"),
              "Unused files follow\n0: one.txt      1 bytes\n1: three.txt      3 bytes\nTotal bytes: 4\n");
    EXPECT_EQ(ReadBytes("del_unused-r.glue.bat"), "REM delete unused files. Machine generated file.\nmkdir unused\n"
                                                  "move one.txt unused\nmove three.txt unused\n");
    EXPECT_EQ(ReadBytes("del_unused-r.glue.sh"), "# delete unused files - generated by GlueFile\nmkdir unused\n\n"
                                                 "mv one.txt unused\nmv three.txt unused\n");

    // The first report is removed so that the last check can tell whether a second one was
    // written. With every member looked up, there must be none.
    std::remove("unused-r.glue.txt");
    ASSERT_TRUE(glue.GetMemberPos("one.txt", offset));
    ASSERT_TRUE(glue.GetMemberPos("three.txt", offset));
    glue.ReportUnusedFiles();
    struct stat info;
    EXPECT_NE(stat("unused-r.glue.txt", &info), 0);
}

TEST(GlueFile, UnusedFilesScriptsCarryEachNameAsOneArgument)
{
    TempDir dir;
    ScopedCurrentDir inDir(dir.Root());
    // Each name would go wrong in a script if written as it stands: ";" starts a new command,
    // "$(...)" runs one, "-n" reads as an option, "%" begins a variable in a batch file, and a
    // quote or line break ends the argument early. "plain.txt" is the control and stays unquoted.
    const std::vector<std::string> names = {"x;touch y", "it's $(touch z)", "-n", "100%", "say \"hi\"",
                                            "plain.txt", std::string("line\nbreak")};
    std::vector<GlueMember> members;
    for (const std::string& name : names) {
        members.push_back({name, "1"});
        // The name with a line break goes into the archive only. Neither script can carry it, so
        // no file is needed for it to move.
        if (name.find('\n') == std::string::npos)
            WriteBytes(name, "1");
    }
    WriteBytes("q.glue", ArchiveBytes(members));
    GlueFile glue;
    ASSERT_TRUE(glue.OpenGlueFile("q.glue", true));
    testing::internal::CaptureStdout();
    glue.ReportUnusedFiles();
    // The batch file leaves out two names and the shell script one, since single quotes can hold a
    // double quote. The line break is printed as "?" so that each message stays on one line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GLUE FILE: del_unused-q.glue.bat leaves out a name it cannot carry: say \"hi\"\n"
              "GLUE FILE: del_unused-q.glue.bat leaves out a name it cannot carry: line?break\n"
              "GLUE FILE: del_unused-q.glue.sh leaves out a name it cannot carry: line?break\n");
    // A single quote cannot appear inside single quotes, so it is written as '\'': close, escaped
    // quote, reopen. Quotes would not stop mv from taking "-n" as an option, but "./-n" names the
    // same file and does not start with a dash.
    EXPECT_EQ(ReadBytes("del_unused-q.glue.sh"),
              "# delete unused files - generated by GlueFile\nmkdir unused\n\n"
              "mv 'x;touch y' unused\n"
              "mv 'it'\\''s $(touch z)' unused\n"
              "mv ./-n unused\n"
              "mv '100%' unused\n"
              "mv 'say \"hi\"' unused\n"
              "mv plain.txt unused\n");
    // In a batch file "%%" stands for one percent sign, even inside quotes. "-n" needs no change
    // because options of move start with "/".
    EXPECT_EQ(ReadBytes("del_unused-q.glue.bat"),
              "REM delete unused files. Machine generated file.\nmkdir unused\n"
              "move \"x;touch y\" unused\n"
              "move \"it's $(touch z)\" unused\n"
              "move -n unused\n"
              "move \"100%%\" unused\n"
              "move plain.txt unused\n");

    // The shell script moves exactly the named files and runs nothing else.
    ASSERT_EQ(std::system("sh del_unused-q.glue.sh"), 0);
    // Files called y or z would exist only if a command inside a name had been run.
    struct stat info;
    EXPECT_NE(stat("y", &info), 0);
    EXPECT_NE(stat("z", &info), 0);
    for (const std::string& name : names) {
        if (name.find('\n') != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(stat(("unused/" + name).c_str(), &info), 0);
        EXPECT_NE(stat(name.c_str(), &info), 0);
    }
}

TEST(GlueFile, PackerBuildsArchivesFromFoldersAndFiles)
{
    const char* build = std::getenv("TOVU_BUILD_DIR");
    // This has to stop the test: building a std::string from a null pointer is undefined.
    ASSERT_NE(build, nullptr);
    const std::string packer = std::string(build) + "/tools/gluepack/gluepack";
    TempDir dir;
    ASSERT_EQ(mkdir(dir.Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.Path("folder/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.Path("other").c_str(), 0755), 0);
    WriteBytes(dir.Path("folder/B.txt"), "bb");
    WriteBytes(dir.Path("folder/a.txt"), "a");
    WriteBytes(dir.Path("folder/sub/c.txt"), "ccc");
    WriteBytes(dir.Path("other/Single.CFG"), "single");
    const std::string archive = dir.Path("out.glue");
    ASSERT_EQ(std::system(("'" + packer + "' '" + archive + "' '" + dir.Path("folder") + "' '" +
                           dir.Path("other/Single.CFG") + "' > /dev/null").c_str()), 0);
    // Members from a folder are named relative to it, so "sub/" stays, while a file given directly
    // keeps only its last part. "B.txt" comes before "a.txt", as in byte order before the names
    // are put in lower case.
    EXPECT_EQ(ReadBytes(archive), ArchiveBytes({{"b.txt", "bb"}, {"a.txt", "a"}, {"sub/c.txt", "ccc"},
                                                {"single.cfg", "single"}}));
    ASSERT_EQ(std::system(("'" + packer + "' --list '" + archive + "' > '" + dir.Path("list.txt") + "'").c_str()), 0);
    // The columns are size, offset and name. Each offset is the previous one plus the previous
    // size: 8, 8 + 2 = 10, 10 + 1 = 11, 11 + 3 = 14.
    EXPECT_EQ(ReadBytes(dir.Path("list.txt")), "         2          8 b.txt\n"
                                               "         1         10 a.txt\n"
                                               "         3         11 sub/c.txt\n"
                                               "         6         14 single.cfg\n"
                                               "4 members, 12 bytes\n");

    // A name met twice fails the run and leaves no archive behind.
    ASSERT_NE(std::system(("'" + packer + "' '" + archive + "' '" + dir.Path("folder/a.txt") + "' '" +
                           dir.Path("folder/a.txt") + "' > /dev/null").c_str()), 0);
    // The first run left a good archive at this path, so the failed run must also get rid of the
    // file that was there before.
    struct stat info;
    EXPECT_NE(stat(archive.c_str(), &info), 0);
    // With no inputs the archive is valid and empty.
    ASSERT_EQ(std::system(("'" + packer + "' '" + archive + "'").c_str()), 0);
    EXPECT_EQ(ReadBytes(archive), U32(0) + U32(8));
}

TEST(GlueFile, BuildMakesValidArchivesBesideTheGame)
{
    const char* build = std::getenv("TOVU_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    for (const char* name : {"data.glue", "music.glue"}) {
        SCOPED_TRACE(name);
        // Opening checks the whole directory, so success here means more than that the file
        // exists.
        GlueFileMem glue;
        EXPECT_TRUE(glue.OpenGlueFile(std::string(build) + "/" + name, true));
    }
    // The game cannot start without its string table.
    GlueFile data;
    ASSERT_TRUE(data.OpenGlueFile(std::string(build) + "/data.glue", true));
    // A missing member also has size 0, so this one check covers both a missing and an empty
    // string table.
    EXPECT_GT(data.GetMemberSize("english.txt"), 0u);
}

TEST(ByteBuffer, MovingHandsOverTheOwnedArray)
{
    ByteBuffer a;
    a.Allocate(4);
    a.GetData()[3] = 7;
    ByteBuffer b(std::move(a));
    // The source must give up its pointer, or both handles would delete the same array.
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(b.GetData()[3], 7);
    ByteBuffer c;
    c.Allocate(2);
    c = std::move(b);  // c's old array is deleted, b's moves over
    EXPECT_EQ(c.GetData()[3], 7);
    EXPECT_TRUE(c.IsOwned());
}

TEST(ByteBuffer, SetDataAfterAllocateOwnsNothing)
{
    // Bytes someone else owns: the handle's end must leave them alone.
    unsigned char outside[4] = {1, 2, 3, 4};
    {
        // The inner block makes the destructor run before the last check. If the handle still
        // counted as owner after SetData, it would delete an array that lives on the stack.
        ByteBuffer buffer;
        buffer.Allocate(8);
        buffer.SetData(outside);
        EXPECT_FALSE(buffer.IsOwned());
        EXPECT_EQ(buffer.GetData(), outside);
    }
    EXPECT_EQ(outside[3], 4);
}

}
}
