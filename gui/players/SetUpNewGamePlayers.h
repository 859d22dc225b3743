#pragma once
#include <string>

namespace Tovu {

class PlayerInfo;

// Makes the record of one player of a new game. The game installs its own
// maker, whose records carry the game's progress; without one the records
// are plain PlayerInfo objects.
using NewPlayerMaker = PlayerInfo* (*)(int playerNumber, const std::string& name, bool firstFlag,
                                       bool secondFlag);
void SetNewPlayerMaker(NewPlayerMaker maker);
NewPlayerMaker GetNewPlayerMaker();

// Replaces the players of the engine's GameState by fresh records: player 0
// "name1", and for two players also player 1 "name2" (any other number gives
// one player), both flags false; player 0 becomes current. The names are
// placeholders that the name screens replace.
void SetUpNewGamePlayers(int numPlayers);

}
