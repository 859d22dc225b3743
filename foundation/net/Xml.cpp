#include "foundation/net/Xml.h"

#include "foundation/core/Shareable.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Tovu {

// The parsed tree, copied out of the parser's own document into a flat list
// so that nothing is recursive (a deeply nested reply can neither overflow
// the stack while read nor while freed) and children are found by index.
// Element 0 is the root; the others follow in document order.
class XmlDocument : public Shareable {
public:
    struct Element {
        std::string name;
        std::vector<std::string> texts;
        std::vector<int> children;
    };

    // Copies the elements and character data of the parsed document.
    void CopyFrom(const pugi::xml_document& source);

    static XmlNode RootOf(const SharedPtr<XmlDocument>& document) { return XmlNode(document, 0); }

    std::vector<Element> m_elements;
};

void XmlDocument::CopyFrom(const pugi::xml_document& source)
{
    m_elements.assign(1, Element());
    // Walks the source in document order along its sibling and parent links;
    // parents holds our indices of the elements that the walk is inside.
    std::vector<int> parents{0};
    pugi::xml_node node = source.first_child();
    while (node) {
        const int parent = parents.back();
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            const int index = static_cast<int>(m_elements.size());
            m_elements.emplace_back();
            m_elements.back().name = node.name();
            m_elements[parent].children.push_back(index);
            if (node.first_child()) {
                parents.push_back(index);
                node = node.first_child();
                continue;
            }
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            m_elements[parent].texts.emplace_back(node.value());
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node.type() == pugi::node_document) {
                node = pugi::xml_node();
                break;
            }
            parents.pop_back();
        }
        if (node)
            node = node.next_sibling();
    }
}

