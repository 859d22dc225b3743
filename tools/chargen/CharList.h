#pragma once
#include <string>
#include <vector>

namespace Tovu {
namespace CharGen {

// A mesh of the character list and the names of its animations in order.
struct CharListMesh {
    std::string file;
    std::vector<std::string> animations;
};

// A character: its id, its mesh file and its skins (BMPs without alpha).
struct CharListCharacter {
    std::string id;
    std::string mesh;
    std::vector<std::string> skins;
};

// The text of the game's character list, version 11 (the skins' texture
// references carry an alpha flag from version 3 on): the meshes, each with
// its extra-info flag set and "stand", "walk" and "run" repeating where the
// mesh has them, nothing frozen; then the characters, all of type "md2".
std::string CharListText(const std::vector<CharListMesh>& meshes, const std::vector<CharListCharacter>& characters);

}
}
