#include "world/objects/Portal.h"

namespace Tovu {

namespace {

// The engine's game-object types the game's levels use, registered once
// before the first level loads.
const bool s_typesRegistered = (RegisterPortal(), RegisterPortalDestination(), true);

}

}
