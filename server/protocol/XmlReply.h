#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

// The XML documents the server answers with. The game reads its answers by
// position among elements, so each shape is fixed: the id and download
// replies hold one top-level element whose child 1 is the answer, the list
// reply two, the second holding the zoos as its child 1.
//
//   <reply><status>ok</status><id>123</id></reply>
//   <reply><status>ok</status><data>level text</data></reply>
//   <status>ok</status>
//   <reply><count>2</count><zoos><zoo><id>5</id><name>Ann</name></zoo>...</zoos></reply>
//   <reply><status>ok</status></reply>
//   <reply><status>error</status><error>why</error></reply>

// text with the characters that cannot stand in XML character data as they
// are written as references: & < > " ' and the carriage return, which a
// parser would otherwise fold into the line feed after it.
std::string EscapeXml(const std::string& text);

std::string OkReply();
std::string IdReply(int id);
std::string DataReply(const std::string& levelText);
// Zoo ids with the names shown on their buttons, in the order listed.
std::string ListReply(const std::vector<std::pair<int, std::string>>& zoos);
std::string ErrorReply(const std::string& message);

}
