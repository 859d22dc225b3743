#include "world/levels/LevelRandom.h"
#include "foundation/core/Random.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(LevelRandom, SameSeedRepeatsTheSequence)
{
    // MT19937 seeded with 1234 gives 822569775, 2137449171, 2671936806,
    // 3512589365, ...; each over 2^32, narrowed to float.
    // Seeded either way, the level's numbers are the process generator's.
    const float kFromSeed1234[] = {0.191519454f, 0.497663677f, 0.622108757f, 0.81783843f};
    for (bool isLevelSeed : {true, false}) {
        SCOPED_TRACE(isLevelSeed);
        if (isLevelSeed)
            SeedLevelRandom(1234);
        else
            MtSeed(1234);
        for (float expected : kFromSeed1234)
            EXPECT_EQ(expected, LevelRandom());
    }
}

TEST(LevelRandom, DrawsFromTheProcessGenerator)
{
    // Seeding for a level seeds the generator everything else draws from,
    // and a level's draws move it on.
    SeedLevelRandom(1234);
    EXPECT_EQ(822569775u, MtRandomInt32());
    EXPECT_EQ(0.497663677f, LevelRandom());
    EXPECT_EQ(2671936806u, MtRandomInt32());
}

TEST(LevelRandom, NarrowingStaysBelowOne)
{
    const struct { double in; float out; } kCases[] = {
        {0.0, 0.0f}, {0.5, 0.5f}, {0.99999999, 0.99999994f}, {0.9999999999, 0.99999994f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, NarrowUnitReal(c.in));
    }
}

}
}