namespace {

const std::string kNoText;

// Where the document starts in text: its first "<?xml", or 0 without one.
size_t FindDeclaration(const std::string& text, bool& found)
{
    const size_t pos = text.find("<?xml");
    found = pos != std::string::npos;
    return found ? pos : 0;
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether [begin, end) holds a byte other than white space; with
// isAfterMarkup, only from its first ">" on.
bool HasText(const std::string& text, size_t begin, size_t end, bool isAfterMarkup)
{
    if (isAfterMarkup) {
        const void* close = std::memchr(text.data() + begin, '>', end - begin);
        if (!close)
            return false;
        begin = static_cast<size_t>(static_cast<const char*>(close) - text.data()) + 1;
    }
    for (size_t pos = begin; pos < end; ++pos) {
        if (!IsXmlSpace(text[pos]))
            return true;
    }
    return false;
}

// True when the text from start on could make more than kMaxXmlNodes nodes,
// told without building anything and without following the markup, so that
// no trick of quoting can hide nodes from the count, which is never below
// the parser's:
// - an element or a CDATA section starts with a "<" not followed by "/",
//   "?" or "!", or with "<![CDATA["; comments, processing instructions, end
//   tags and the declaration make no node;
// - any other piece of character data ends at a "<" (or the text's end) and
//   follows the ">" that ends the markup before it, so it lies after the
//   first ">" since the "<" before it, and holds more than white space.
bool HasTooManyNodes(const std::string& text, size_t start)
{
    size_t count = 0;
    size_t segment = start;
    bool isAfterMarkup = false;
    for (;;) {
        const size_t open = text.find('<', segment);
        const size_t end = open == std::string::npos ? text.size() : open;
        if (HasText(text, segment, end, isAfterMarkup))
            ++count;
        if (open == std::string::npos)
            return count > kMaxXmlNodes;
        const char next = open + 1 < text.size() ? text[open + 1] : '\0';
        if (next == '!' ? text.compare(open, 9, "<![CDATA[") == 0 : next != '/' && next != '?')
            ++count;
        if (count > kMaxXmlNodes)
            return true;
        segment = open + 1;
        isAfterMarkup = true;
    }
}

SharedPtr<XmlDocument> Parse(const std::string& text, size_t start, pugi::xml_parse_result& result)
{
    pugi::xml_document parsed;
    // The bytes are taken as they are: no encoding is guessed from them.
    result = parsed.load_buffer(text.data() + start, text.size() - start, pugi::parse_default,
                                pugi::encoding_utf8);
    SharedPtr<XmlDocument> document(new XmlDocument());
    document->CopyFrom(parsed);
    return document;
}

}

XmlNode::XmlNode() = default;
XmlNode::XmlNode(const XmlNode& other) = default;
XmlNode& XmlNode::operator=(const XmlNode& other) = default;
XmlNode::~XmlNode() = default;

XmlNode::XmlNode(const SharedPtr<XmlDocument>& document, int element)
    : m_document(document), m_element(element)
{
}

bool XmlNode::IsEmpty() const
{
    return !m_document;
}

const std::string& XmlNode::GetName() const
{
    if (IsEmpty())
        return kNoText;
    return m_document->m_elements[m_element].name;
}

int XmlNode::GetNumChildren() const
{
    if (IsEmpty())
        return 0;
    return static_cast<int>(m_document->m_elements[m_element].children.size());
}

XmlNode XmlNode::GetChild(int index) const
{
    if (index < 0 || index >= GetNumChildren())
        return XmlNode();
    return XmlNode(m_document, m_document->m_elements[m_element].children[index]);
}

int XmlNode::GetNumTexts() const
{
    if (IsEmpty())
        return 0;
    return static_cast<int>(m_document->m_elements[m_element].texts.size());
}

const std::string& XmlNode::GetText(int index) const
{
    if (index < 0 || index >= GetNumTexts())
        return kNoText;
    return m_document->m_elements[m_element].texts[index];
}

XmlNode ParseXml(const std::string& text)
{
    bool hasDeclaration = false;
    const size_t start = FindDeclaration(text, hasDeclaration);
    if (!hasDeclaration) {
        // Written whole: a reply may hold NUL bytes.
        std::fputs("XML has no <xml> declaration: ", stdout);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (HasTooManyNodes(text, start)) {
        std::printf("XML has more than %zu nodes.\n", kMaxXmlNodes);
        SharedPtr<XmlDocument> nothing(new XmlDocument());
        nothing->m_elements.assign(1, XmlDocument::Element());
        return XmlDocument::RootOf(nothing);
    }
    pugi::xml_parse_result result;
    return XmlDocument::RootOf(Parse(text, start, result));
}

bool ParseXmlStrict(const std::string& text, XmlNode& root, std::string& problem)
{
    bool hasDeclaration = false;
    const size_t start = FindDeclaration(text, hasDeclaration);
    if (HasTooManyNodes(text, start)) {
        problem = "More than " + std::to_string(kMaxXmlNodes) + " nodes";
        root = XmlNode();
        return false;
    }
    pugi::xml_parse_result result;
    SharedPtr<XmlDocument> document = Parse(text, start, result);
    if (!result) {
        problem = std::string(result.description()) + " at byte " +
                  std::to_string(static_cast<long long>(start) + result.offset);
        root = XmlNode();
        return false;
    }
    root = XmlDocument::RootOf(document);
    return true;
}

void PrintXml(const XmlNode& node, int depth)
{
    // Depth-first with a stack of its own: a deep tree cannot overflow the
    // call stack. Children are pushed last first so that they print in order.
    std::vector<std::pair<XmlNode, int>> pending{{node, depth}};
    while (!pending.empty()) {
        const XmlNode current = pending.back().first;
        const int level = pending.back().second;
        pending.pop_back();
        const std::string& name = current.GetName();
        const std::string& text = current.GetText(0);
        std::printf("%s", std::string(static_cast<size_t>(level < 0 ? 0 : level) * 4, ' ').c_str());
        std::printf("Node: name: %s text:%s num children: %d\n", name.empty() ? "<no name>" : name.c_str(),
                    current.GetNumTexts() == 0 ? "<no text>" : text.c_str(), current.GetNumChildren());
        for (int i = current.GetNumChildren() - 1; i >= 0; --i)
            pending.emplace_back(current.GetChild(i), level + 1);
    }
}

}
