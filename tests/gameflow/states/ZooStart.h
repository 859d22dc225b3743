#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "engine/core/SingleEngine.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/lookup/ZooLookup.h"
#include "gameflow/states/EsPetStartGame.h"

#include <functional>
#include <string>

namespace Tovu {

// The start screen registered as "pet-start": the one the engine has, or a
// new one, loaded from the data the test has opened ("petstarttimer.txt").
// Null when a new one does not load.
inline EsPetStartGame* UseStartScreen()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (auto* start = dynamic_cast<EsPetStartGame*>(engine->GetEngineState(EsPetStartGame::kStateName).GetPtr()))
        return start;
    auto* start = new EsPetStartGame;
    engine->RegisterEngineState(EsPetStartGame::kStateName, start);
    return start->Load() ? start : nullptr;
}

// Plays the game as the player's choice starts it: the players of the
// engine's game state as they are, the start screen made current, and
// frames run until the start screen has loaded the zoo and faded out into
// the running zoo ("pet-main"), at most maxFrames of them. Each frame
// advances the engine's time (advanceTime), draws and updates; the frame in
// which the zoo takes over ends with its drawing, so the zoo has been drawn
// once and not yet updated, as a zoo made current at once would be before
// its first frame. True once the zoo is current. Prints what the frames
// print: callers that keep it off their output capture it.
inline bool EnterZooThroughStartScreen(const std::function<void()>& advanceTime, int maxFrames = 400)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (!UseStartScreen())
        return false;
    engine->ChangeState(EsPetStartGame::kStateName, 1);
    const SharedPtr<EngineState> zoo = engine->GetEngineState(kZooPlayStateName);
    auto isInZoo = [&] { return zoo && engine->GetCurrentState().GetPtr() == zoo.GetPtr(); };
    for (int i = 0; i < maxFrames && !isInZoo(); ++i) {
        advanceTime();
        engine->Draw();
        if (!isInZoo())
            engine->Update();
    }
    return isInZoo();
}

// A new game of one player, player 0 with the name given ("name1" unless
// given another), played through the start screen as above: the player's
// saved zoo when there is one, otherwise "level0.tovu2".
inline bool StartNewZoo(const std::function<void()>& advanceTime, const std::string& name = "name1")
{
    SetUpNewGamePlayers(1);
    GameState* state = Singleton<SingleEngine>::Instance()->GetGameState();
    if (state->GetNumPlayers() > 0)
        state->GetPlayer(0)->SetName(name);
    return EnterZooThroughStartScreen(advanceTime);
}

// The engine's time moved on by the step, for a test without a window
// (at most the engine's largest time step counts).
inline void AdvanceEngineTime(double seconds)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetTime(engine->GetElapsedTime() + seconds);
}

}
