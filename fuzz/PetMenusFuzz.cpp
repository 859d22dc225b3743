// Feeds arbitrary bytes to the pet game's main menu or pause menu as its
// menu file, "pet-main-menu.txt" or "pet-pause-menu.txt" (the first byte
// chooses, the rest follows the version line). What loads is made current,
// flown in, drawn, and clicked all over with the mouse, so that every item
// it holds runs its action: each screen an item leads to is a state that
// stays where it is, the roster's file cannot be read (the save folder is
// a plain file) and the quit reaches the menu itself.
//
// The data folder holds the item button "player-name-button.txt" and a
// font "cheri-1.0" of white glyphs (the fuzzing folder's picture).
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "fuzz/SceneFuzzSupport.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/states/EsPetPaused.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

// Stays where it is; every screen the menus' items lead to.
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

void SetUpMenusFuzzing()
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
    SetGameConfigDefaults();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(640, 480);
    engine->SetConfigValue("fonts", "fonts.txt");
    engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
    engine->GetGameState()->SetFileName("gs.cfg");
    for (const char* name : {"back", "choose-player", "get-name", "player-maint", "options", "pet-main",
                             "achievements", "pet-title", "pet-demo", "pet-list-zoos", "pet-upload"})
        engine->RegisterEngineState(name, new StillState);
    if (!Singleton<FontManager>::Instance()->Init())
        std::abort();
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
    engine->ChangeState(name, 1);
    double time = engine->GetElapsedTime();
    for (int frame = 0; frame < 30; ++frame) {
        time += 0.04;
        engine->SetTime(time);
        screen->Draw();
        screen->Draw2d();
    }
    // Down the menu's column, then beside it.
    for (int y = 0; y < 480; y += 24) {
        for (int x : {320, 600}) {
            if (engine->GetCurrentState().GetPtr() != screen)
                engine->ChangeState(name, 1);
            engine->OnMousePos(x, y);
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
