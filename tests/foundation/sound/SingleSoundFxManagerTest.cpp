#include "foundation/sound/SingleSoundFxManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A manager on a clock the test sets, recording what it plays.
struct Rig {
    Rig()
    {
        manager.SetClock([this] { return now; });
        manager.SetPlayer([this](const std::string& name, float volume) {
            played.push_back(name + "@" + std::to_string(volume));
            return true;
        });
    }
    // Plays name at time t; true when the effect sounded.
    bool PlayAt(double t, const char* name = "burp.wav")
    {
        now = t;
        const size_t before = played.size();
        manager.PlayWav(name, 0.5f);
        return played.size() > before;
    }

    SingleSoundFxManager manager;
    double now = 0.0;
    std::vector<std::string> played;
};

TEST(SingleSoundFxManager, FourInARowThenSilentUntilAPauseOfMoreThanThreeSeconds)
{
    const struct { double time; bool isPlayed; } kCalls[] = {
        {0.0, true}, {1.0, true}, {2.0, true}, {3.0, true},
        {4.0, false},    // a fifth within 3 s of the last accepted play
        {6.0, false},    // exactly 3 s after the last accepted play (3.0)
        {6.5, true},     // more than 3 s: the count starts anew
        {7.0, true}, {8.0, true}, {9.0, true},
        {10.0, false},
    };
    Rig rig;
    for (const auto& call : kCalls) {
        SCOPED_TRACE(call.time);
        EXPECT_EQ(rig.PlayAt(call.time), call.isPlayed);
    }
    EXPECT_EQ(rig.played.front(), "burp.wav@" + std::to_string(0.5f));
}

TEST(SingleSoundFxManager, EachEffectIsCountedOnItsOwn)
{
    Rig rig;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rig.PlayAt(i, "kiss.wav"));
    EXPECT_FALSE(rig.PlayAt(4.0, "kiss.wav"));
    EXPECT_TRUE(rig.PlayAt(4.0, "crunch.wav"));
}

TEST(SingleSoundFxManager, WithoutPlayerNothingSoundsButCountingGoesOn)
{
    SingleSoundFxManager manager;
    for (int i = 0; i < 5; ++i)
        manager.PlayWav("burp.wav", 1.0f);      // no player, no clock: no crash
    int plays = 0;
    manager.SetPlayer([&](const std::string&, float) { return ++plays > 0; });
    manager.PlayWav("burp.wav", 1.0f);
    EXPECT_EQ(plays, 0);                        // still within the same instant
}

}
}
