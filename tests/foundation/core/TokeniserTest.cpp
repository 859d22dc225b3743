/*
 * Checks how the first token is cut off a line: Tokenise hands it back and leaves the rest in the
 * caller's string, and a line with no token fails.
 */
#include "foundation/core/Tokeniser.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(Tokeniser, ColonStaysWithTheTokenSpaceGoes)
{
    // Spaces and line ends around a part are dropped, but a tab stays in the token.
    const struct { const char* line; const char* token; const char* rest; } kCases[] = {
        {"glue y", "glue", "y"}, {"glue:y", "glue:", "y"}, {"glue: y", "glue:", "y"},
        {"glue :y", "glue", ":y"}, {"glue", "glue", ""}, {"  a b c", "a", "b c"},
        {"key  value \r\n", "key", "value"}, {"\tx y", "\tx", "y"}, {":", ":", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        Tokeniser tokeniser;
        std::string line = c.line;
        std::string token;
        ASSERT_TRUE(tokeniser.Tokenise(line, token));
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(line, c.rest);
    }
}

TEST(Tokeniser, BlankLineGivesNoToken)
{
    Tokeniser tokeniser;
    std::string line = " \r\n";
    std::string token = "before";
    EXPECT_FALSE(tokeniser.Tokenise(line, token));
    EXPECT_EQ(token, "before");
}

}
}
