#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

// Starts a new game in "level0.tovu2" as the start screen does, without
// changing state: player 0 is a new record ("name1"), the level is loaded
// whole, the box maps are built and the game is started (every state hears
// of the new game). False when the level did not load.
inline bool StartNewZoo()
{
    SetUpNewGamePlayers(1);
    PetTakeable::ClearActivatedTypes();
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    for (int call = 0; result == 2 && call < 100000; ++call)
        result = server->Load("level0.tovu2", false, 0, false);
    if (result != 1)
        return false;
    BuildBoxMaps();
    Singleton<SingleEngine>::Instance()->StartGame(false);
    return true;
}

}
