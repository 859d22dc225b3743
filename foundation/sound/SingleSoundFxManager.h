#pragma once
#include <functional>
#include <map>
#include <string>

namespace Tovu {

// Keeps one effect from being repeated too often: an effect plays at most
// four times in a row while each accepted play follows the one before within
// 3 seconds; after that it stays silent until more than 3 seconds have
// passed since its last accepted play.
//
// The manager plays through the engine's sound operation and reads the
// engine's clock, both handed to it at start-up by the engine (this layer
// knows nothing of the engine). Without a player installed nothing sounds,
// though the counting goes on; without a clock the time is 0.
// The map of effects only grows. Main thread only.
class SingleSoundFxManager {
public:
    // Plays name at volume (1 is full); its result is the player's.
    using PlayFunc = std::function<bool(const std::string& name, float volume)>;
    // The engine's current time in seconds.
    using ClockFunc = std::function<double()>;

    static SingleSoundFxManager* Instance();

    void SetPlayer(PlayFunc player) { m_player = std::move(player); }
    void SetClock(ClockFunc clock) { m_clock = std::move(clock); }

    void PlayWav(const char* name, float volume);

private:
    struct Record {
        int count = 0;
        float lastTime = 0.0f;
    };

    std::map<std::string, Record> m_effects;
    PlayFunc m_player;
    ClockFunc m_clock;
};

}
