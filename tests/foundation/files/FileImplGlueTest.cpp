/*
 * Checks reading through File's glue kind, where a file is a member of one archive that
 * FileImplGlue holds open for the whole program. GlueFixture writes an archive, opens it as that
 * shared one and gives it up at the end; in between, the tests open members by name and read them
 * by line, number or bytes. A read has to stop at its member's end, and each open file has to go
 * on from its own position after others have read from the same archive. The tests of these bounds
 * and places run twice, with the archive on disk and in memory.
 */
#include "foundation/files/FileImplGlue.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/GlueFile.h"
#include "tests/support/GlueArchiveBytes.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// An archive written into a temporary root and opened as the shared
// archive, on disk or in memory; the plain back end is back afterwards.
class GlueFixture {
public:
    GlueFixture(const std::vector<GlueMember>& members, bool inMemory) : m_root(m_dir.Path())
    {
        m_dir.Write("test.glue", ArchiveBytes(members));
        SharedPtr<GlueFile> archive;
        if (inMemory)
            archive = new GlueFileMem;
        m_isOpen = FileImplGlue::OpenGlueFile("test.glue", archive);
    }
    // A failed open drops the shared archive, so asking for one that does not exist brings the
    // plain back end back. This body runs before the members are destroyed, so the temporary root
    // is still set here.
    ~GlueFixture() { FileImplGlue::OpenGlueFile("none.glue"); }
    bool IsOpen() const { return m_isOpen; }
    const TestTempDir& Dir() const { return m_dir; }

private:
    // Declared before m_root, which is built from its path. Members are destroyed in reverse
    // order, so the root is put back before m_dir goes.
    TestTempDir m_dir;
    ScopedFileRoot m_root;
    bool m_isOpen = false;
};

const bool kKinds[] = {false, true};

std::vector<std::string> ReadAllLines(const std::string& name)
{
    File file(false, File::kImplGlue);
    std::vector<std::string> lines;
    // A marker line rather than an empty list, which is what an empty member gives, so a failed
    // open cannot pass for one.
    if (!file.OpenRead(name))
        return {"<not opened>"};
    std::string line;
    while (file.GetString(line))
        lines.push_back(line);
    return lines;
}

TEST(FileImplGlue, ReadsStopAtTheEndOfTheMember)
{
    const struct {
        const char* what;
        std::string data;
        std::vector<std::string> lines;
    } kCases[] = {
        {"last line without LF", "one\ntwo", {"one", "two"}},
        {"last line with LF", "one\ntwo\n", {"one", "two"}},
        {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
        {"CRs dropped anywhere", "o\rne\n\r\ntwo", {"one", "", "two"}},
        {"empty member", "", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        for (bool inMemory : kKinds) {
            SCOPED_TRACE(inMemory);
            // The second member is there to be noticed: a read that ran past the end of a.txt
            // could bring in NEXT.
            GlueFixture glue({{"a.txt", c.data}, {"b.txt", "NEXT\nMEMBER\n"}}, inMemory);
            ASSERT_TRUE(glue.IsOpen());
            EXPECT_EQ(ReadAllLines("a.txt"), c.lines);
            File file(false, File::kImplGlue);
            ASSERT_TRUE(file.OpenRead("a.txt"));
            unsigned char bytes[64];
            // Asks for 64 bytes, more than each case holds, and has to get just the member's own.
            // The count includes the CRs that line reads drop: "one\r\ntwo\r\n" gives 10 bytes but
            // two lines of three letters.
            EXPECT_EQ(file.GetBinary(64, bytes), static_cast<int>(c.data.size()));
            EXPECT_EQ(file.GetSize(), static_cast<int>(c.data.size()));
        }
    }
}

TEST(FileImplGlue, IntegerAtTheEndOfAMemberStaysItsOwn)
{
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        // The 12 has no line end and the next member starts with digits, so a number read on
        // across the border could come out as 1234.
        GlueFixture glue({{"a.txt", "// count\n12"}, {"b.txt", "34\n"}}, inMemory);
        File file(false, File::kImplGlue);
        ASSERT_TRUE(file.OpenRead("a.txt"));
        int value = 0;
        ASSERT_TRUE(file.GetInteger(value));
        EXPECT_EQ(value, 12);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(file.GetInteger(value));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "a.txt, Line 2: \nUnexpected end of file, wanted integer.\n");
    }
}

