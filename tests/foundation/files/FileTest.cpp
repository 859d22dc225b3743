/*
 * Checks File, which reads and writes text and binary files with an optional version, over a back
 * end picked by its kind. The earlier tests work on a buffer in memory, which MemoryFile fills,
 * and the later ones on real files in a temporary folder under the shared root. Values are read in
 * the order they were written, and once a read has met the end, or strict reading has refused a
 * line, the reads after it fail too. A file being replaced on disk keeps its old content until
 * Close, so the disk tests look at the folder before and after that call. Messages are checked
 * through captured stdout.
 */
#include "foundation/files/File.h"

#include "foundation/files/FileImplMem.h"
#include "foundation/files/Localise.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

// A File reading the given bytes from memory.
std::unique_ptr<File> MemoryFile(const std::string& bytes, bool hasVersion = false, bool binary = false)
{
    auto file = std::make_unique<File>(hasVersion, File::kImplMemory);
    // The cast holds only because the File was made with kImplMemory. The bytes go in before the
    // open, so that a version at their start is there to be read; mem is the name that error
    // messages show.
    static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(bytes);
    EXPECT_TRUE(file->OpenRead("mem", binary));
    return file;
}

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order. Tests compare the whole list, so a
    // temporary file left behind would be noticed.
    std::sort(names.begin(), names.end());
    return names;
}

std::string MemoryBytes(const File& file)
{
    const std::vector<unsigned char>& data = static_cast<FileImplMem*>(file.GetImpl().GetPtr())->GetBuffer();
    return std::string(data.begin(), data.end());
}

TEST(File, TextRoundTrip)
{
    File out(true, File::kImplMemory);
    ASSERT_TRUE(out.OpenWrite("mem", File::kCurrentVersion));
    EXPECT_TRUE(out.WriteComment("// Room ID"));
    EXPECT_TRUE(out.WriteInteger(-42));
    EXPECT_TRUE(out.WriteFloat(1.5f));
    EXPECT_TRUE(out.Write("two words"));
    // The version heading comes from OpenWrite, and kCurrentVersion is 11. Each value takes a
    // line, the float with six decimals. The bytes can be looked at without a Close, because the
    // memory back end has them at once.
    EXPECT_EQ(MemoryBytes(out), "// File version\n11\n\n// Room ID\n-42\n1.500000\ntwo words\n");

    auto in = MemoryFile(MemoryBytes(out), true);
    EXPECT_EQ(in->GetVersion(), 11);
    int i = 0;
    float f = 0;
    std::string s;
    EXPECT_TRUE(in->GetInteger(i));
    EXPECT_TRUE(in->GetFloat(f));
    EXPECT_TRUE(in->GetDataLine(s));
    EXPECT_EQ(i, -42);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "two words");
    EXPECT_FALSE(in->GetDataLine(s));
    EXPECT_FALSE(in->GetFloat(f));
}

TEST(File, BinaryRoundTrip)
{
    File out(true, File::kImplMemory);
    ASSERT_TRUE(out.OpenWrite("mem", 7, true));
    EXPECT_TRUE(out.WriteInteger(1));
    EXPECT_TRUE(out.Write("ab"));
    EXPECT_TRUE(out.WriteComment("// not in binary files"));
    EXPECT_TRUE(out.WriteFloat(-2.0f));
    // Version 7 and the integer 1 take 4 bytes each, lowest byte first, the string 2 and a closing
    // zero, and -2.0f, bits 0xC0000000, the last 4: 15 in all. The comment reports success yet
    // adds nothing. The length is spelt out because of the zeros.
    EXPECT_EQ(MemoryBytes(out), std::string("\x07\0\0\0\x01\0\0\0ab\0\0\0\0\xc0", 15));

    auto in = MemoryFile(MemoryBytes(out), true, true);
    EXPECT_EQ(in->GetVersion(), 7);
    int i = 0;
    float f = 0;
    std::string s;
    EXPECT_TRUE(in->GetInteger(i));
    EXPECT_TRUE(in->GetString(s));
    EXPECT_TRUE(in->GetFloat(f));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(f, -2.0f);
    EXPECT_FALSE(in->GetInteger(i));
}

TEST(File, BinaryStringCutByTheEndFails)
{
    auto in = MemoryFile(std::string("ab", 2), false, true);
    std::string s;
    // The closing zero is not there. FileImplMem on its own hands out such a last line, as its
    // test shows, but File takes a string without its end as a failure.
    EXPECT_FALSE(in->GetString(s));
    unsigned char byte;
    EXPECT_EQ(in->GetBinary(1, &byte), 0);   // the end flag holds
}

