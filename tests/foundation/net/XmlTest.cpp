/*
 * Checks how reply text becomes a tree of XmlNode handles and what is left when the text is
 * faulty. The tests pass literal or generated text to a parser and walk down from the root with
 * GetChild, whose index counts elements and not texts. On bad input ParseXml still returns a
 * non-empty root, while ParseXmlStrict returns false, fills in the problem and leaves the root
 * empty. A CapturedStdout is created before the call whose printing it checks.
 */
#include "foundation/net/Xml.h"

#include "tests/support/NetTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// The shape of the server's zoo list: two top-level elements, the list in
// the second one's child 1.
const char kListReply[] =
    "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n"
    "<?xml version=\"1.0\"?>\n"
    "<status><code>0</code><message>ok</message></status>\n"
    "<result><count>2</count><zoos>"
    "<zoo><id>17</id><name>Tom &amp; Jerry</name></zoo>"
    "<zoo><id>23</id><name><![CDATA[<Big> zoo]]></name></zoo>"
    "</zoos></result>\n";

TEST(Xml, RootChildrenAreTheTopLevelElements)
{
    // The HTTP headers before the declaration are skipped without a message, so the captured
    // output stays empty.
    CapturedStdout output;
    const XmlNode root = ParseXml(kListReply);
    EXPECT_EQ(output.Text(), "");
    ASSERT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(root.GetChild(0).GetName(), "status");
    const XmlNode zoos = root.GetChild(1).GetChild(1);
    EXPECT_EQ(zoos.GetName(), "zoos");
    ASSERT_EQ(zoos.GetNumChildren(), 2);
    EXPECT_EQ(zoos.GetChild(0).GetChild(0).GetText(0), "17");
    EXPECT_EQ(zoos.GetChild(0).GetChild(1).GetText(0), "Tom & Jerry");
    EXPECT_EQ(zoos.GetChild(1).GetChild(0).GetText(0), "23");
    EXPECT_EQ(zoos.GetChild(1).GetChild(1).GetText(0), "<Big> zoo");
}

TEST(Xml, MissingChildIsAnEmptyNode)
{
    const XmlNode root = ParseXml("<?xml version=\"1.0\"?><a><b>1</b></a>");
    // An index past the end, a negative one, a lookup through empty nodes and a default handle
    // must act alike, so callers can chain GetChild without testing each step.
    const XmlNode cases[] = {root.GetChild(1), root.GetChild(-1), root.GetChild(0).GetChild(1),
                             root.GetChild(5).GetChild(0).GetChild(0), XmlNode()};
    for (const XmlNode& missing : cases) {
        EXPECT_TRUE(missing.IsEmpty());
        EXPECT_EQ(missing.GetName(), "");
        EXPECT_EQ(missing.GetNumChildren(), 0);
        EXPECT_EQ(missing.GetNumTexts(), 0);
        EXPECT_EQ(missing.GetText(0), "");
    }
    EXPECT_FALSE(root.GetChild(0).GetChild(0).IsEmpty());
}

TEST(Xml, TextsAreNumberedAroundChildElements)
{
    // The content in order is text, b, text, c, CDATA: texts are numbered 0 to 2 and elements 0
    // and 1, separately. "inner" belongs to b and is not among a's texts.
    const XmlNode a = ParseXml("<?xml version=\"1.0\"?><a>one<b>inner</b>two<c/><![CDATA[th<r>ee]]></a>").GetChild(0);
    ASSERT_EQ(a.GetNumTexts(), 3);
    EXPECT_EQ(a.GetText(0), "one");
    EXPECT_EQ(a.GetText(1), "two");
    EXPECT_EQ(a.GetText(2), "th<r>ee");
    EXPECT_EQ(a.GetText(3), "");
    EXPECT_EQ(a.GetNumChildren(), 2);
    EXPECT_EQ(a.GetChild(0).GetText(0), "inner");
}

