#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

class PetPlayerInfo;

// (species key, count) pairs: 0 rabbit, 1 cat, 2 squirrel, 3 dino.
using SpeciesCounts = std::vector<std::pair<int, int>>;

// The zoo's pets by species, always the four pairs in key order. Counted
// are the pets in the engine's registry that are neither hidden (2) nor
// dying (9) and have hatched; a species of another name is not counted.
SpeciesCounts CountPetsBySpecies();

// The statistics value the server receives, without spaces: "i:v," for each
// counter of the player that is not 0, "k+100:count," for each species
// pair, then "200:" and the heart score; for a player with counter 3 at 5,
// 120 hearts and no pets "3:5,100:0,101:0,102:0,103:0,200:120".
std::string BuildStatsList(const PetPlayerInfo& player, const SpeciesCounts& species);

}
