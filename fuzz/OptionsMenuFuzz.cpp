// Feeds arbitrary bytes to the options screen as its menu file
// "options-menu.txt" (after its version line). What loads is made current,
// flown in, drawn, and clicked all over with the mouse, so that every item
// it holds runs its action: the sound, music and full-screen switches
// (whose saves fail, as the save folder is a plain file) and the way back.
//
// The data folder holds the item button "player-name-button.txt", a font
// of white glyphs and the sound icons (the fuzzing folder's
// picture).
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "fuzz/MenuFuzzSupport.h"
#include "gui/elements/GuiElement.h"
#include "gui/screens/EngineStateOptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

void SetUpOptionsFuzzing()
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteGameFont();
    fuzz::WriteData("player-name-button.txt", fuzz::ButtonFile("11\n2\n0\n0", "button"));
    for (const char* icon : {"sound.bmp", "no-sound.bmp", "gui-round-1-a.bmp", "wh8.bmp"})
        fuzz::WriteData(icon, fuzz::TinyBmp());
    fuzz::SetUpMenuEngine({"back"});
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpOptionsFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteData("options-menu.txt",
                    "// File version\n11\n" + std::string(reinterpret_cast<const char*>(data), size));
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    EngineStateOptions* screen = new EngineStateOptions;
    engine->RegisterEngineState(EngineStateOptions::kStateName, screen);
    if (!screen->Load()) {
        engine->ChangeState("back", 1);
        return 0;
    }
    screen->SetNextState(size % 2 ? "back" : "");
    fuzz::FlyInAndClickAll(screen, EngineStateOptions::kStateName);
    return 0;
}