TEST(FileImplGlue, InnerFileReadInsideAnotherLeavesTheOuterWhereItStopped)
{
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        GlueFixture glue({{"outer.txt", "// File version\n11\n\nfirst\nsecond\nthird"},
                          {"inner.txt", "// File version\n3\n\nin1\nin2\n"}},
                         inMemory);
        File outer(true, File::kImplGlue);
        ASSERT_TRUE(outer.OpenRead("outer.txt"));
        EXPECT_EQ(outer.GetVersion(), 11);
        std::string line;
        ASSERT_TRUE(outer.GetDataLine(line));
        EXPECT_EQ(line, "first");
        {
            File inner(true, File::kImplGlue);
            ASSERT_TRUE(inner.OpenRead("INNER.TXT"));
            EXPECT_EQ(inner.GetVersion(), 3);
            std::vector<std::string> lines;
            while (inner.GetDataLine(line))
                lines.push_back(line);
            EXPECT_EQ(lines, (std::vector<std::string>{"in1", "in2"}));
            {
                File innermost(false, File::kImplGlue);
                ASSERT_TRUE(innermost.OpenRead("outer.txt"));
                // The version heading takes 16 + 3 + 1 = 20 bytes and the line "first" 6 more, so
                // "second" starts at byte 26.
                innermost.Seek(26);  // the line "second"
                ASSERT_TRUE(innermost.GetDataLine(line));
                EXPECT_EQ(line, "second");
            }
            // inner had reached its end before innermost moved about in the same archive, and it
            // has to stay there.
            EXPECT_FALSE(inner.GetDataLine(line));
        }
        std::vector<std::string> rest;
        while (outer.GetDataLine(line))
            rest.push_back(line);
        EXPECT_EQ(rest, (std::vector<std::string>{"second", "third"}));
    }
}

TEST(FileImplGlue, LongMemberReadsOnCorrectlyAroundInnerFiles)
{
    // Long enough that the outer file fetches from the archive again after
    // each inner file has come and gone.
    std::string outerText;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("value " + std::to_string(i));
        outerText += expected.back() + "\n";
    }
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        // The small members are listed before and after the long one, so that the reads in between
        // lead away from it in both directions.
        GlueFixture glue({{"inner.txt", "x\ny\n"}, {"outer.txt", outerText}, {"after.txt", "after\n"}}, inMemory);
        File outer(false, File::kImplGlue);
        ASSERT_TRUE(outer.OpenRead("outer.txt"));
        std::vector<std::string> lines;
        std::string line;
        while (outer.GetString(line)) {
            lines.push_back(line);
            if (lines.size() % 250 == 0) {
                EXPECT_EQ(ReadAllLines("inner.txt"), (std::vector<std::string>{"x", "y"}));
                EXPECT_EQ(ReadAllLines("after.txt"), std::vector<std::string>{"after"});
            }
        }
        EXPECT_EQ(lines, expected);
    }
}

// Two long members open at once and read in turns, as a level file is read
// while each of its workers opens and keeps files of its own: each reads on
// from where it stopped, not from where the other left the archive.
TEST(FileImplGlue, TwoFilesOpenAtOnceReadInTurnsEachReadOnFromItsOwnPlace)
{
    std::string firstText;
    std::string secondText;
    std::vector<std::string> firstExpected;
    std::vector<std::string> secondExpected;
    for (int i = 0; i < 2000; ++i) {
        firstExpected.push_back("first " + std::to_string(i));
        secondExpected.push_back("second " + std::to_string(i));
        firstText += firstExpected.back() + "\n";
        secondText += secondExpected.back() + "\n";
    }
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        GlueFixture glue({{"first.txt", firstText}, {"second.txt", secondText}}, inMemory);
        File first(false, File::kImplGlue);
        ASSERT_TRUE(first.OpenRead("first.txt"));
        File second(false, File::kImplGlue);
        ASSERT_TRUE(second.OpenRead("second.txt"));
        std::vector<std::string> firstLines;
        std::vector<std::string> secondLines;
        std::string line;
        // A fixed number of turns, one line from each file per turn. A line that cannot be read is
        // left out of its list, so that list would come out too short in the comparison below.
        for (int i = 0; i < 2000; ++i) {
            if (first.GetString(line))
                firstLines.push_back(line);
            if (second.GetString(line))
                secondLines.push_back(line);
        }
        EXPECT_EQ(firstLines, firstExpected);
        EXPECT_EQ(secondLines, secondExpected);
    }
}