TEST(File, BinaryValueCutShortFails)
{
    // A file that ends inside a 4-byte value: the bytes that are there are
    // no value.
    const struct { std::string bytes; bool isFloat; const char* output; } kCases[] = {
        {std::string("\x05", 1), false, "mem, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {std::string("\x05\x01", 2), false, "mem, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {std::string("\x05\x01\0", 3), false, "mem, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {std::string(), false, "mem, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {std::string("\0\0\xc0", 3), true, "mem, Line 0: \nUnexpected end of file, wanted float.\n"},
        {std::string(), true, ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes.size());
        auto file = MemoryFile(c.bytes, false, true);
        int i = -1;
        float f = -1.0f;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.isFloat ? file->GetFloat(f) : file->GetInteger(i));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(i, -1);
        EXPECT_EQ(f, -1.0f);
    }
}

TEST(File, FloatsThatAreNoFiniteNumberAreRefusedQuietly)
{
    // Each value is refused as a missing one would be, without a message
    // (the caller names what it expected), and the float keeps its value;
    // the line is used up, so that the next value is read after it. The
    // binary forms are the float's bits, little-endian.
    const struct { std::string text; std::string bits; } kCases[] = {
        {"nan", std::string("\0\0\xc0\x7f", 4)},
        {"-nan", std::string("\0\0\xc0\xff", 4)},
        {"NaN(1)", std::string("\x01\0\x80\x7f", 4)},
        {"inf", std::string("\0\0\x80\x7f", 4)},
        {"-Infinity", std::string("\0\0\x80\xff", 4)},
        // Beyond the float range, read as infinity.
        {"1e39", std::string("\0\0\x80\x7f", 4)},
        {"-3.5e38", std::string("\0\0\x80\xff", 4)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The same value twice, once as text and once as its four bytes, each followed by 2.5,
        // which is 0x40200000 in binary. Reading that afterwards shows that the refused value was
        // used up whole.
        auto text = MemoryFile(c.text + "\n2.5\n");
        auto binary = MemoryFile(c.bits + std::string("\0\0\x20\x40", 4), false, true);
        for (File* file : {text.get(), binary.get()}) {
            float f = -1.0f;
            testing::internal::CaptureStdout();
            EXPECT_FALSE(file->GetFloat(f));
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(f, -1.0f);
            EXPECT_TRUE(file->GetFloat(f));
            EXPECT_EQ(f, 2.5f);
        }
    }
    // The largest floats and the smallest are numbers.
    auto edges = MemoryFile("3.4e38\n-3.4e38\n1e-45\n");
    for (float expected : {3.4e38f, -3.4e38f, 1e-45f}) {
        float f = 0.0f;
        EXPECT_TRUE(edges->GetFloat(f));
        EXPECT_EQ(f, expected);
    }
}

TEST(File, DataLinesSkipCommentsAndBlanks)
{
    // Leading spaces go but a leading tab stays in the line, trailing spaces and the CR go, and a
    // comment is skipped only when nothing but spaces stands before it. The integer is read from
    // the front of the line, so 12eggs gives 12, and eggs gives 0 with success.
    const struct { const char* text; int value; const char* line; } kCases[] = {
        {"   // note\n\n \r\n5\n", 5, "5"},
        {"\t5\n", 5, "\t5"},
        {"12eggs\n", 12, "12eggs"},
        {"eggs\n", 0, "eggs"},
        {"5 // five\n", 5, "5 // five"},
        {"-3   \r\n", -3, "-3"},
        {"//a\n//b\n  7", 7, "7"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        int value = -1;
        EXPECT_TRUE(MemoryFile(c.text)->GetInteger(value));
        EXPECT_EQ(value, c.value);
        std::string line;
        EXPECT_TRUE(MemoryFile(c.text)->GetDataLine(line));
        EXPECT_EQ(line, c.line);
    }
}

// A save file read strictly: only a line that is wholly a number within
// int's range is an integer; anything else is reported with the file's
// name and line and ends the reading. The same lines read leniently (the
// table above) give atoi's numbers.
TEST(File, StrictIntegersAreWholeNumbersAndTheRestEndsTheReading)
{
    // Both ends of int's range pass and one above is refused; spaces, a tab and a CR around the
    // number are allowed, a plus sign is not. The lowest value is written as -2147483647 - 1,
    // because 2147483648 alone does not fit an int.
    const struct { const char* text; bool isRead; int value; const char* output; } kCases[] = {
        {"   // note\n\n \r\n5\n", true, 5, ""},
        {"\t-2147483648 \r\n", true, -2147483647 - 1, ""},
        {"2147483647\n", true, 2147483647, ""},
        {"12eggs\n1\n", false, -1, "mem, Line 1: \nExpected a whole number, not \"12eggs\".\n"},
        {"eggs\n", false, -1, "mem, Line 1: \nExpected a whole number, not \"eggs\".\n"},
        {"5 // five\n", false, -1, "mem, Line 1: \nExpected a whole number, not \"5 // five\".\n"},
        {"+5\n", false, -1, "mem, Line 1: \nExpected a whole number, not \"+5\".\n"},
        {"2147483648\n", false, -1, "mem, Line 1: \nExpected a whole number, not \"2147483648\".\n"},
        {"// only\n \n", false, -1, "mem, Line 2: \nUnexpected end of file, wanted integer.\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto file = std::make_unique<File>(false, File::kImplMemory);
        file->SetStrict(true);
        static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(c.text);
        ASSERT_TRUE(file->OpenRead("mem"));
        int value = -1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.isRead, file->GetInteger(value));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(c.value, value);
        // A refused line ends the reading: the next line is not taken.
        std::string line;
        if (!c.isRead)
            EXPECT_FALSE(file->GetDataLine(line)) << line;
    }
}

// Strictly, a line longer than any name a save holds is damage: reported
// once, and the reading ends there; leniently it is a line like any other.
TEST(File, StrictLinesHaveABound)
{
    // The bound is inclusive: 4096 characters pass, 4097 do not.
    const std::string longest(File::kMaxStrictLineLength, 'a');
    const std::string tooLong = longest + "b";
    for (const bool isBinary : {false, true}) {
        SCOPED_TRACE(isBinary);
        const char end = isBinary ? '\0' : '\n';
        const std::string bytes = longest + end + tooLong + end + "7" + end;
        for (const bool isStrict : {false, true}) {
            SCOPED_TRACE(isStrict);
            auto file = std::make_unique<File>(false, File::kImplMemory);
            file->SetStrict(isStrict);
            static_cast<FileImplMem*>(file->GetImpl().GetPtr())->SetData(bytes);
            ASSERT_TRUE(file->OpenRead("mem", isBinary));
            std::string line;
            EXPECT_TRUE(file->GetString(line));
            EXPECT_EQ(longest, line);
            testing::internal::CaptureStdout();
            EXPECT_EQ(!isStrict, file->GetString(line));
            const std::string output = testing::internal::GetCapturedStdout();
            if (isStrict) {
                EXPECT_EQ("", line);
                EXPECT_EQ(std::string("mem, Line ") + (isBinary ? "0" : "2") +
                              ": \nLine longer than 4096 characters.\n",
                          output);
                EXPECT_FALSE(file->GetString(line));
            } else {
                EXPECT_EQ(tooLong, line);
                EXPECT_EQ("", output);
                EXPECT_TRUE(file->GetString(line));
                EXPECT_EQ("7", line);
            }
        }
    }
}

TEST(File, MissingIntegerNamesFileAndLine)
{
    const struct { const char* text; const char* output; } kCases[] = {
        {"", "mem, Line 0: \nUnexpected end of file, wanted integer.\n"},
        {"// only\n \n", "mem, Line 2: \nUnexpected end of file, wanted integer.\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto file = MemoryFile(c.text);
        int value = 0;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(file->GetInteger(value));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    }
    auto file = MemoryFile("1\n2\n");
    testing::internal::CaptureStdout();
    file->ReportError("Expected number of rooms.");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mem, Line 0: \nExpected number of rooms.\n");
}

TEST(File, VersionTakesTheFirstDataLine)
{
    // A version without the heading comment is read as well. A first line that is no number gives
    // version 0 and is used up all the same, so the next read gives x.
    const struct { const char* text; int version; const char* next; } kCases[] = {
        {"// File version\n11\n\nx\n", 11, "x"},
        {"5\nx\n", 5, "x"},
        {"key value\nx\n", 0, "x"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto file = MemoryFile(c.text, true);
        EXPECT_EQ(file->GetVersion(), c.version);
        std::string line;
        EXPECT_TRUE(file->GetDataLine(line));
        EXPECT_EQ(line, c.next);
    }
    File unversioned(false, File::kImplMemory);
    // The version is -1 until the file is opened, and then 0 for a File made without one.
    EXPECT_EQ(unversioned.GetVersion(), -1);
    ASSERT_TRUE(unversioned.OpenRead("mem"));
    EXPECT_EQ(unversioned.GetVersion(), 0);
}

TEST(File, Tokens)
{
    auto file = MemoryFile("pos: 1 2.5\n\n// c\nname a b\nend\n");
    std::string token;
    int i = 0;
    float f = 0;
    EXPECT_TRUE(file->GetToken(token));
    EXPECT_EQ(token, "pos:");
    EXPECT_TRUE(file->GetIntToken(i));
    EXPECT_TRUE(file->GetFloatToken(f));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(f, 2.5f);
    // The first line is used up, so this moves on to the next data line, past the blank line and
    // the comment.
    EXPECT_TRUE(file->GetToken(token));
    EXPECT_EQ(token, "name");
    EXPECT_EQ(file->GetRestOfLine(), "a b");
    // FindToken takes tokens until it meets the one asked for and leaves reading after it. Here
    // that was the last token, so the next GetToken fails; without a match, as in the last check,
    // it runs to the end and fails itself.
    EXPECT_TRUE(file->FindToken("end"));
    EXPECT_FALSE(file->GetToken(token));
    EXPECT_FALSE(MemoryFile("a b c\n")->FindToken("d"));
}

TEST(File, SetRootAddsTheSeparatorOnce)
{
    // An empty root stays empty: a separator added to it would turn each relative name into an
    // absolute one.
    const struct { const char* root; const char* result; } kCases[] = {
        {"data", "data/"}, {"data/", "data/"}, {"", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.root);
        File::SetRoot(c.root, "/");
        EXPECT_EQ(File::GetRoot(), c.result);
    }
    // The root is shared by the whole program, so it is emptied again for the tests that follow.
    File::SetRoot("", "/");
}

TEST(File, LocalisedStringsComeFromTheTable)
{
    TestTempDir dir;
    dir.Write("strings.txt", "// File version\n11\n\n1\n9001=Feed the pets\n");
    {
        ScopedFileRoot root(dir.Path());
        ASSERT_TRUE(LoadLocaliseStringTable("strings.txt"));
    }
    // $$$ with a number after it is replaced by the table's string of that number; without one it
    // is left as it is, like plain text.
    auto file = MemoryFile("$$$9001\n$$$\nplain\n");
    std::string s;
    EXPECT_TRUE(file->GetLocalisedString(s));
    EXPECT_EQ(s, "Feed the pets");
    EXPECT_TRUE(file->GetLocalisedString(s));
    EXPECT_EQ(s, "$$$");
    EXPECT_TRUE(file->GetLocalisedString(s));
    EXPECT_EQ(s, "plain");
    EXPECT_FALSE(file->GetLocalisedString(s));
}

TEST(File, PlainFileRoundTripReplacesTheOldFileWhole)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("save.txt", "old\n");
    {
        File out(true, File::kImplPlain);
        ASSERT_TRUE(out.OpenWrite("save.txt", File::kCurrentVersion));
        EXPECT_TRUE(out.WriteInteger(3));
        // Until the file is closed the old one stays in place.
        EXPECT_EQ(dir.Read("save.txt"), "old\n");
        EXPECT_TRUE(out.Close());
    }
    EXPECT_EQ(dir.Read("save.txt"), "// File version\n11\n\n3\n");
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"save.txt"});
    {
        File out(false, File::kImplPlain);
        // The last argument is the truncate flag: false adds to the file instead of replacing it.
        // This File has no version, so no second heading is written.
        ASSERT_TRUE(out.OpenWrite("save.txt", 0, false, true, false));
        EXPECT_TRUE(out.Write("more"));
    }   // closed by its destruction
    EXPECT_EQ(dir.Read("save.txt"), "// File version\n11\n\n3\nmore\n");

    File in(true, File::kImplGlue);   // no archive is open: a plain file
    ASSERT_TRUE(in.OpenRead("save.txt"));
    int value = 0;
    EXPECT_TRUE(in.GetInteger(value));
    EXPECT_EQ(value, 3);
}

TEST(File, WrittenFilesFollowTheUmask)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    // umask(027) sets the new mask and returns the old one, which the destructor puts back even if
    // an ASSERT leaves the test early.
    struct ScopedUmask {
        ~ScopedUmask() { umask(saved); }
        mode_t saved;
    } mask{umask(027)};
    // Replaced whole, appended to (as the error log is), and created by an append.
    dir.Write("old.txt", "old\n");
    const struct { const char* name; bool truncate; } kCases[] = {
        {"old.txt", true}, {"new.txt", true}, {"log.txt", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        File out(false, File::kImplPlain);
        ASSERT_TRUE(out.OpenWrite(c.name, 0, false, true, c.truncate));
        EXPECT_TRUE(out.Write("x"));
        EXPECT_TRUE(out.Close());
        // 0666 without the bits of 027 is 0640, and a file that was replaced has to come out the
        // same as one newly made.
        EXPECT_EQ(std::filesystem::status(dir.Path() + c.name).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms(0640));
    }
}

TEST(File, FailedWriteIsReportedAndKeepsTheOldFile)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("zoo.txt", "old zoo\n");
    const std::string big(64 * 1024, 'x');

    // The disk fills up: writes past a file-size limit fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The flags start as true, the wrong result, so a step that was not reached also fails the
    // checks. They are checked only after the limit is lifted, since an assertion leaving the test
    // early would keep it in force for the whole process.
    bool isWritten = true;
    bool isClosed = true;
    bool isLaterWriteOk = true;
    testing::internal::CaptureStdout();
    {
        // out lives in a block of its own, so it is destroyed while the limit still holds and
        // cannot finish the file afterwards.
        File out(true, File::kImplPlain);
        const bool isOpen = out.OpenWrite("zoo.txt", File::kCurrentVersion);
        // Four times 64 KB is far above the 1000 bytes, so the failure shows in Write even if some
        // output is buffered first. Write stands before isWritten in the condition, so it is
        // called each time, even after a failure.
        for (int i = 0; i < 4 && isOpen; ++i)
            isWritten = out.Write(big) && isWritten;
        // After the failure a small write has to fail as well, and Close must not put the partial
        // file in place of the old one.
        isLaterWriteOk = out.WriteInteger(1);
        isClosed = out.Close();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(isWritten);
    EXPECT_FALSE(isLaterWriteOk);
    EXPECT_FALSE(isClosed);
    EXPECT_NE(output.find("Couldn't write file " + dir.Path() + "zoo.txt"), std::string::npos) << output;
    EXPECT_EQ(dir.Read("zoo.txt"), "old zoo\n");
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"zoo.txt"});
}

