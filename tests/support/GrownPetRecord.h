#pragma once
#include <string>

namespace Tovu {

// A grown pet's "add-pet" record in room 0 of a saved zoo, as the game saves
// one: a herbivore of the rabbit's parts, or the dinosaur.
inline std::string GrownPetRecord(int id, bool isDinosaur, float x, float z)
{
    std::string text = "add-pet\n// Room ID\n0\n// num stages\n2\n// num meshes this stage\n1\n// meshes follow\n";
    text += isDinosaur ? "kn-egg3\n// num meshes this stage\n1\n// meshes follow\ndinosaur\n"
                       : "kn-egg1\n// num meshes this stage\n6\n// meshes follow\nrabbit-arms-1\nrabbit-body-1\n"
                         "rabbit-ears-1\nrabbit-head-1\nrabbit-legs-1\nrabbit-tail-1\n";
    text += "// current stage\n1\n// carnivore\n" + std::string(isDinosaur ? "1" : "0") +
            "\n// size\n1.000000\n// Pet stats\n0\n0\n0\n0\n0\n0\n0\n" + std::to_string(id) +
            "\n1\n// Translation x, y, z\n" + std::to_string(x) + "\n0\n" + std::to_string(z) +
            "\n// Rotation x, y, z\n0\n0\n0\n0\n// Tasklist: size, filenames\n0\n0\n0\n";
    return text;
}

}
