#include "world/levels/LevelRandom.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(LevelRandom, SameSeedRepeatsTheSequence)
{
    SeedLevelRandom(1234);
    float first[5];
    for (float& value : first)
        value = LevelRandom();
    SeedLevelRandom(1234);
    for (float value : first) {
        const float again = LevelRandom();
        EXPECT_EQ(value, again);
        EXPECT_GE(again, 0.0f);
        EXPECT_LT(again, 1.0f);
    }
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
