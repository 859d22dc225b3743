/*
 * Starts a new game's player list by emptying the engine's GameState and refilling it through one
 * replaceable maker function. The maker must be installed before the set-up call, since records
 * already made are not converted.
 */
#include "gui/players/SetUpNewGamePlayers.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"

namespace Tovu {

namespace {

// Constant-initialised, so that a maker installed by another layer's static
// initialiser is never overwritten by this one.
NewPlayerMaker s_maker = nullptr;

PlayerInfo* MakePlayer(int playerNumber, const std::string& name)
{
    if (s_maker)
        return s_maker(playerNumber, name, false, false);
    return new PlayerInfo(playerNumber, name, false, false);
}

}

void SetNewPlayerMaker(NewPlayerMaker maker)
{
    s_maker = maker;
}

NewPlayerMaker GetNewPlayerMaker()
{
    return s_maker;
}

void SetUpNewGamePlayers(int numPlayers)
{
    GameState* state = Singleton<SingleEngine>::Instance()->GetGameState();
    // Clearing first keeps a repeated call from adding to the old records.
    state->ClearPlayers();
    state->AddPlayer(MakePlayer(0, "name1"));
    if (numPlayers == 2)
        state->AddPlayer(MakePlayer(1, "name2"));
    state->SetCurrentPlayer(0);
}

}
