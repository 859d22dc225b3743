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
    // Seed 5489 gives the words 3499211612, 581869302, 3890346734,
    // 3586334585, 545404204, 4161255391, 3922919429: each output below
    // takes the next one, the 53-bit one two.
    MtSeed(5489u);
    EXPECT_EQ(MtRandomInt31(), 1749605806);                  // 3499211612 >> 1
    EXPECT_DOUBLE_EQ(MtRandomReal(), 0.13547700410708785);   // 581869302 / 2^32
    EXPECT_DOUBLE_EQ(MtRandomRealClosed(), 0.9057919343248456);  // 3890346734 / (2^32 - 1)
    EXPECT_DOUBLE_EQ(MtRandomRealOpen(), 0.8350085899000987);    // 3586334585.5 / 2^32
    // (17043881 x 2^26 + 65019615) / 2^53, from 545404204 >> 5 and 4161255391 >> 6.
    EXPECT_DOUBLE_EQ(MtRandomRes53(), 0.12698681629350606);
    EXPECT_EQ(MtRandomInt32(), 3922919429u);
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
