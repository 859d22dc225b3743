#include "zoo/lookup/ZooLookup.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "world/cameras/Camera.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "zoo/progress/PetPlayerInfo.h"

#include <cstdio>

namespace Tovu {

namespace {

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

PetCountSource s_petCountSource = nullptr;

bool IsCurrentState(const char* name)
{
    const SharedPtr<EngineState> current = Engine()->GetCurrentState();
    return current && current.GetPtr() == Engine()->GetEngineState(name).GetPtr();
}

}

GameObject* GetPlayerObject(int index)
{
    return Engine()->GetGameObject(index + 1).GetPtr();
}

PlayerInfo* GetPlayerInfo(int index)
{
    GameState* state = Engine()->GetGameState();
    if (!state || index < 0 || index >= state->GetNumPlayers())
        return nullptr;
    return state->GetPlayer(index);
}

bool SaveGame()
{
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    return info && info->SaveGame();
}

Camera* GetPlayerCamera(int index)
{
    // The demo plays the zoo as the zoo-play state does, with its own
    // screens; any other screen (the shop, the menus) shows the zoo's.
    SharedPtr<EngineState> state = Engine()->GetEngineState(kZooPlayStateName);
    if (IsCurrentState(kZooPlayStateName) || IsCurrentState(kDemoStateName))
        state = Engine()->GetCurrentState();
    const EsSplitScreen* screens = dynamic_cast<EsSplitScreen*>(state.GetPtr());
    if (!screens || index < 0 || index >= screens->GetNumPlayerScreens())
        return nullptr;
    const SharedPtr<PlayerScreen> screen = screens->GetPlayerScreen(index);
    return screen ? screen->GetCamera().GetPtr() : nullptr;
}

bool IsDemoMode()
{
    return IsCurrentState(kDemoStateName);
}

bool IsShopMode()
{
    return IsCurrentState(kShopStateName);
}

void SetProgressionPetCountSource(PetCountSource source)
{
    s_petCountSource = source;
}

int GetProgressionPetCount()
{
    return s_petCountSource ? s_petCountSource() : 0;
}

void IncPlayerStat(int index)
{
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->IncStat(index);
}

void BuildBoxMaps()
{
    // STAND-IN until the blocks and their box map are built, which replace
    // this body: no room has a box map yet, so there is nothing to build.
}

}
