/*
 * Runs the request parsers and the XML reply builders on fixed inputs, with no server or store
 * behind them. Most tests walk a table of accepted and refused texts with EXPECT checks, so one
 * failing row does not hide the rows after it. The reply tests compare whole strings, byte for
 * byte, because the game reads elements by position.
 */
#include "server/protocol/RequestChecks.h"

#include "server/protocol/XmlReply.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

TEST(RequestChecks, StrictIntsTakeDecimalsWithinIntOnly)
{
    struct Case {
        const char* text;
        bool isInt;
        int value;
    };
    // The least int is written -2147483647 - 1 because C++ has no negative literals: -2147483648
    // would negate 2147483648, which does not fit an int.
    const Case cases[] = {
        {"0", true, 0},
        {"17", true, 17},
        {"-1", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"-0", false, 0},
        {"007", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"5x", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a parser that returned true without storing its result would
        // fail the comparison below.
        int value = 12345;
        EXPECT_EQ(ParseStrictInt(c.text, value), c.isInt) << c.text;
        if (c.isInt)
            EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(RequestChecks, NamesAreOneToSixtyFourCharactersOfCleanUtf8)
{
    struct Case {
        // A std::string, not a C string, because one row holds a zero byte: read as a C string it
        // would end after "nul" and look like a good name.
        std::string name;
        bool isTaken;
    };
    const Case cases[] = {
        {"kiwi", true},
        {"Ann & <Bob>", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        // 64 two-byte characters are 128 bytes and still 64 characters.
        {[] {
             std::string s;
             for (int i = 0; i < 64; ++i)
                 s += "\xc3\xa9";
             return s;
         }(),
         true},
        {[] {
             std::string s;
             for (int i = 0; i < 65; ++i)
                 s += "\xc3\xa9";
             return s;
         }(),
         false},
        {"", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {"\xc3", false},         // cut short
        {"\xc0\xaf", false},     // overlong "/"
        {"\xed\xa0\x80", false}, // a surrogate
        {"\xe2\x82\xac uro", true},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CheckPlayerName(c.name, problem), c.isTaken) << c.name;
        // A refusal must give its reason and an accepted name must leave the text empty.
        EXPECT_EQ(problem.empty(), c.isTaken) << c.name;
    }
}

TEST(RequestChecks, StatisticsAreTheGamesKeysOnceEach)
{
    std::map<int, int> stats;
    std::string problem;
    ASSERT_TRUE(ParseStats("3:5,100:0,101:0,102:0,103:0,200:120", stats, problem)) << problem;
    EXPECT_EQ(stats, (std::map<int, int>{{3, 5}, {100, 0}, {101, 0}, {102, 0}, {103, 0}, {200, 120}}));
    // The map still holds the six entries of the first call, so equality here also shows that
    // parsing replaces old contents.
    ASSERT_TRUE(ParseStats("99:-4,200:-1", stats, problem)) << problem;
    EXPECT_EQ(stats, (std::map<int, int>{{99, -4}, {200, -1}}));

    const char* refused[] = {
        "",      "3:5,",  ",3:5", "3:5,,200:1", "3",   "3:",        ":5",   "104:1",
        "199:1", "201:1", "-1:1", "3:5,3:6",    "3:x", "3:5;200:1", "3 :5", "3:99999999999"};
    for (const char* text : refused) {
        // Cleared each time, or the reason left by the previous text would satisfy the check
        // below.
        problem.clear();
        EXPECT_FALSE(ParseStats(text, stats, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
    EXPECT_FALSE(ParseStats(std::string(kMaxStatsBytes + 1, '1'), stats, problem));
}

TEST(RequestChecks, PicturesStartWithThePngSignature)
{
    EXPECT_TRUE(HasPngSignature(std::string("\x89PNG\r\n\x1a\nrest", 12)));
    EXPECT_FALSE(HasPngSignature(std::string("\x89PNG\r\n\x1a", 7)));
    EXPECT_FALSE(HasPngSignature("GIF89a and more"));
}

TEST(XmlReply, EveryTextIsEscaped)
{
    // The carriage return becomes a character reference because XML parsers turn a raw CR LF into
    // a single LF.
    EXPECT_EQ(EscapeXml("a&b<c>d\"e'f\r\ng"), "a&amp;b&lt;c&gt;d&quot;e&apos;f&#13;\ng");
    EXPECT_EQ(ErrorReply("</error><id>5</id>"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<reply><status>error</status>"
              "<error>&lt;/error&gt;&lt;id&gt;5&lt;/id&gt;</error></reply>\n");
    // Here the status stands beside the reply element, not inside it as in ErrorReply; ZoosOf
    // counts on this when it takes the second top-level child.
    EXPECT_EQ(ListReply({{5, "Ann <&>"}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<status>ok</status>\n<reply><count>1</count>"
              "<zoos><zoo><id>5</id><name>Ann &lt;&amp;&gt;</name></zoo></zoos></reply>\n");
}

}
