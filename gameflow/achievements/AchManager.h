#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

// (species key, count) pairs: 0 rabbit, 1 cat, 2 squirrel, 3 dino.
using SpeciesCounts = std::vector<std::pair<int, int>>;

// Player 0's achievements as the achievements screen shows them: (label,
// value) pairs built from the zoo's pets and player 0's statistics
// counters, ending with the zookeeper rating. Also counts the pets by
// species for the statistics sent to the zoo server.
//
// Counted are the pets in the engine's registry that are neither hidden (2)
// nor being eaten (9). Main thread only.
class AchManager {
public:
    // Empties the list and fills it anew; the number of entries. The heart
    // score comes first and the rating last, whatever the zoo holds; a
    // rating drawn at random is drawn again at each build.
    int BuildList();
    int GetNumEntries() const { return static_cast<int>(m_entries.size()); }
    // Copies of entry i's strings; empty for an index outside the list.
    std::string GetLabel(int i) const;
    std::string GetValue(int i) const;

    // Exactly the four pairs in key order. Eggs are left out, and so is a
    // species of any other name.
    void GetSpeciesCounts(SpeciesCounts& list) const;

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}
