#include "foundation/core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace Tovu {
namespace {

// Exits 0 when a generator nothing has drawn from yet yields the sequence
// of seed 5489.
void DrawUnseeded()
{
    std::mt19937 reference;  // default seed 5489
    for (int i = 0; i < 10000; ++i) {
        if (MtRandomInt32() != reference())
            std::exit(1);
    }
    std::exit(0);
}

TEST(Random, UnseededGivesTheSequenceOfSeed5489)
{
    // A fresh process, so that no other test has drawn first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawUnseeded(), ::testing::ExitedWithCode(0), "");
}

TEST(Random, SeedRestartsTheReferenceSequence)
{
    const uint32_t kSeeds[] = {5489u, 0u, 1u, 42u, 0xffffffffu};
    for (uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        MtSeed(seed);
        std::mt19937 reference(seed);
        // Beyond two refills of the 624-word state.
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(MtRandomInt32(), reference()) << "output " << i;
    }
    MtSeed(5489u);
    EXPECT_EQ(MtRandomInt32(), 3499211612u);
    for (int i = 1; i < 9999; ++i)
        MtRandomInt32();
    EXPECT_EQ(MtRandomInt32(), 4123659995u);  // the 10000th output
}

TEST(Random, SeedByArrayGivesTheReferenceSequence)
{
    // The published test vector of the reference code.
    const uint32_t kKeys[] = {0x123u, 0x234u, 0x345u, 0x456u};
    MtSeedByArray(kKeys, 4);
    const uint32_t kExpected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t expected : kExpected)
        EXPECT_EQ(MtRandomInt32(), expected);
}

TEST(Random, DerivedOutputsComeFromTheSameWords)
{
    MtSeed(99u);
    std::mt19937 reference(99u);
    for (int i = 0; i < 200; ++i) {
        uint32_t word = reference();
        switch (i % 4) {
        case 0:
            ASSERT_EQ(MtRandomInt31(), static_cast<int32_t>(word >> 1));
            break;
        case 1:
            ASSERT_EQ(MtRandomReal(), word / 4294967296.0);
            break;
        case 2:
            ASSERT_EQ(MtRandomRealClosed(), word / 4294967295.0);
            break;
        default:
            ASSERT_EQ(MtRandomRealOpen(), (word + 0.5) / 4294967296.0);
            break;
        }
    }
    uint32_t a = reference() >> 5;
    uint32_t b = reference() >> 6;
    EXPECT_EQ(MtRandomRes53(), (a * 67108864.0 + b) / 9007199254740992.0);
}

TEST(Random, RealStaysInItsRange)
{
    MtSeed(7u);
    for (int i = 0; i < 20000; ++i) {
        double half = MtRandomReal();
        ASSERT_GE(half, 0.0);
        ASSERT_LT(half, 1.0);
        double open = MtRandomRealOpen();
        ASSERT_GT(open, 0.0);
        ASSERT_LT(open, 1.0);
        double closed = MtRandomRealClosed();
        ASSERT_GE(closed, 0.0);
        ASSERT_LE(closed, 1.0);
    }
}

}
}