// A file that cannot be made names itself and the system's reason, with no
// line number: nothing was read.
TEST(File, FailedOpenForWritingNamesTheFileAndTheReason)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    const struct { const char* name; bool truncate; } kCases[] = {{"no/such/folder.txt", true}, {"no/log.txt", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        File nowhere(false, File::kImplPlain);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(nowhere.OpenWrite(c.name, 0, false, true, c.truncate));
        // Writing to a File that did not open fails without adding a message of its own.
        EXPECT_FALSE(nowhere.Write("x"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Couldn't write file " + dir.Path() + c.name + ": No such file or directory\n");
    }
}

// Two saves of one file under way at once, as when two copies of the game
// share a save folder: another process saves the file while this one is half
// written. Each writes a temporary file of its own and both reach the disk
// whole; the later one wins.
TEST(File, AnotherProcessSavingTheFileMeanwhileSpoilsNoSave)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    File mine(false, File::kImplPlain);
    ASSERT_TRUE(mine.OpenWrite("gs.cfg", 0));
    EXPECT_TRUE(mine.Write("mine"));
    // Output still in the buffer would be copied into the child by fork and could be printed
    // twice.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's copy of the open File stays untouched.
        File theirs(false, File::kImplPlain);
        const bool isSaved = theirs.OpenWrite("gs.cfg", 0) && theirs.Write("theirs") && theirs.Close();
        // _exit runs no destructors and no exit handlers, so the child neither closes its copy of
        // mine nor goes on with the test program; its result travels in the exit status.
        _exit(isSaved ? 0 : 1);
    }
    int status = -1;
    // The child has finished by the time the file is read, so its save is in place first and the
    // Close below has to replace it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.Read("gs.cfg"), "theirs\n");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mine.Close());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(dir.Read("gs.cfg"), "mine\n");
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"gs.cfg"});
}

TEST(File, FailedOpenForReadingSetsTheEnd)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    File in(false, File::kImplPlain);
    EXPECT_FALSE(in.OpenRead("missing.txt"));
    std::string s;
    EXPECT_FALSE(in.GetString(s));
    // With the end set nothing is read, so the null buffer must not be touched.
    EXPECT_EQ(in.GetBinary(1, nullptr), 0);
}

}
}
