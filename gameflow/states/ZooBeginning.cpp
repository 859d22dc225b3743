#include "gameflow/states/ZooBeginning.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/LevelRandom.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/takeables/PetTakeable.h"

#include <chrono>
#include <utility>

namespace Tovu {

uint32_t ZooNameSeed(const std::string& playerName)
{
    uint32_t seed = 0;
    for (size_t i = 0; i < playerName.size(); ++i) {
        // A byte above 127 counts as negative, whatever the signedness of
        // char: the same name gives the same seed on every machine.
        const uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(playerName[i])));
        seed += value << (i % 32);
    }
    return seed;
}

void ZooBeginning::Begin(const std::string& playerName, bool hasSavedProgress, LoadCall load)
{
    if (!hasSavedProgress)
        PetTakeable::ClearActivatedTypes();
    SeedLevelRandom(static_cast<int>(ZooNameSeed(playerName)));
    Pet::ResetCounters();
    m_load = std::move(load);
    m_calls = 0;
    m_lastWorkCalls = 0;
}

ZooBeginning::Result ZooBeginning::Work()
{
    m_lastWorkCalls = 0;
    if (!m_load)
        return kFailed;
    const auto start = std::chrono::steady_clock::now();
    int result = kLoading;
    do {
        result = m_load();
        ++m_calls;
        ++m_lastWorkCalls;
    } while (result == kLoading && m_calls < kMaxCalls &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kSecondsPerFrame);
    if (result == kLoading && m_calls < kMaxCalls)
        return kLoading;
    m_load = LoadCall();
    if (result != kStarted) {
        if (result == kLoading)
            Singleton<SingleEngine>::Instance()->ReportError("The level did not finish loading.");
        return kFailed;
    }
    StartLoadedZoo();
    return kStarted;
}

void ZooBeginning::Stop()
{
    m_load = LoadCall();
}

void StartLoadedZoo()
{
    // The blocks and tree trunks of the loaded zoo stand in their rooms'
    // box maps, so nothing can be put down inside them.
    BuildBoxMaps();
    Singleton<SingleEngine>::Instance()->StartGame(false);
}

}
