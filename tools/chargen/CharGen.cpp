// Writes the demo characters: an MD2 mesh per figure, built from boxes and
// ellipsoids and posed frame by frame, and the character list
// "charlist.txt" that names the meshes and their skins (the skins are
// painted by tools/texgen in the layout of SkinAtlas.h).
//
// Usage: tovu-chargen OUTPUT_FOLDER
#include "tools/chargen/CharList.h"
#include "tools/chargen/Figures.h"

#include "tools/common/Md2Writer.h"
#include "tools/common/ToolFile.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tovu::CharGen;

constexpr const char* kTool = "tovu-chargen";

// One character with a mesh of its own: its id (the mesh is "<id>.md2"),
// its skin and how its figure is made.
struct CharacterRecipe {
    const char* id;
    const char* skin;
    std::function<Figure()> make;
};

// legLength, legHalf, legSpread, torsoHeight, torsoHalfDepth,
// torsoHalfWidth, armLength, armHalf, headRadius, then the round body, hat,
// apron, ears and moustache flags. About 1.8 game units tall.
const HumanShape kKeeper = {27, 2.8f, 3.6f, 20, 4.5f, 7.5f, 20, 2.2f, 6.5f, false, true, false, false, false};
const HumanShape kShopKeeper = {25, 3.0f, 4.0f, 22, 6.0f, 8.5f, 21, 2.4f, 7.0f, false, false, true, false, true};
// The title mascot: short legs, a round body and a big round head.
const HumanShape kMascot = {8, 3.0f, 4.0f, 16, 9.0f, 10.0f, 10, 2.5f, 9.0f, true, false, false, true, false};

const CharacterRecipe kCharacters[] = {
    {"keeper", "keeper.bmp", [] { return MakeHuman(kKeeper, HumanMoves::Keeper); }},
    {"tovu", "tovu.bmp", [] { return MakeHuman(kMascot, HumanMoves::Keeper); }},
    {"velka", "velka.bmp", [] { return MakeHuman(kShopKeeper, HumanMoves::ShopKeeper); }},
    {"organ", "organ.bmp", MakeOrgan},
    {"kn-egg1", "kn-egg1.bmp", [] { return MakeEgg(6, 8); }},
    {"kn-egg2", "kn-egg2.bmp", [] { return MakeEgg(7, 8.5f); }},
    {"kn-egg3", "kn-egg3.bmp", [] { return MakeEgg(5.5f, 9); }},
    // Larger than every pet's egg and dressed unlike them.
    {"dino-egg", "dino-egg.bmp", [] { return MakeEgg(7.5f, 10.5f); }},
    {"dinosaur", "dinosaur.bmp", MakeDinosaur},
};

// Pet parts are dressed at run time in the pet's own "kn-petN.bmp"; the
// list gives them the first.
constexpr const char* kPetSkin = "kn-pet1.bmp";

std::vector<std::string> AnimationNames(const Figure& figure)
{
    std::vector<std::string> names;
    for (const AnimRecipe& anim : figure.animations)
        names.push_back(anim.name);
    return names;
}

bool WriteFigure(const std::string& folder, const std::string& id, const std::string& skin, const Figure& figure,
                 std::vector<CharListMesh>& meshes, std::vector<CharListCharacter>& characters)
{
    const std::string mesh = id + ".md2";
    if (!Tovu::WriteMd2(kTool, folder + mesh, MakeMd2(figure.body, figure.animations)))
        return false;
    meshes.push_back(CharListMesh{mesh, AnimationNames(figure)});
    characters.push_back(CharListCharacter{id, mesh, {skin}});
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: tovu-chargen OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (!Tovu::ClearToolFolder(kTool, folder, {".md2", ".txt"}))
        return 1;

    std::vector<CharListMesh> meshes;
    std::vector<CharListCharacter> characters;
    for (const CharacterRecipe& recipe : kCharacters)
        if (!WriteFigure(folder, recipe.id, recipe.skin, recipe.make(), meshes, characters))
            return 1;
    for (const char* species : kPetSpecies) {
        for (const char* part : kPetParts) {
            Figure figure;
            const std::string id = std::string(species) + "-" + part;
            if (!MakePetPart(species, part, figure)) {
                std::printf("%s: no recipe for %s\n", kTool, id.c_str());
                return 1;
            }
            if (!WriteFigure(folder, id, kPetSkin, figure, meshes, characters))
                return 1;
        }
    }
    const std::string text = CharListText(meshes, characters);
    return Tovu::WriteToolFile(kTool, folder + "charlist.txt", std::vector<uint8_t>(text.begin(), text.end())) ? 0 : 1;
}
