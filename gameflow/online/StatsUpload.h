#pragma once
#include "gameflow/achievements/AchManager.h"

#include <string>

namespace Tovu {

class PetPlayerInfo;

// The statistics value the server receives, without spaces: "i:v," for each
// counter of the player that is not 0, "k+100:count," for each species
// pair, then "200:" and the heart score; for a player with counter 3 at 5,
// 120 hearts and no pets "3:5,100:0,101:0,102:0,103:0,200:120".
std::string BuildStatsList(const PetPlayerInfo& player, const SpeciesCounts& species);

}
