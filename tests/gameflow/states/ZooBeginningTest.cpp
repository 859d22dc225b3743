#include "gameflow/states/ZooBeginning.h"

#include "world/levels/LevelRandom.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Tovu {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ZooBeginningTest : public testing::Test {
protected:
    // The activated types are shared by the whole process: the saved-progress case leaves
    // "pet-block" activated, which would reach later tests.
    void TearDown() override { PetTakeable::ClearActivatedTypes(); }

    FreshEngine m_engine;
};

}

// A level of 25 steps of 4 ms each: 100 ms of work, which a frame's 20 ms
// share takes over five frames or more; no step starts once the frame's
// share is used up.
TEST_F(ZooBeginningTest, ALoadRunsOverSeveralFramesAndStartsNoCallAfterTheFramesShare)
{
    ZooBeginning beginning;
    // The step captures this by reference, and it is set anew before each Work, so the recorded
    // starts count from the current frame and not from Begin.
    Clock::time_point workStart;
    std::vector<double> callStarts;
    int calls = 0;
    beginning.Begin("abc", false, [&] {
        callStarts.push_back(MsSince(workStart));
        const Clock::time_point start = Clock::now();
        // Spinning holds the step for at least 4 ms; a sleep could overrun by much more and upset
        // the count of frames.
        while (MsSince(start) < 4.0) {
        }
        // Calls 1 to 24 answer 2, and the 25th answers 1 and ends the load.
        return ++calls < 25 ? 2 : 1;
    });
    EXPECT_TRUE(beginning.IsLoading());
    std::vector<ZooBeginning::Result> results;
    while (beginning.IsLoading() && results.size() < 100) {
        callStarts.clear();
        workStart = Clock::now();
        results.push_back(beginning.Work());
        ASSERT_FALSE(callStarts.empty());
        EXPECT_EQ(beginning.GetLastWorkCalls(), static_cast<int>(callStarts.size()));
        // The first call at once; each later one while the share lasted
        // (with a little for the clock's read between the two).
        for (const double start : callStarts)
            EXPECT_LT(start, 1000.0 * ZooBeginning::kSecondsPerFrame + 10.0);
    }
    EXPECT_EQ(calls, 25);
    // Within 20 ms, steps can start at about 0, 4, 8, 12 and 16 ms: at most five a frame, so 25
    // steps need at least five frames. A slow machine only adds frames.
    EXPECT_GE(results.size(), 5u);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), ZooBeginning::kStarted);
    for (size_t i = 0; i + 1 < results.size(); ++i)
        EXPECT_EQ(results[i], ZooBeginning::kLoading);
    EXPECT_FALSE(beginning.IsLoading());
    // The started result comes once; asking again after the end answers failure, so a caller has
    // to act on it at once.
    EXPECT_EQ(beginning.Work(), ZooBeginning::kFailed);
}

TEST_F(ZooBeginningTest, ALoadThatFailsOrNeverEndsEndsAsAFailure)
{
    const struct {
        const char* what;
        int answer;
        int calls;
        const char* reported;
    } kCases[] = {
        {"a level that fails", 0, 1, ""},
        {"a level that never ends", 2, ZooBeginning::kMaxCalls, "The level did not finish loading.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ZooBeginning beginning;
        int calls = 0;
        beginning.Begin("abc", false, [&] {
            ++calls;
            return c.answer;
        });
        ZooBeginning::Result result = ZooBeginning::kLoading;
        const std::string printed = Printed([&] {
            for (int frame = 0; frame < 100000 && result == ZooBeginning::kLoading; ++frame)
                result = beginning.Work();
        });
        EXPECT_EQ(result, ZooBeginning::kFailed);
        // The limit counts calls over the whole load, not per frame.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(printed, c.reported);
        EXPECT_FALSE(beginning.IsLoading());
    }
}

TEST_F(ZooBeginningTest, AStoppedLoadCallsNothingMore)
{
    ZooBeginning beginning;
    int calls = 0;
    beginning.Begin("abc", false, [&] {
        ++calls;
        return 2;
    });
    beginning.Stop();
    EXPECT_FALSE(beginning.IsLoading());
    EXPECT_EQ(beginning.Work(), ZooBeginning::kFailed);
    // Zero also shows that Begin itself runs no step.
    EXPECT_EQ(calls, 0);
}

// The seed of "abc" is 97 + 2 * 98 + 4 * 99 = 689; a zoo without saved
// progress has nothing activated, a saved one keeps what its progress
// activated.
TEST_F(ZooBeginningTest, BeginSeedsTheLevelsNumbersFromTheNameAndClearsWhatANewZooHasNot)
{
    const struct {
        bool hasSavedProgress;
        bool isStillActivated;
    } kCases[] = {{false, false}, {true, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.hasSavedProgress);
        PetTakeable::ActivateType("pet-block");
        ZooBeginning beginning;
        beginning.Begin("abc", c.hasSavedProgress, [] { return 1; });
        EXPECT_EQ(PetTakeable::IsTypeActivated("pet-block"), c.isStillActivated);
        // Drawn before the reseeding below, which restarts the sequence: equal first numbers mean
        // Begin left the generator freshly seeded with 689.
        const float first = LevelRandom();
        SeedLevelRandom(689);
        EXPECT_EQ(first, LevelRandom());
    }
    EXPECT_EQ(ZooNameSeed(""), 0u);
    EXPECT_EQ(ZooNameSeed("abc"), 689u);
}

}
