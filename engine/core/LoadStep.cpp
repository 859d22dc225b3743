// Start-up loading, one step per call, so that the loading screen draws a
// frame between the steps.
#include "engine/core/LoadStep.h"

#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"

#include <cstdio>

namespace Tovu {

namespace {

constexpr int kLoadFailed = -1;
constexpr int kLastLoadStep = 8;

}

LoadStepHooks& GetLoadStepHooks()
{
    static LoadStepHooks hooks;
    return hooks;
}

bool SingleEngine::LoadCharacters(const std::string& fileName)
{
    LoadStepHooks& hooks = GetLoadStepHooks();
    // GAP: without the scene's character manager plugged in there is nothing
    // to load.
    return hooks.loadCharacters ? hooks.loadCharacters(fileName) : true;
}

bool SingleEngine::LoadFonts()
{
    LoadStepHooks& hooks = GetLoadStepHooks();
    // GAP: without the scene's font manager plugged in there is nothing to
    // load.
    if (hooks.initFonts && !hooks.initFonts()) {
        ReportError("Failed to load fonts.");
        return false;
    }
    return true;
}

bool SingleEngine::LoadStep()
{
    if (m_loadStep == kLoadFailed)
        return false;
    if (m_progressCallback)
        m_progressCallback();
    else
        std::printf("No callback for progress bar.\n");
    if (m_loadStep > kLastLoadStep)
        return true;
    RunLoadStep();
    return false;
}

void SingleEngine::RunLoadStep()
{
    LoadStepHooks& hooks = GetLoadStepHooks();
    switch (m_loadStep) {
    case 0:
        if (m_soundPlayer) {
            m_soundPlayer->SetWavMaxVolume(m_gameState->GetFloat("sound"));
            m_soundPlayer->SetSongMaxVolume(m_gameState->GetFloat("music"));
        }
        if (hooks.setDefaultGravity)
            hooks.setDefaultGravity(GetConfigFloat("gravity"));
        if (hooks.initTextFactory)
            hooks.initTextFactory();
        m_loadStep = 1;
        break;
    case 1:
        if (!LoadCharacters(ConfigValueOrEmpty("characters"))) {
            ReportError("Failed to load characters.");
            m_loadStep = kLoadFailed;
            break;
        }
        m_loadStep = 2;
        break;
    case 2:
        m_loadStep = 3;
        break;
    case 3: {
        auto state = m_isLoadingStates ? m_states.upper_bound(m_lastLoadedState) : m_states.begin();
        if (state == m_states.end()) {
            // No states at all: on to the next step in this call.
            m_loadStep = 4;
            RunLoadStep();
            break;
        }
        // Keep the state alive while it loads.
        SharedPtr<EngineState> loading = state->second;
        const std::string name = state->first;
        if (!loading->Load()) {
            m_loadStep = kLoadFailed;
            break;
        }
        m_isLoadingStates = true;
        m_lastLoadedState = name;
        if (m_states.upper_bound(name) == m_states.end())
            m_loadStep = 4;
        break;
    }
    case 4: {
        const struct {
            bool (*load)();
            const char* failure;
        } kShadowSteps[] = {
            {hooks.loadShadowMaxHeight, "Failed to load shadow."},
            {hooks.initBasicShadow, "Failed to load basic shadow."},
            {hooks.initBlockShadow, "Failed to load block shadow."},
        };
        for (const auto& step : kShadowSteps) {
            if (step.load && !step.load()) {
                ReportError(step.failure);
                m_loadStep = kLoadFailed;
                return;
            }
        }
        m_loadStep = 5;
        break;
    }
    case 5:
        if (hooks.loadControllerSettings)
            hooks.loadControllerSettings();
        m_loadStep = 6;
        break;
    case 6:
    case 7:
        ++m_loadStep;
        break;
    case kLastLoadStep:
        // One load call only: a demo level that needs more is finished by
        // the level server when the demo asks for it again.
        if (hooks.loadDemoLevel && hooks.loadDemoLevel() == 0) {
            m_loadStep = kLoadFailed;
            break;
        }
        m_loadStep = kLastLoadStep + 1;
        break;
    default:
        break;
    }
}

}
