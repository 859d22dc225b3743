#pragma once
#include "engine/core/PlayerInfo.h"

#include <array>
#include <string>

namespace Tovu {

// STAND-IN for the zoo player's progress record, until the player-progress
// work replaces this class: it keeps only the statistics counters that the
// pets count into, and saves nothing.
//
// Counters: 0 pets eaten, 1 eggs hatched, 2 fruit eaten, 3 fences moved,
// 4 gates moved, 5 rocks moved; 100 in all.
class PetPlayerInfo : public PlayerInfo {
public:
    static constexpr int kNumStats = 100;
    static constexpr int kStatPetsEaten = 0;
    static constexpr int kStatEggsHatched = 1;

    PetPlayerInfo(int playerNumber, const std::string& name);

    // Indices outside the counters are ignored; a counter never wraps.
    void IncStat(int index);
    // 0 for an index outside the counters.
    int GetStat(int index) const;
    // Nothing is saved yet: false.
    bool SaveGame();

private:
    std::array<int, kNumStats> m_stats{};
};

// Counter index of player 0's record raised by one; nothing when player 0
// has no zoo record.
void IncPlayerStat(int index);

}