TEST(Xml, LevelTextInAnElementKeepsItsLines)
{
    const XmlNode data =
        ParseXml("<?xml version=\"1.0\"?><r><id>5</id><data>// File version\n11\n\nrock.comp 1.5 -2\n</data></r>")
            .GetChild(0)
            .GetChild(1);
    EXPECT_EQ(data.GetName(), "data");
    EXPECT_EQ(data.GetText(0), "// File version\n11\n\nrock.comp 1.5 -2\n");
}

TEST(Xml, NodeKeepsItsDocumentAlive)
{
    XmlNode name;
    {
        const XmlNode root = ParseXml(kListReply);
        name = root.GetChild(1).GetChild(1).GetChild(0).GetChild(1);
    }
    // The root and every other handle are gone; the tree must still be there.
    EXPECT_EQ(name.GetName(), "name");
    EXPECT_EQ(name.GetText(0), "Tom & Jerry");
    XmlNode copy = name;
    // Dropping one handle must not free the tree while a copy still refers to it.
    name = XmlNode();
    EXPECT_EQ(copy.GetText(0), "Tom & Jerry");
}

TEST(Xml, TextWithoutDeclarationIsReportedAndParsedWhole)
{
    const std::string text = "<reply><id>9</id></reply>";
    CapturedStdout output;
    const XmlNode root = ParseXml(text);
    EXPECT_EQ(output.Text(), "XML has no <xml> declaration: <reply><id>9</id></reply>\n");
    EXPECT_EQ(root.GetChild(0).GetChild(0).GetText(0), "9");
}

TEST(Xml, BrokenTextGivesThePartialTree)
{
    // The input ends inside c, so neither c nor a is closed; what was read before the end must
    // stay reachable.
    const XmlNode root = ParseXml("<?xml version=\"1.0\"?><a><b>x</b><c>y");
    ASSERT_EQ(root.GetNumChildren(), 1);
    EXPECT_EQ(root.GetChild(0).GetChild(0).GetText(0), "x");
    EXPECT_EQ(root.GetChild(0).GetChild(1).GetName(), "c");

    CapturedStdout output;
    // With no element at all the root still exists, only childless; the strict parser hands back
    // an empty node for such text.
    const XmlNode nothing = ParseXml("not xml at all");
    EXPECT_FALSE(nothing.IsEmpty());
    EXPECT_EQ(nothing.GetNumChildren(), 0);
}

