/*
 * Builds the XML answers as strings by joining fixed tags with the caller's values. Each reply
 * function passes its elements to Document, which puts the XML declaration in front, and free text
 * goes through EscapeXml first, so that a name, a level or a message cannot open or close an
 * element.
 */
#include "server/protocol/XmlReply.h"

namespace Tovu {

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string Document(const std::string& elements)
{
    return kDeclaration + elements + "\n";
}

}

std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    // An eighth more than the input, so 800 bytes reserve 900; text with many references still
    // grows the string past that.
    escaped.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string OkReply()
{
    return Document("<reply><status>ok</status></reply>");
}

std::string IdReply(int id)
{
    return Document("<reply><status>ok</status><id>" + std::to_string(id) + "</id></reply>");
}

std::string DataReply(const std::string& levelText)
{
    return Document("<reply><status>ok</status><data>" + EscapeXml(levelText) + "</data></reply>");
}

std::string ListReply(const std::vector<std::pair<int, std::string>>& zoos)
{
    // The count comes from the same vector as the loop below, so the two agree; no zoos give a
    // count of 0 and an empty zoos element.
    std::string list = "<status>ok</status>\n<reply><count>" + std::to_string(zoos.size()) + "</count><zoos>";
    for (const auto& zoo : zoos)
        list +=
            "<zoo><id>" + std::to_string(zoo.first) + "</id><name>" + EscapeXml(zoo.second) + "</name></zoo>";
    return Document(list + "</zoos></reply>");
}

std::string ErrorReply(const std::string& message)
{
    return Document("<reply><status>error</status><error>" + EscapeXml(message) + "</error></reply>");
}

}
