#include "zoo/registration/PetGameTypes.h"
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/artefacts/ArtefactOrgan.h"
#include "gameflow/artefacts/GuiOrganKey.h"
#include "gameflow/shop/ShopDoorway.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "gameflow/tasks/Task.h"

namespace Tovu {

namespace {

GameObject* MakeTaskObject()
{
    return new Task;
}

GameObject* MakeOrgan()
{
    return new ArtefactOrgan;
}

GameObject* MakeCamera()
{
    return new ArtefactCamera;
}

GuiElement* MakeOrganKey()
{
    return new GuiOrganKey;
}

GameFlowTypeCreators FlowTypeCreators()
{
    GameFlowTypeCreators creators;
    creators.task = &MakeTaskObject;
    creators.organ = &MakeOrgan;
    creators.camera = &MakeCamera;
    creators.shopDoor = &MakeShopDoorway;
    creators.organKey = &MakeOrganKey;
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
