/*
 * Checks that setting up new players replaces the whole player list of the game state, and that
 * the records come from a maker function that can be swapped. Both tests start a fresh engine, run
 * the set-up and read the result back from the engine's game state. The second puts in a maker
 * that logs each name to a shared list first.
 */
#include "gui/players/SetUpNewGamePlayers.h"
#include "engine/core/GameState.h"
#include "engine/core/PlayerInfo.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

std::vector<std::string> PlayerNamesOf(const GameState* state)
{
    std::vector<std::string> names;
    for (int i = 0; i < state->GetNumPlayers(); ++i)
        names.push_back(state->GetPlayer(i)->GetName());
    return names;
}

TEST(SetUpNewGamePlayers, OneOrTwoFreshPlayers)
{
    const struct {
        // Counts other than 1 and 2 give one player: 3 and 0 both end with just "name1".
        int numPlayers;
        std::vector<std::string> names;
    } kCases[] = {{1, {"name1"}}, {2, {"name1", "name2"}}, {3, {"name1"}}, {0, {"name1"}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.numPlayers);
        FreshEngine engine;
        GameState* state = engine->GetGameState();
        // A leftover record with number 5, both flags set and current player 1 shows up in the
        // checks if the set-up keeps any of it.
        state->AddPlayer(new PlayerInfo(5, "old", true, true));
        state->SetCurrentPlayer(1);
        SetUpNewGamePlayers(c.numPlayers);
        EXPECT_EQ(c.names, PlayerNamesOf(state));
        EXPECT_EQ(0, state->GetCurrentPlayer());
        for (int i = 0; i < state->GetNumPlayers(); ++i) {
            EXPECT_EQ(i, state->GetPlayer(i)->GetPlayerNumber());
            EXPECT_FALSE(state->GetPlayer(i)->GetFirstFlag());
            EXPECT_FALSE(state->GetPlayer(i)->GetSecondFlag());
        }
    }
}

std::vector<std::string> s_made;

PlayerInfo* CountingMaker(int playerNumber, const std::string& name, bool firstFlag, bool secondFlag)
{
    s_made.push_back(name);
    return new PlayerInfo(playerNumber, name, firstFlag, secondFlag);
}

TEST(SetUpNewGamePlayers, RecordsComeFromTheInstalledMaker)
{
    FreshEngine engine;
    const NewPlayerMaker old = GetNewPlayerMaker();
    s_made.clear();
    SetNewPlayerMaker(&CountingMaker);
    SetUpNewGamePlayers(2);
    // The maker is set through free functions, not on this engine, so the old one is put back by
    // hand.
    SetNewPlayerMaker(old);
    EXPECT_EQ((std::vector<std::string>{"name1", "name2"}), s_made);
    EXPECT_EQ(2, engine->GetGameState()->GetNumPlayers());
}

}
}
