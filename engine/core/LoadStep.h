#pragma once
#include <string>

namespace Tovu {

// The pieces of start-up loading (SingleEngine::LoadStep) that belong to the
// layers above the engine core: the 3-D text factory, the character list,
// the shadows and the fonts of the scene graph; the moving objects' gravity
// and controller settings, and the demonstration level of the level world.
// Those layers plug their functions in at start-up; a piece left null is
// skipped, as if it had succeeded. The functions that return bool report their own
// errors and return false on failure.
struct LoadStepHooks {
    void (*initTextFactory)() = nullptr;
    // Creates the character manager if needed and loads the list file.
    bool (*loadCharacters)(const std::string& fileName) = nullptr;
    bool (*loadShadowMaxHeight)() = nullptr;
    bool (*initBasicShadow)() = nullptr;
    bool (*initBlockShadow)() = nullptr;
    // The gravity that moving objects made from now on start with.
    void (*setDefaultGravity)(float gravity) = nullptr;
    // Reads the moving objects' controller settings from the configuration.
    void (*loadControllerSettings)() = nullptr;
    // One call of the level server's load of the demonstration level:
    // 0 failed (reported), 1 done, 2 not finished yet.
    int (*loadDemoLevel)() = nullptr;
    // The font manager's start-up (SingleEngine::LoadFonts, not a step).
    bool (*initFonts)() = nullptr;
    // Deletes the scene's textures; the application shell calls it while
    // the graphics context still exists, before destroying it (not a step).
    void (*releaseTextures)() = nullptr;
};

// The process's one set of hooks.
LoadStepHooks& GetLoadStepHooks();

}
