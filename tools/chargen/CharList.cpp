/*
 * Builds the text of the character list line by line: the version, then the meshes, then the
 * characters, each list headed by its count. CharListText writes names as they are given and
 * doesn't check that a character's mesh is among the meshes.
 */
#include "tools/chargen/CharList.h"

#include <algorithm>

namespace Tovu {
namespace CharGen {

namespace {

// Animations that loop until the game starts another; the rest play once
// and return to "stand".
const char* const kRepeating[] = {"stand", "walk", "run"};

void Line(std::string& text, const std::string& line)
{
    text += line;
    text += '\n';
}

}

std::string CharListText(const std::vector<CharListMesh>& meshes, const std::vector<CharListCharacter>& characters)
{
    std::string text;
    Line(text, "// File version");
    Line(text, "11");
    Line(text, "");
    Line(text, "// Number of MD2 meshes");
    Line(text, std::to_string(meshes.size()));
    for (const CharListMesh& mesh : meshes) {
        // Collected before it is written, because the count precedes the names. They come in the
        // order of kRepeating, not the mesh's own: a mesh with "stand" and "play" gives a count of
        // 1 and then "stand".
        std::vector<std::string> repeating;
        for (const char* name : kRepeating)
            if (std::find(mesh.animations.begin(), mesh.animations.end(), name) != mesh.animations.end())
                repeating.push_back(name);
        Line(text, "");
        Line(text, "// Mesh file");
        Line(text, mesh.file);
        Line(text, "// Extra info: 1, repeating and frozen animations follow");
        Line(text, "1");
        Line(text, "// Repeating animations");
        Line(text, std::to_string(repeating.size()));
        for (const std::string& name : repeating)
            Line(text, name);
        Line(text, "// Frozen animations");
        Line(text, "0");
    }
    Line(text, "");
    Line(text, "// Number of characters");
    Line(text, std::to_string(characters.size()));
    for (const CharListCharacter& character : characters) {
        Line(text, "");
        Line(text, "// Character id, type, mesh file");
        Line(text, character.id);
        Line(text, "md2");
        Line(text, character.mesh);
        Line(text, "// Number of skins; per skin the texture and its alpha flag");
        Line(text, std::to_string(character.skins.size()));
        // Two lines per skin; the 0 says that the texture has no alpha.
        for (const std::string& skin : character.skins) {
            Line(text, skin);
            Line(text, "0");
        }
    }
    return text;
}

}
}
