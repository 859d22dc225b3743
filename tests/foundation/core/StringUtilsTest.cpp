/*
 * Pins down the text helpers by example: number formatting, rounding, trimming, replacing,
 * splitting, filtering and taking file names apart. Most tests walk a table of inputs and expected
 * results and name the input with SCOPED_TRACE, so that a failing row can be found. Trim and
 * FilterStrings change their argument in place, while the other helpers return their result.
 */
#include "foundation/core/StringUtils.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(StringUtils, NumbersToText)
{
    EXPECT_EQ(ToString(-42), "-42");
    EXPECT_EQ(ToStringUnsigned(4000000000u), "4000000000");
    EXPECT_EQ(ToStringFloat(1.5f), "1.500000");
    EXPECT_EQ(ToStringFixed(2.5f, 2), "2.50");
    EXPECT_EQ(ToStringFixed(1.0f, 0), "1");
    EXPECT_EQ(ToHexString(5), "05");
    EXPECT_EQ(ToHexString(255), "ff");
    // The widest float still fits.
    EXPECT_EQ(ToStringFloat(-3.4e38f).size(), 47u);
}

TEST(StringUtils, AddThousandsCommas)
{
    // A comma goes only between groups of three counted from the right, so "123456" gets one comma
    // and none in front.
    const struct { const char* in; const char* out; } kCases[] = {
        {"", ""}, {"1", "1"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"},
        {"1234567", "1,234,567"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(AddThousandsCommas(c.in), c.out);
    }
}

TEST(StringUtils, RoundToMultipleRoundsHalvesAwayFromZero)
{
    // The second number is the step: 8 is 1.6 steps of 5, which rounds to 2 steps, or 10, and 0.26
    // is 0.52 steps of 0.5, which rounds to one step.
    const struct { float v, step, out; } kCases[] = {
        {2.5f, 1, 3}, {-2.5f, 1, -3}, {2.4f, 1, 2}, {-2.4f, 1, -2}, {7, 5, 5}, {8, 5, 10},
        {0.26f, 0.5f, 0.5f}, {0, 1, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.v);
        EXPECT_FLOAT_EQ(RoundToMultiple(c.v, c.step), c.out);
    }
    EXPECT_FLOAT_EQ(RoundToMultiple(3.0f, 0.0f), 3.0f);   // no multiples of zero
}

TEST(StringUtils, TrimRemovesOnlySpacesAndLineEnds)
{
    // A tab is not trimmed, so one at either edge stays and shields what lies behind it.
    const struct { const char* in; const char* out; } kCases[] = {
        {"\tabc \r\n", "\tabc"}, {"  a b  ", "a b"}, {"\r\n \n", ""}, {"", ""}, {"x\t", "x\t"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        std::string s = c.in;
        Trim(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST(StringUtils, ReplaceSearchesAgainFromTheStart)
{
    EXPECT_EQ(Replace("a\nb\n", "\n", ""), "ab");
    // Replacing "ab" in "aab" gives "ab", which matches again and becomes "b"; a single pass would
    // stop at "ab".
    EXPECT_EQ(Replace("aab", "ab", "b"), "b");
    EXPECT_EQ(Replace("http://h/x", "http://", ""), "h/x");
    // Forms that could never finish leave the text alone.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "bb"), "abc");
}

TEST(StringUtils, SplitKeepsEmptyPieces)
{
    // There is always one piece more than there are separators: "a,,b," has three commas and gives
    // four pieces, and an empty text gives one empty piece.
    const struct { const char* in; std::vector<std::string> out; } kCases[] = {
        {"a,,b,", {"a", "", "b", ""}}, {"", {""}}, {"abc", {"abc"}}, {",", {"", ""}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Split(c.in, ','), c.out);
    }
}

TEST(StringUtils, FilterStringsKeepsOrder)
{
    std::vector<std::string> list = {"cat.bmp", "dog.txt", "cow.bmp"};
    // True keeps the strings that contain the text, false drops them. The second call works on the
    // two names the first one left.
    FilterStrings(list, ".bmp", true);
    EXPECT_EQ(list, (std::vector<std::string>{"cat.bmp", "cow.bmp"}));
    FilterStrings(list, "cat", false);
    EXPECT_EQ(list, (std::vector<std::string>{"cow.bmp"}));
    EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
    EXPECT_EQ(ToLower("Level1.TXT"), "level1.txt");
}

TEST(StringUtils, FileNamePieces)
{
    // StripPath cuts at either kind of slash, but GetDir looks only for a forward one and returns
    // the whole name when there is none, as for "C:\\x\\y.txt". Only the last dot starts an
    // extension, and StripFileExt keeps the folder.
    const struct { const char* in; const char* stripped; const char* dir; const char* ext;
        const char* noExt; } kCases[] = {
        {"data\\tex/wall.bmp", "wall.bmp", "data\\tex", "bmp", "data\\tex/wall"},
        {"C:\\x\\y.txt", "y.txt", "C:\\x\\y.txt", "txt", "C:\\x\\y"},
        {"a/b/c.txt", "c.txt", "a/b", "txt", "a/b/c"},
        {"c.txt", "c.txt", "c.txt", "txt", "c"},
        {"noext", "noext", "noext", "", "noext"},
        {"a.b.c", "a.b.c", "a.b.c", "c", "a.b"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StripPath(c.in), c.stripped);
        EXPECT_EQ(GetDir(c.in), c.dir);
        EXPECT_EQ(GetFileExt(c.in), c.ext);
        EXPECT_EQ(StripFileExt(c.in), c.noExt);
    }
}

TEST(StringUtils, BareFileNamesStayInTheirFolder)
{
    // Refused are an empty name, either slash, control characters including 0x7f, and two dots in
    // a row anywhere, even in "grass..room". Single dots and UTF-8 bytes above 0x7f are accepted.
    const struct { const char* name; bool isBare; } kCases[] = {
        {"grass.room", true},    {"a.b.c", true},         {".hidden", true},     {"", false},
        {"rooms/grass.room", false}, {"/etc/passwd", false}, {"..", false},     {"..\\x.room", false},
        {"x\\y.room", false},    {"grass..room", false},   {"../grass.room", false},
        {"fruit1\n.comp", false}, {"fruit1.comp\r", false}, {"a\tb.comp", false},  {"a\x7f.comp", false},
        {"\xc3\xa9t\xc3\xa9.comp", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBareFileName(c.name), c.isBare);
    }
}

}
}
