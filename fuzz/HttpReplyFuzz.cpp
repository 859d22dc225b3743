// Feeds arbitrary bytes to the checks made on a received HTTP reply (status
// line, headers, length, XML body) and to both XML parsers, then walks every
// tree that comes out, reading each node the way the reply handlers do.
#include "foundation/net/HttpReply.h"
#include "foundation/net/Xml.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads every node once, with a stack of its own; also asks for children
// and texts past the end, which must give empty answers.
size_t Walk(const Tovu::XmlNode& root)
{
    size_t total = 0;
    std::vector<Tovu::XmlNode> pending{root};
    while (!pending.empty()) {
        const Tovu::XmlNode node = pending.back();
        pending.pop_back();
        total += node.GetName().size() + node.GetText(0).size();
        for (int i = 0; i < node.GetNumTexts(); ++i)
            total += node.GetText(i).size();
        if (!node.GetChild(node.GetNumChildren()).IsEmpty() || !node.GetText(node.GetNumTexts()).empty())
            __builtin_trap();
        for (int i = 0; i < node.GetNumChildren(); ++i)
            pending.push_back(node.GetChild(i));
    }
    return total;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);

    Tovu::HttpReplyParts parts;
    std::string problem;
    if (Tovu::ParseHttpReply(reply, parts, problem) && parts.bodyOffset > reply.size())
        __builtin_trap();

    for (bool parseXml : {false, true}) {
        Tovu::XmlNode xml;
        const bool isWhole = Tovu::CheckHttpReply(reply, parseXml, xml, problem);
        if (isWhole && parseXml && xml.IsEmpty())
            __builtin_trap();
        Walk(xml);
    }

    // The lenient parser prints what it was given when it finds no
    // declaration; the fuzzer runs with standard output closed.
    Walk(Tovu::ParseXml(reply));
    Tovu::XmlNode strict;
    if (Tovu::ParseXmlStrict(reply, strict, problem))
        Walk(strict);
    Tovu::PrintXml(strict, 0);
    return 0;
}