TEST(Xml, StrictParseReportsFaults)
{
    // Offsets count from the start of the whole text, headers included. In the fourth case the
    // declaration takes 21 bytes and "<a><b>x" 7, so the closing tag starts at 28 and its
    // mismatching name at 30.
    const struct { const char* text; const char* problem; } kCases[] = {
        {"", "No document element found at byte 0"},
        {"hello", "No document element found at byte 5"},
        {"HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><a><b>x</b>", "Start-end tags mismatch at byte 50"},
        {"<?xml version=\"1.0\"?><a><b>x</a>", "Start-end tags mismatch at byte 30"},
        {"<?xml version=\"1.0\"?><a x=>", "Error parsing element attribute at byte 26"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The root starts with an old tree, so finding it empty later shows that a failed parse
        // clears it.
        XmlNode root = ParseXml("<?xml version=\"1.0\"?><old/>");
        std::string problem;
        EXPECT_FALSE(ParseXmlStrict(c.text, root, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_TRUE(root.IsEmpty());
    }
    XmlNode root;
    std::string problem;
    EXPECT_TRUE(ParseXmlStrict(kListReply, root, problem));
    EXPECT_EQ(root.GetChild(1).GetChild(0).GetText(0), "2");
}

TEST(Xml, DeepNestingNeedsNoDeepStack)
{
    // 200000 elements and one text stay below the cap of 250000 nodes, so depth alone is tested.
    // Code that recursed once per level could overflow the stack here.
    const int depth = 200000;
    std::string text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "leaf";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    XmlNode node = ParseXml(text);
    for (int i = 0; i < depth; ++i)
        node = node.GetChild(0);
    EXPECT_EQ(node.GetText(0), "leaf");
    EXPECT_EQ(node.GetNumChildren(), 0);
}

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(Xml, DocumentsUpToTheNodeCapAreRead)
{
    // 250000 nodes each: the root and its empty elements; the root, its
    // elements and their texts.
    const struct { std::string text; int children; } kCases[] = {
        {"<?xml version=\"1.0\"?><r>" + Repeated("<a/>", 249999) + "</r>", 249999},
        {"<?xml version=\"1.0\"?>\n<r>\n" + Repeated("<a>x</a>\n", 124999) + "<a/></r>\n", 125000}};
    for (const auto& c : kCases) {
        XmlNode root;
        std::string problem;
        ASSERT_TRUE(ParseXmlStrict(c.text, root, problem)) << problem;
        ASSERT_EQ(root.GetChild(0).GetNumChildren(), c.children);
        CapturedStdout output;
        EXPECT_EQ(ParseXml(c.text).GetChild(0).GetNumChildren(), c.children);
        EXPECT_EQ(output.Text(), "");
    }
}

TEST(Xml, DocumentsPastTheNodeCapAreRefusedUnparsed)
{
    // Two million empty elements fit in an 8 MB reply; the others are each
    // one node past the cap, one with its elements hidden between quotes and
    // comment marks that the count must not be fooled by.
    const struct { const char* shape; std::string text; } kCases[] = {
        {"two million", "<?xml version=\"1.0\"?><r>" + Repeated("<a/>", 2000000) + "</r>"},
        {"elements", "<?xml version=\"1.0\"?><r>" + Repeated("<a/>", 250000) + "</r>"},
        {"texts", "<?xml version=\"1.0\"?><r>" + Repeated("<a>x</a>", 125000) + "</r>"},
        {"cdata", "<?xml version=\"1.0\"?><r>" + Repeated("<![CDATA[x]]>", 250000) + "</r>"},
        {"quoted", "<?xml version=\"1.0\"?><r q=\"><!--\">" + Repeated("<a/>", 249999) + "<b q=\"-->\"/></r>"},
        {"no declaration", "<r>" + Repeated("<a/>", 250000) + "</r>"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shape);
        XmlNode root = ParseXml("<?xml version=\"1.0\"?><old/>");
        std::string problem;
        EXPECT_FALSE(ParseXmlStrict(c.text, root, problem));
        EXPECT_EQ(problem, "More than 250000 nodes");
        EXPECT_TRUE(root.IsEmpty());

        CapturedStdout output;
        const XmlNode lenient = ParseXml(c.text);
        EXPECT_FALSE(lenient.IsEmpty());
        EXPECT_EQ(lenient.GetNumChildren(), 0);
        // Only the end of the output is compared, because text with no declaration may be reported
        // for that first.
        const std::string printed = output.Text();
        const std::string message = "XML has more than 250000 nodes.\n";
        ASSERT_GE(printed.size(), message.size());
        EXPECT_EQ(printed.substr(printed.size() - message.size()), message);
    }
}

TEST(Xml, PrintShowsTheTreeIndented)
{
    const XmlNode root = ParseXml("<?xml version=\"1.0\"?><a>hi<b/><c>x<d/></c></a><e/>");
    CapturedStdout output;
    PrintXml(root, 0);
    // The second argument is the starting depth, at four spaces a level, so c is printed after
    // eight spaces. The child count covers elements alone: a shows 2 although it also holds "hi".
    PrintXml(root.GetChild(0).GetChild(1), 2);
    EXPECT_EQ(output.Text(),
              "Node: name: <no name> text:<no text> num children: 2\n"
              "    Node: name: a text:hi num children: 2\n"
              "        Node: name: b text:<no text> num children: 0\n"
              "        Node: name: c text:x num children: 1\n"
              "            Node: name: d text:<no text> num children: 0\n"
              "    Node: name: e text:<no text> num children: 0\n"
              "        Node: name: c text:x num children: 1\n"
              "            Node: name: d text:<no text> num children: 0\n");
}

}
}
