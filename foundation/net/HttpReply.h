#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class XmlNode;

// The pieces of an HTTP reply as received: the status line, the header
// lines up to the empty line, and where the body starts. Lines may end in
// CR LF or in LF alone.
struct HttpReplyParts {
    int statusCode = 0;
    // Header names as sent, values without surrounding spaces and tabs.
    std::vector<std::pair<std::string, std::string>> headers;
    size_t bodyOffset = 0;
    // The declared body length; -1 when the reply declares none.
    long long contentLength = -1;
};

// Splits a whole reply. False, with a short description in problem, when
// it is empty, has no "HTTP/x.y nnn" status line, ends before the empty
// line after its headers, has a header line without a name and ":", or a
// Content-Length that is not a decimal number or disagrees with another.
// The status code is not judged.
bool ParseHttpReply(const std::string& reply, HttpReplyParts& parts, std::string& problem);

// The checks made on a reply read to its end: it splits (above), a body
// shorter than its Content-Length was cut short, and with parseXml set the
// body must be a well-formed XML document (from its first "<?xml"), whose
// root is then stored in xml. False with a short description in problem.
bool CheckHttpReply(const std::string& reply, bool parseXml, XmlNode& xml, std::string& problem);

}
