#pragma once
#include "engine/core/GameConfig.h"
#include "tests/support/RecordingState.h"

#include <fstream>
#include <string>

namespace Tovu {

// Gives a fresh engine the built-in configuration with a time step cap of 1
// second ("max_delta_t 1"), so that world tests choose steps up to that, plus
// any further lines, through a "game.cfg" written in the engine's temporary
// folder. Returns what LoadConfig returns.
inline bool LoadWorldTestConfig(FreshEngine& engine, const std::string& extraLines = "")
{
    SetGameConfigDefaults();
    const std::string config = engine.Dir() + "/game.cfg";
    std::ofstream(config) << "// File version\n11\nmax_delta_t 1\n" << extraLines;
    return engine->LoadConfig(config);
}

}
