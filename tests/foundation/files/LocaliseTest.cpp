/*
 * Checks the string table loader, the lookups that read it, null-tolerant string comparison, and
 * error and trace printing. LoadTable writes a table into a temporary folder, loads it and
 * returns; the lookups then work from what that load left behind, after the folder itself has
 * gone. Load problems are judged by captured standard output as well as by the result. The error
 * log and the tracing switch also outlast a test, so the test that changes them puts them back.
 */
#include "foundation/files/Localise.h"

#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Loads a table file holding text, giving the load's result and what it printed.
bool LoadTable(const std::string& text, std::string& output)
{
    // Declared before root, so root is destroyed first and the folder outlives its use as the file
    // root.
    TestTempDir dir;
    dir.Write("table.txt", text);
    ScopedFileRoot root(dir.Path());
    // GoogleTest allows one stdout capture at a time, so callers must not hold one open when they
    // call this.
    testing::internal::CaptureStdout();
    const bool isLoaded = LoadLocaliseStringTable("table.txt");
    output = testing::internal::GetCapturedStdout();
    return isLoaded;
}

TEST(Localise, EntriesSplitAtTheFirstEquals)
{
    std::string output;
    // After the version (11) and the count (5) come the entries; blank lines and // lines are
    // skipped. The count covers entry lines, not distinct IDs: both lines for 10 are needed to
    // make five.
    ASSERT_TRUE(LoadTable("// File version\n11\n\n// count\n5\n"
                          "7=a=b\n8 = Hello\n// note\n\n9=\n10=first\n10=second\n",
                          output));
    EXPECT_EQ(output, "");
    // Only the first equals sign splits, so 7 keeps "a=b", and the space after it stays in the
    // text of 8. The later of two entries with one ID wins.
    const struct { int id; const char* text; } kCases[] = {
        {7, "a=b"}, {8, " Hello"}, {9, ""}, {10, "second"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LookupLocalisedString(c.id), c.text);
    }
    EXPECT_EQ(LookupLocalisedString(123456), "Localise error: string ID 123456 not found");
}

TEST(Localise, DollarTexts)
{
    std::string output;
    ASSERT_TRUE(LoadTable("11\n2\n12=Twelve\n0=Zero\n", output));
    // The $$$ must open the text and have something after it. "$$$abc" has no digits to read,
    // which gives ID 0 and so "Zero".
    const struct { const char* text; const char* result; } kCases[] = {
        {"$$$12", "Twelve"}, {"$$$", "$$$"}, {"$$$abc", "Zero"}, {"plain", "plain"}, {"x$$$12", "x$$$12"},
        {"$$$99999", "Localise error: string ID 99999 not found"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Localise(c.text), c.result);
        std::string inPlace = c.text;
        LocaliseInPlace(inPlace);
        EXPECT_EQ(inPlace, c.result);
    }
}

TEST(Localise, LoadFailures)
{
    // A missing count fails the load, but missing entries don't: with 5 promised and 2 present,
    // the load reports string 3 and still succeeds. The huge count shows that loading stops at the
    // first missing entry. A count of zero or less loads nothing, without a message.
    const struct { const char* text; bool isLoaded; const char* output; } kCases[] = {
        {"11\n", false,
         "table.txt, Line 1: \nUnexpected end of file, wanted integer.\n"
         "table.txt, Line 1: \nLocalise: Expected number of strings\n"},
        {"11\n5\n1=a\n2=b\n", true, "table.txt, Line 4: \nLocalise: Expected string 3 of 5\n"},
        {"11\n2000000000\n", true, "table.txt, Line 2: \nLocalise: Expected string 1 of 2000000000\n"},
        {"11\n0\n", true, ""},
        {"11\n-4\n", true, ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string output;
        EXPECT_EQ(LoadTable(c.text, output), c.isLoaded);
        EXPECT_EQ(output, c.output);
    }
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadLocaliseStringTable("missing.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "missing.txt, Line 0: \nLocalise: Failed to open string table\n");
}

TEST(Localise, ShippedTableLoadsWhole)
{
    const char* sourceDir = std::getenv("TOVU_SOURCE_DIR");
    // Must stop the test here, since building a std::string from a null pointer is undefined.
    ASSERT_NE(sourceDir, nullptr);
    ScopedFileRoot root(std::string(sourceDir) + "/data");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadLocaliseStringTable("english.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int id : {5, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 58, 61, 62, 64, 66, 80}) {
        SCOPED_TRACE(id);
        // A failed lookup shows only in the text it returns, so the error wording is what to look
        // for.
        EXPECT_EQ(LookupLocalisedString(id).find("Localise error"), std::string::npos);
    }
}

TEST(Localise, StrEqual)
{
    EXPECT_FALSE(StrEqual(nullptr, "a"));
    EXPECT_FALSE(StrEqual("a", nullptr));
    // Null equals nothing, not even another null.
    EXPECT_FALSE(StrEqual(nullptr, nullptr));
    EXPECT_TRUE(StrEqual("", ""));
    EXPECT_TRUE(StrEqual("pet", "pet"));
    EXPECT_FALSE(StrEqual("pet", "pets"));
}

TEST(Localise, ReportErrorEndsTheLine)
{
    testing::internal::CaptureStdout();
    ReportError("Colour stack error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Colour stack error\n");
}

std::vector<std::string>& Logged()
{
    // Built on first use and kept for the whole run, so a test must clear it before relying on its
    // contents.
    static std::vector<std::string> s_lines;
    return s_lines;
}

void KeepLine(const std::string& line)
{
    Logged().push_back(line);
}

// An error is printed and logged; a trace is only printed, and the traces
// for the tests only while tracing is on.
TEST(Localise, TracesArePrintedAndNeverLogged)
{
    Logged().clear();
    SetErrorLog(KeepLine);
    testing::internal::CaptureStdout();
    ReportError("Bad solid for house");
    PrintTrace("**FILE EXISTS: a.txt: NO**");
    Trace("Game over.");
    // Silences Trace but not PrintTrace: the level0 line is missing from the expected output while
    // the b.txt line is there.
    SetTracing(false);
    Trace("Playing level0.tovu2.");
    PrintTrace("**FILE EXISTS: b.txt: YES**");
    SetTracing(true);
    Trace("Playing demo.tovu2.");
    const std::string printed = testing::internal::GetCapturedStdout();
    // Detached so that errors reported by later tests don't pile up in Logged().
    SetErrorLog(nullptr);
    EXPECT_EQ(printed, "Bad solid for house\n**FILE EXISTS: a.txt: NO**\nGame over.\n**FILE EXISTS: b.txt: YES**\n"
                       "Playing demo.tovu2.\n");
    EXPECT_EQ(Logged(), std::vector<std::string>{"Bad solid for house"});
    Logged().clear();
}

}
}
