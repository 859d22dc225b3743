/*
 * Runs tables of URLs through the host, path, port and query functions and of byte strings through
 * the encoders, comparing each result with a literal.
 */
#include "foundation/net/Url.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(Url, SplitsHostPathAndPort)
{
    // A missing or empty port gives 80 and a missing path gives "/"; the colon in "?a=1:2" belongs
    // to the query, not to a port.
    const struct { const char* url; const char* host; const char* path; int port; } kCases[] = {
        {"http://h:8080/a/b?c=d", "h", "/a/b?c=d", 8080},
        {"http://h/dir/x?task=1", "h", "/dir/x?task=1", 80},
        {"http://h", "h", "/", 80},
        {"http://h:", "h", "/", 80},
        {"http://h:/x", "h", "/x", 80},
        {"h:81", "h", "/", 81},
        {"http://www.example.com/z.php?a=1:2", "www.example.com", "/z.php?a=1:2", 80}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GetServerFromUrl(c.url), c.host);
        EXPECT_EQ(GetPathFromUrl(c.url), c.path);
        EXPECT_EQ(GetPortFromUrl(c.url), c.port);
    }
}

TEST(Url, QueryPieces)
{
    EXPECT_EQ(StripQuery("http://h/x?a=1?b"), "http://h/x");
    EXPECT_EQ(GetQueryFromUrl("http://h/x?a=1?b"), "?a=1?b");
    EXPECT_EQ(StripQuery("http://h/x"), "http://h/x");
    EXPECT_EQ(GetQueryFromUrl("http://h/x"), "");
}

TEST(Url, EncodeKeepsOnlyCharactersWithoutQueryMeaning)
{
    // The input is a std::string because "\0" needs its length of 1; as a C string it would be
    // empty. "\xE9" must give "%e9" even where char is signed.
    const struct { std::string in; const char* out; } kCases[] = {
        {"a b", "a%20b"}, {"\xE9", "%e9"}, {"a:b", "a%3ab"}, {"Tom&Jerry", "Tom%26Jerry"},
        {"1+1=2?", "1%2b1%3d2%3f"}, {"Az09-./\\_", "Az09-./\\_"}, {std::string("\0", 1), "%00"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlEncode(c.in), c.out);
        EXPECT_EQ(UrlEncodeBytes(std::vector<unsigned char>(c.in.begin(), c.in.end())), c.out);
    }
    const unsigned char bytes[] = {'a', 0x00, 0xff};
    EXPECT_EQ(UrlEncodeAll(bytes, 3), "%61%00%ff");
}

}
}
