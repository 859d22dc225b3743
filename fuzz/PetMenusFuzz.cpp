// Feeds arbitrary bytes to the pet game's main menu or pause menu as its
// menu file, "pet-main-menu.txt" or "pet-pause-menu.txt" (the first byte
// chooses, the rest follows the version line). What loads is made current,
// flown in, drawn, and clicked all over with the mouse, so that every item
// it holds runs its action: each screen an item leads to is a state that
// stays where it is, the roster's file cannot be read (the save folder is
// a plain file) and the quit reaches the menu itself.
//
// The data folder holds the item button "player-name-button.txt" and a
// font of white glyphs (the fuzzing folder's picture).
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "fuzz/MenuFuzzSupport.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/states/EsPetPaused.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

void SetUpMenusFuzzing()
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteGameFont();
    fuzz::WriteData("player-name-button.txt", fuzz::ButtonFile("11\n2\n0\n0", "button"));
    // Every screen the menus' items lead to.
    fuzz::SetUpMenuEngine({"back", "choose-player", "get-name", "player-maint", "options", "pet-main", "achievements",
                           "pet-title", "pet-demo", "pet-list-zoos", "pet-upload"});
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpMenusFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool isMain = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::WriteData(isMain ? "pet-main-menu.txt" : "pet-pause-menu.txt", "// File version\n11\n" + text);
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    EngineState* screen = nullptr;
    const char* name = nullptr;
    if (isMain) {
        screen = new EsPetMainMenu;
        name = EsPetMainMenu::kStateName;
    } else {
        screen = new EsPetPaused;
        name = EsPetPaused::kStateName;
    }
    engine->RegisterEngineState(name, screen);
    if (!screen->Load()) {
        engine->ChangeState("back", 1);
        return 0;
    }
    fuzz::FlyInAndClickAll(screen, name);
    return 0;
}
