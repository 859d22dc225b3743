#include "world/objects/Portal.h"
#include "zoo/registration/ZooGameTypes.h"

namespace Tovu {

namespace {

// The engine's and the zoo's game-object types the game's levels use,
// registered once before the first level loads.
const bool s_typesRegistered = (RegisterPortal(), RegisterPortalDestination(), RegisterZooGameTypes(), true);

}

}
