/*
 * Checks the parsing of HTTP replies on fixed strings, with no network. ParseHttpReply splits a
 * reply into status, headers, declared length and body offset, or names the problem.
 * CheckHttpReply goes further: it compares the body with the declared length and, when asked,
 * parses it as XML. The problem texts are compared word for word, without the server's address,
 * which HttpClientTest expects after them.
 */
#include "foundation/net/HttpReply.h"

#include "foundation/net/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// A line that starts with a tab or space continues the header before it, joined by one space, so
// "a" and "b" become "a b" and four headers are counted, not five. Names keep their case and an
// empty value is allowed.
TEST(HttpReply, SplitsStatusHeadersAndBody)
{
    const std::string reply =
        "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: 2\r\nX-Long: a\r\n\tb\r\nx-empty:\r\n\r\nhi";
    HttpReplyParts parts;
    std::string problem;
    ASSERT_TRUE(ParseHttpReply(reply, parts, problem)) << problem;
    EXPECT_EQ(parts.statusCode, 200);
    ASSERT_EQ(parts.headers.size(), 4u);
    EXPECT_EQ(parts.headers[0].first, "Server");
    EXPECT_EQ(parts.headers[0].second, "test");
    EXPECT_EQ(parts.headers[2].second, "a b");
    EXPECT_EQ(parts.headers[3].first, "x-empty");
    EXPECT_EQ(parts.headers[3].second, "");
    EXPECT_EQ(parts.contentLength, 2);
    EXPECT_EQ(parts.bodyOffset, reply.size() - 2);
}

TEST(HttpReply, AcceptsReplies)
{
    // A length of -1 means that none was declared. The cases allow bare newlines (22 + 2 = offset
    // 24), a status without a reason text, a header name in lower case with spaces round its value
    // (14 + 21 + 2 = 37), and a repeated length as long as both agree.
    const struct { const char* reply; int status; size_t bodyOffset; long long length; } kCases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n", 200, 19, -1},
        {"HTTP/1.0 404 Not Found\n\n<html/>", 404, 24, -1},
        {"HTTP/1.0 500\r\ncontent-length:  0 \r\n\r\n", 500, 37, 0},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc", 200, 57, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reply);
        HttpReplyParts parts;
        std::string problem;
        ASSERT_TRUE(ParseHttpReply(c.reply, parts, problem)) << problem;
        EXPECT_EQ(parts.statusCode, c.status);
        EXPECT_EQ(parts.bodyOffset, c.bodyOffset);
        EXPECT_EQ(parts.contentLength, c.length);
    }
}

TEST(HttpReply, RejectsMalformedAndIncompleteReplies)
{
    // The status must have exactly three digits, so 20 and 2000 both fail. A status line without
    // its line end is reported as cut short, since more could have followed. A continuation line
    // needs a header before it. A declared -1 must be refused, as that value stands for no length
    // in the parsed parts. Twenty nines do not fit a long long, whose largest value has 19 digits.
    const struct { const char* reply; const char* problem; } kCases[] = {
        {"", "Empty reply"},
        {"<?xml version=\"1.0\"?><a/>", "Reply without an HTTP status line"},
        {"HTTP/1.0 20 OK\r\n\r\n", "Reply without an HTTP status line"},
        {"HTTP/1.0 2000\r\n\r\n", "Reply without an HTTP status line"},
        {"HTTP/x.0 200 OK\r\n\r\n", "Reply without an HTTP status line"},
        {"HTTP/1.0 200 OK", "Reply cut short in its headers"},
        {"HTTP/1.0 200 OK\r\nContent-Le", "Reply cut short in its headers"},
        {"HTTP/1.0 200 OK\r\nServer: x\r\n", "Reply cut short in its headers"},
        {"HTTP/1.0 200 OK\r\nno colon here\r\n\r\n", "Reply with a bad header line"},
        {"HTTP/1.0 200 OK\r\n: x\r\n\r\n", "Reply with a bad header line"},
        {"HTTP/1.0 200 OK\r\n folded\r\n\r\n", "Reply with a bad header line"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 12x\r\n\r\n", "Reply with a bad Content-Length"},
        {"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", "Reply with a bad Content-Length"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", "Reply with a bad Content-Length"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", "Reply with a bad Content-Length"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reply);
        // Fresh for each case, so that nothing left by one can hide a failure in the next.
        HttpReplyParts parts;
        std::string problem;
        EXPECT_FALSE(ParseHttpReply(c.reply, parts, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// With XML not asked for, the node stays empty even where the body looks like XML.
TEST(HttpReply, CheckFindsBodiesCutShort)
{
    XmlNode xml;
    std::string problem;
    EXPECT_FALSE(CheckHttpReply("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, xml, problem));
    EXPECT_EQ(problem, "Reply cut short (3 of 10 body bytes)");
    // A body longer than declared is kept as it came.
    EXPECT_TRUE(CheckHttpReply("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nabc", false, xml, problem));
    // Without a length, an orderly close ends the body wherever it falls.
    EXPECT_TRUE(CheckHttpReply("HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><a>", false, xml, problem));
    EXPECT_TRUE(xml.IsEmpty());
}

// Gives count copies of "<b/>", used to go past the parser's node limit.
std::string EmptyElements(int count)
{
    std::string elements;
    for (int i = 0; i < count; ++i)
        elements += "<b/>";
    return elements;
}

TEST(HttpReply, CheckParsesTheBodyWhenXmlIsAsked)
{
    // Positions count from the start of the body: "Internal error" has 14 bytes and fails at 14,
    // and the cut document has 32 bytes and fails at its last, 31. In the last case the 250000
    // empty elements and the <a> around them make 250001 nodes, one above the limit.
    const struct { std::string reply; const char* problem; } kCases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n", "Reply is not XML (No document element found at byte 0)"},
        {"HTTP/1.0 200 OK\r\n\r\nInternal error", "Reply is not XML (No document element found at byte 14)"},
        {"HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><a><b>1</b>", "Reply is not XML (Start-end tags mismatch at byte 31)"},
        {"HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><a>" + EmptyElements(250000) + "</a>",
         "Reply is not XML (More than 250000 nodes)"}};
    for (const auto& c : kCases) {
        // The last reply is about a million bytes, so only its start is used to label a failure.
        SCOPED_TRACE(c.reply.substr(0, 60));
        XmlNode xml;
        std::string problem;
        EXPECT_FALSE(CheckHttpReply(c.reply, true, xml, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(xml.IsEmpty());
    }
    XmlNode xml;
    std::string problem;
    // The declared 36 is exact: 21 for the XML declaration, 7 for <a><b>1 and 8 for the two end
    // tags.
    ASSERT_TRUE(CheckHttpReply("HTTP/1.0 200 OK\r\nContent-Length: 36\r\n\r\n<?xml version=\"1.0\"?><a><b>1</b></a>",
                               true, xml, problem))
        << problem;
    EXPECT_EQ(xml.GetChild(0).GetChild(0).GetText(0), "1");
}

}
}
