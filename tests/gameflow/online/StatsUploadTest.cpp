/*
 * Checks the text list of a player's statistics and the species counts that go into it. Counters
 * keep their own number as key, species n is listed under 100 + n, and hearts under 200.
 */
#include "gameflow/online/StatsUpload.h"

#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/achievements/AchManager.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {

TEST(StatsUpload, ListsCountersThatAreNotZeroThenSpeciesThenHearts)
{
    PetPlayerInfo player(0, "kiwi", false, false);
    EXPECT_EQ(BuildStatsList(player, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}), "100:0,101:0,102:0,103:0,200:0");
    player.IncStat(0);
    player.IncStat(0);
    player.IncStat(99);
    player.AddToHeartScore(7);
    EXPECT_EQ(BuildStatsList(player, {{0, 3}, {1, 0}, {2, 1}, {3, 2}}),
              "0:2,99:1,100:3,101:0,102:1,103:2,200:7");
}

TEST(StatsUpload, AZooWithoutPetsCountsFourSpeciesAtNone)
{
    FreshEngine engine;
    const SpeciesCounts expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // The stale entry for species 7 must vanish, so the map is replaced, not added to.
    SpeciesCounts counts = {{7, 7}};
    AchManager().GetSpeciesCounts(counts);
    EXPECT_EQ(counts, expected);
}

}
