#pragma once
#include "foundation/core/SharedPtr.h"

#include <cstddef>
#include <string>

namespace Tovu {

// The most nodes (elements and pieces of character data) a parsed text may
// make. The server's replies make a few hundred, a long zoo list a few
// thousand; a text beyond the cap is refused before it is parsed, so that
// neither the parser's tree nor the copy made of it can grow without bound
// (two million empty elements fit in an 8 MB reply).
constexpr size_t kMaxXmlNodes = 250000;

class XmlDocument;

// A handle on one element of a parsed XML document. Copies share the
// document, which lives as long as any handle on it. Children are counted
// over elements only (text, comments and declarations do not count), and
// the texts of an element are its character-data pieces in document order.
// An empty node (default-made, or asked for past the last child) has no
// name, no texts and no children, and every child of it is empty too.
// A document is never changed after parsing, so handles on it may be read
// from several threads at once.
class XmlNode {
public:
    XmlNode();
    XmlNode(const XmlNode& other);
    XmlNode& operator=(const XmlNode& other);
    ~XmlNode();

    bool IsEmpty() const;
    // The element's tag; empty for an empty node and for the root.
    const std::string& GetName() const;
    int GetNumChildren() const;
    // Child element number index from 0; an empty node when there is none.
    XmlNode GetChild(int index) const;
    int GetNumTexts() const;
    // Text number index from 0, entities already decoded; empty when there
    // is none.
    const std::string& GetText(int index = 0) const;

private:
    friend class XmlDocument;
    XmlNode(const SharedPtr<XmlDocument>& document, int element);

    SharedPtr<XmlDocument> m_document;
    int m_element = -1;
};

// Parses the text from its first "<?xml" on. Without a declaration it
// writes "XML has no <xml> declaration: ", the text and a line break to
// standard output and parses the whole text. The root's children are the
// document's top-level elements. Text that is not well-formed gives the
// tree read up to the fault, possibly a root without children. Text that
// could make more than kMaxXmlNodes nodes is not parsed: "XML has more than
// 250000 nodes." and a line break go to standard output, and the root has
// no children.
XmlNode ParseXml(const std::string& text);

// Strict form for replies that must be XML: parses from the first "<?xml"
// (the whole text without one), prints nothing, and on a fault returns
// false with a short description (the parser's message and the byte
// offset in text) in problem. A text without any element is a fault, and
// so is one that could make more than kMaxXmlNodes nodes ("More than
// 250000 nodes").
bool ParseXmlStrict(const std::string& text, XmlNode& root, std::string& problem);

// Debugging dump to standard output: per node, depth × 4 spaces,
// "Node: name: ", the name (or "<no name>"), " text:", the first text (or
// "<no text>"), " num children: ", the count and a line break; then its
// children one level deeper.
void PrintXml(const XmlNode& node, int depth);

}
