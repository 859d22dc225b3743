#include "world/objects/Portal.h"
#include "zoo/registration/ZooGameTypes.h"
#include "gameflow/tasks/PetTaskMaking.h"

namespace Tovu {

namespace {

// The engine's, the zoo's and the tasks' game-object types the game's
// levels use, registered once before the first level loads.
const bool s_typesRegistered =
    (RegisterPortal(), RegisterPortalDestination(), RegisterZooGameTypes(), RegisterTaskTypes(), true);

}

}
