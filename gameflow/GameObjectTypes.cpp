#include "zoo/registration/PetGameTypes.h"

namespace Tovu {

namespace {

// The zoo's level workers, game-object types and GUI element type, which
// the game's levels use, registered once before the first level loads; the
// zoo-play state registers them again when it loads. The game-flow types
// join through their creators as their classes come.
const bool s_typesRegistered = (SetGameFlowTypeCreators(GameFlowTypeCreators()), RegisterPetGameTypes());

}

}
