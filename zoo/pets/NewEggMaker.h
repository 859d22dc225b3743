#pragma once
#include <string>
#include <vector>

namespace Tovu {

class Pet;

// New pets enter a running zoo as eggs: a pet that lays an egg passes
// itself as the parent, the game's progression passes none when the zoo has
// too few pets. The egg is an "add-pet" worker's pet with two stages, the
// egg and the grown body, added to the current level factory (so the zoo
// saves it) and run at once: a free id from "lower-pet" to "upper-pet",
// fresh statistics, size 1, stage 0, no placement of its own.
//
// A herbivore's child has its parent's egg and body parts in new skins (1
// or 2, drawn anew for each part); a dinosaur's child grows into the same
// dinosaur and shares nothing else; a parentless egg is a herbivore of a
// random species with skins 1 to 5. The child shares its parent's task
// list. Random numbers come from the Mersenne Twister (MtRandomInt31).
//
// Answers the egg's id; 0, after a report, when no egg can be made: a
// parent without egg or body meshes, every pet id taken, or no level to
// add it to.
int MakeNewEgg(Pet* parent);

// The mesh name of the egg stage: the parent's egg mesh, or one of
// "kn-egg1" to "kn-egg3". Empty for a parent whose egg stage has no mesh.
std::vector<std::string> MakeEggMeshList(Pet* parent);
// The mesh names of the grown stage. Empty for a parent whose grown stage
// (stage 1) has no mesh.
std::vector<std::string> MakeGrownMeshList(Pet* parent, bool isCarnivore);

}