TEST(FileImplGlue, SeekCountsFromTheMemberStart)
{
    for (bool inMemory : kKinds) {
        SCOPED_TRACE(inMemory);
        GlueFixture glue({{"a.bin", "AAAA"}, {"b.bin", "0123456789"}}, inMemory);
        File file(false, File::kImplGlue);
        ASSERT_TRUE(file.OpenRead("b.bin", true));
        unsigned char bytes[16] = {};
        // b.bin is not the first member, so an offset counted from the start of the archive would
        // land elsewhere. From byte 7 of 10 there are three left.
        file.Seek(7);
        EXPECT_EQ(file.GetBinary(16, bytes), 3);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), "789");
        // The read before this one met the end; going back has to make reading possible again.
        file.Seek(2);
        EXPECT_EQ(file.GetBinary(2, bytes), 2);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "23");
        file.Seek(50);
        EXPECT_EQ(file.GetBinary(16, bytes), 0);
    }
}

TEST(FileImplGlue, MissingMemberIsReportedWithoutFallingBackToDisk)
{
    GlueFixture glue({{"a.txt", "a\n"}}, false);
    // The file is really there under the root, so a fallback to the disk would open it and be
    // noticed.
    glue.Dir().Write("plain.txt", "on disk\n");
    File file(false, File::kImplGlue);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file.OpenRead("plain.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No such file: plain.txt in glue file: test.glue\n");
}

// A member that may well be absent (a binary form looked for first) is
// looked for without a report, and one that is there opens as usual.
TEST(FileImplGlue, MemberThatMayBeAbsentIsLookedForWithoutAReport)
{
    GlueFixture glue({{"a.txt", "a\n"}}, false);
    glue.Dir().Write("plain.txt", "on disk\n");
    const struct { const char* name; bool isOpened; } kCases[] = {{"plain.txt", false}, {"A.TXT", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        File file(false, File::kImplGlue);
        testing::internal::CaptureStdout();
        EXPECT_EQ(file.OpenReadIfPresent(c.name), c.isOpened);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::string line;
        // After the failed look-up the File behaves as one at its end: it gives no line and leaves
        // the string empty.
        EXPECT_EQ(file.GetDataLine(line), c.isOpened);
        EXPECT_EQ(line, c.isOpened ? "a" : "");
    }
}

TEST(FileImplGlue, MembersCannotBeWritten)
{
    GlueFixture glue({{"a.txt", "a\n"}}, false);
    FileImplGlue impl;
    EXPECT_FALSE(impl.OpenWrite("", "a.txt", false, true));
    const unsigned char byte = 'x';
    EXPECT_FALSE(impl.WriteBinary(&byte, 1));
}

TEST(FileImplGlue, OpenDecidesWhereGlueFilesComeFrom)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    // Archive and disk both hold a level file with different text, so the line read tells which of
    // them it came from.
    dir.Write("data.glue", ArchiveBytes({{"Level.txt", "from archive\n"}, {"b.txt", ""}}));
    dir.Write("level.txt", "from disk\n");
    dir.Write("broken.glue", U32(5) + U32(8));

    ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    EXPECT_TRUE(IsGlueInUse());
    EXPECT_EQ(FileImplGlue::GetGlueFile()->GetName(), "data.glue");
    EXPECT_EQ(ReadAllLines("level.txt"), std::vector<std::string>{"from archive"});
    std::vector<std::string> names;
    EXPECT_TRUE(ListDirectory(dir.Path(), names, true));
    // With an archive open the listing gives its members in archive order and in lower case,
    // without the . and .. that a folder gives.
    EXPECT_EQ(names, (std::vector<std::string>{"level.txt", "b.txt"}));

    // A failed open leaves the glue kind reading plain files.
    testing::internal::CaptureStdout();
    // data.glue was open until here. The failure gives it up instead of keeping it, which is why
    // level.txt comes from the disk afterwards.
    EXPECT_FALSE(FileImplGlue::OpenGlueFile("broken.glue"));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(IsGlueInUse());
    EXPECT_EQ(ReadAllLines("level.txt"), std::vector<std::string>{"from disk"});
    EXPECT_FALSE(FileImplGlue::OpenGlueFile("missing.glue"));
    EXPECT_FALSE(IsGlueInUse());
}

}
}
