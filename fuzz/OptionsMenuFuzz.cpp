// Feeds arbitrary bytes to the options screen as its menu file
// "options-menu.txt" (after its version line). What loads is made current,
// flown in, drawn, and clicked all over with the mouse, so that every item
// it holds runs its action: the sound, music and full-screen switches
// (whose saves fail, as the save folder is a plain file) and the way back.
//
// The data folder holds the item button "player-name-button.txt", a font
// "cheri-1.0" of white glyphs and the sound icons (the fuzzing folder's
// picture).
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "fuzz/SceneFuzzSupport.h"
#include "gui/elements/GuiElement.h"
#include "gui/screens/EngineStateOptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

// Stays where it is; the back item's target.
class StillState : public EngineState {
public:
    void Draw() override {}
};

// A white 24-bit BMP of 128 by 64 pixels: a glyph sheet of 16 by 8 cells.
std::string SheetBmp()
{
    const uint32_t width = 128;
    const uint32_t height = 64;
    const uint32_t dataSize = width * 3 * height;
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.push_back(char(uint8_t(value >> (8 * i))));
    };
    for (uint32_t value : {54 + dataSize, 0u, 54u, 40u, width, height})
        put(value, 4);
    put(1, 2);
    put(24, 2);
    for (uint32_t value : {0u, dataSize, 2835u, 2835u, 0u, 0u})
        put(value, 4);
    return bmp + std::string(dataSize, char(255));
}

void SetUpOptionsFuzzing()
{
    fuzz::SetUpSceneFuzzing();
    std::string widths = "font\n";
    for (int code = 32; code < 128; ++code)
        widths += std::to_string(code) + "=6\n";
    fuzz::WriteData("font-widths.txt", widths);
    fuzz::WriteData("font.bmp", SheetBmp());
    fuzz::WriteData("fonts.txt",
                    "// File version\n11\n1\ncheri-1.0\n1\nfont.bmp\nfont.bmp\n16\n8\n32\nfont-widths.txt\n");
    fuzz::WriteData("player-name-button.txt",
                    "// File version\n11\n1\nt.bmp\n1\nt.bmp\n11\n2\n0\n0\nbutton\ncheri-1.0\n1\n");
    for (const char* icon : {"sound.bmp", "no-sound.bmp", "gui-round-1-a.bmp", "wh8.bmp"})
        fuzz::WriteData(icon, fuzz::TinyBmp());
    SetGameConfigDefaults();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(640, 480);
    engine->SetConfigValue("fonts", "fonts.txt");
    engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
    engine->GetGameState()->SetFileName("gs.cfg");
    engine->RegisterEngineState("back", new StillState);
    if (!Singleton<FontManager>::Instance()->Init())
        std::abort();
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
    engine->ChangeState(EngineStateOptions::kStateName, 1);
    double time = engine->GetElapsedTime();
    for (int frame = 0; frame < 30; ++frame) {
        time += 0.04;
        engine->SetTime(time);
        screen->Draw2d();
    }
    // Down the menu's column, then beside it.
    for (int y = 0; y < 480; y += 24) {
        for (int x : {320, 600}) {
            if (engine->GetCurrentState().GetPtr() != screen)
                engine->ChangeState(EngineStateOptions::kStateName, 1);
            MouseX = x;
            MouseY = y;
            time += 0.04;
            engine->SetTime(time);
            screen->Draw2d();
            screen->OnMouseButton(true, false, false);
            screen->Draw2d();
            screen->OnMouseButton(false, false, false);
        }
    }
    engine->ChangeState("back", 1);
    return 0;
}
