#include "gameflow/tasks/PetTaskMaking.h"
#include "gameflow/tasks/Task.h"
#include "zoo/registration/PetGameTypes.h"

namespace Tovu {

namespace {

GameObject* MakeTaskObject()
{
    return new Task;
}

GameFlowTypeCreators FlowTypeCreators()
{
    GameFlowTypeCreators creators;
    creators.task = &MakeTaskObject;
    return creators;
}

// The zoo's level workers, game-object types and GUI element type, which
// the game's levels use, registered once before the first level loads; the
// zoo-play state registers them again when it loads. The game-flow types
// join through their creators as their classes come; the tasks also plug
// their pet task maker and setter into the zoo.
const bool s_typesRegistered =
    (SetGameFlowTypeCreators(FlowTypeCreators()), RegisterPetGameTypes(), RegisterTaskTypes(), true);

}

}
