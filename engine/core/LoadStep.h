#pragma once
#include <string>

namespace Tovu {

// The pieces of start-up loading (SingleEngine::LoadStep) that belong to the
// scene graph: the 3-D text factory, the character list and the shadows,
// and the fonts that start-up loads. The
// scene plugs its functions in at start-up; a piece left null is skipped, as
// if it had succeeded. The functions that return bool report their own
// errors and return false on failure.
struct LoadStepHooks {
    void (*initTextFactory)() = nullptr;
    // Creates the character manager if needed and loads the list file.
    bool (*loadCharacters)(const std::string& fileName) = nullptr;
    bool (*loadShadowMaxHeight)() = nullptr;
    bool (*initBasicShadow)() = nullptr;
    bool (*initBlockShadow)() = nullptr;
    // The font manager's start-up (SingleEngine::LoadFonts, not a step).
    bool (*initFonts)() = nullptr;
    // Deletes the scene's textures; the application shell calls it while
    // the graphics context still exists, before destroying it (not a step).
    void (*releaseTextures)() = nullptr;
};

// The process's one set of hooks.
LoadStepHooks& GetLoadStepHooks();

}
