/*
 * Judges a reply that has been read until the server closed the connection, and takes it apart.
 * CheckHttpReply runs ParseHttpReply first, which walks the text line by line with one moving
 * offset, then uses the body offset and declared length it found to detect a cut-off body, and
 * parses the body as XML only on request. Checks stop at the first failure, whose short phrase
 * goes into problem for the caller to complete. Nothing is shared between calls.
 */
#include "foundation/net/HttpReply.h"

#include "foundation/core/StringUtils.h"
#include "foundation/net/Xml.h"

namespace Tovu {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line starting at pos without its line end; next is where the line
// after it starts. False when no line feed follows.
bool NextLine(const std::string& text, size_t pos, std::string& line, size_t& next)
{
    // A pos equal to the text's size is allowed and finds nothing. On failure line and next keep
    // their old values.
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos)
        return false;
    size_t length = end - pos;
    if (length > 0 && text[pos + length - 1] == '\r')
        --length;
    line.assign(text, pos, length);
    next = end + 1;
    return true;
}

std::string TrimBlanks(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// "HTTP/" digits "." digits, a space, three digits, then nothing or a space
// and any reason text.
bool ParseStatusLine(const std::string& line, int& code)
{
    const std::string prefix = "HTTP/";
    // The match is case-sensitive, and a line shorter than the prefix fails too.
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    size_t pos = prefix.size();
    const size_t majorStart = pos;
    while (pos < line.size() && IsDigit(line[pos]))
        ++pos;
    if (pos == majorStart || pos >= line.size() || line[pos] != '.')
        return false;
    const size_t minorStart = ++pos;
    while (pos < line.size() && IsDigit(line[pos]))
        ++pos;
    if (pos == minorStart || pos >= line.size() || line[pos] != ' ')
        return false;
    ++pos;
    // The length test comes first, so the three digit reads stay inside the line.
    if (pos + 3 > line.size() || !IsDigit(line[pos]) || !IsDigit(line[pos + 1]) || !IsDigit(line[pos + 2]))
        return false;
    if (pos + 3 < line.size() && line[pos + 3] != ' ')
        return false;
    // "HTTP/1.0 404 Not Found" has pos at 9 here and gives 4 * 100 + 0 * 10 + 4 = 404.
    code = (line[pos] - '0') * 100 + (line[pos + 1] - '0') * 10 + (line[pos + 2] - '0');
    return true;
}

// Decimal digits only, at most 18 of them, so the value fits.
bool ParseLength(const std::string& text, long long& value)
{
    // Eighteen nines are below 2^63 - 1, about 9.22e18, so the sum below cannot overflow.
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}

bool ParseHttpReply(const std::string& reply, HttpReplyParts& parts, std::string& problem)
{
    parts = HttpReplyParts();
    if (reply.empty()) {
        problem = "Empty reply";
        return false;
    }
    std::string line;
    size_t pos = 0;
    if (!NextLine(reply, 0, line, pos) || !ParseStatusLine(line, parts.statusCode)) {
        // A status line cut off before its line end is still a reply cut short.
        std::string first = reply.substr(0, reply.find('\n'));
        // Without any line feed, first is the whole reply: "HTTP/1.1 200 OK" counts as cut short,
        // "HTTP/1.1 20" as no status line.
        if (reply.find('\n') == std::string::npos && ParseStatusLine(first, parts.statusCode))
            problem = "Reply cut short in its headers";
        else
            problem = "Reply without an HTTP status line";
        return false;
    }
    for (;;) {
        // pos is both input and output: NextLine takes its start by value, so writing next cannot
        // disturb the search.
        if (!NextLine(reply, pos, line, pos)) {
            problem = "Reply cut short in its headers";
            return false;
        }
        if (line.empty())
            break;
        if (IsBlank(line[0])) {
            // An old-style continuation of the header above.
            if (parts.headers.empty()) {
                problem = "Reply with a bad header line";
                return false;
            }
            // "X-A: one" followed by a line "  two" is stored as "one two".
            parts.headers.back().second += " " + TrimBlanks(line);
            continue;
        }
        const size_t colon = line.find(':');
        // Testing for colon 0 first keeps line[colon - 1] in range.
        if (colon == std::string::npos || colon == 0 || IsBlank(line[colon - 1])) {
            problem = "Reply with a bad header line";
            return false;
        }
        parts.headers.emplace_back(line.substr(0, colon), TrimBlanks(line.substr(colon + 1)));
    }
    parts.bodyOffset = pos;

    // Runs after all headers are read, so continuation lines are already joined: "1" continued by
    // "2" is "1 2" and is refused.
    for (const auto& header : parts.headers) {
        if (ToLower(header.first) != "content-length")
            continue;
        long long length = 0;
        // Repeats of the same number pass; 5 followed by 6 fails.
        if (!ParseLength(header.second, length) ||
            (parts.contentLength >= 0 && parts.contentLength != length)) {
            problem = "Reply with a bad Content-Length";
            return false;
        }
        parts.contentLength = length;
    }
    return true;
}

bool CheckHttpReply(const std::string& reply, bool parseXml, XmlNode& xml, std::string& problem)
{
    HttpReplyParts parts;
    if (!ParseHttpReply(reply, parts, problem))
        return false;
    const long long bodyLength = static_cast<long long>(reply.size() - parts.bodyOffset);
    // Only a shortfall fails; a body longer than declared passes, and without a declared length
    // there is nothing to compare.
    if (parts.contentLength >= 0 && bodyLength < parts.contentLength) {
        problem = "Reply cut short (" + std::to_string(bodyLength) + " of " +
                  std::to_string(parts.contentLength) + " body bytes)";
        return false;
    }
    if (!parseXml)
        return true;
    const std::string body = reply.substr(parts.bodyOffset);
    std::string xmlProblem;
    if (!ParseXmlStrict(body, xml, xmlProblem)) {
        problem = "Reply is not XML (" + xmlProblem + ")";
        return false;
    }
    return true;
}

}
