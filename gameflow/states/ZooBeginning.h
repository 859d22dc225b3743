#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Tovu {

// The level's random seed for a player's name: each character, as a signed
// 8-bit value, shifted left by its index modulo 32, all added in wrapping
// unsigned 32-bit arithmetic.
uint32_t ZooNameSeed(const std::string& playerName);

// The one way a zoo begins, whether the start of a game, the attract demo
// or a visit of a downloaded zoo plays it.
//
// Begin resets what a new game resets: no pets are counted (the HUD and the
// game-over check read the counts, and a zoo played before must not leave
// its pets in them), the level's random numbers are seeded from the
// player's name, and a zoo without saved progress (a new game, the demo, a
// visit) has nothing activated. It then starts the level's load, which
// Work spreads over the frames of the screen that shows meanwhile: each
// frame runs the load's calls (the level server's answer: 0 failed, 1
// done, 2 more to do) for at most kSecondsPerFrame, and always at least
// one. Once the level has loaded, Work builds its box maps and starts the
// game. A load that has not finished after kMaxCalls calls fails: a level
// that never ends must not hold its screen for ever.
class ZooBeginning {
public:
    static constexpr double kSecondsPerFrame = 0.02;
    static constexpr int kMaxCalls = 1000000;
    enum Result { kFailed = 0, kStarted = 1, kLoading = 2 };
    using LoadCall = std::function<int()>;

    void Begin(const std::string& playerName, bool hasSavedProgress, LoadCall load);
    // This frame's share of the load: kLoading while there is more to do,
    // kStarted once the game has started, kFailed for a load that failed
    // (and for a call while nothing loads).
    Result Work();
    // The load is dropped; Work does nothing until the next Begin.
    void Stop();
    bool IsLoading() const { return static_cast<bool>(m_load); }
    // The load's calls of the last Work.
    int GetLastWorkCalls() const { return m_lastWorkCalls; }

private:
    LoadCall m_load;
    int m_calls = 0;
    int m_lastWorkCalls = 0;
};

// The loaded level's box maps built and the game started, every state told
// of it (SingleEngine::StartGame without resetting object states).
void StartLoadedZoo();

}
