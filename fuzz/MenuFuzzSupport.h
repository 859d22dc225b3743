#pragma once
// What the fuzz targets of the menu screens share on top of the scene
// fuzzing's data folder: the game's font as white glyphs, an engine set up
// as the screens need it, states that stay where they are for the screens'
// buttons to lead to, and the run that flies a screen in and clicks it all
// over.
#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/styles/GameFont.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace Tovu {
namespace fuzz {

// Stays where it is: a screen a fuzzed screen's button leads to.
class StillState : public EngineState {
public:
    void Draw() override {}
};

// A white 24-bit BMP of 128 by 64 pixels: a glyph sheet of 16 by 8 cells.
inline std::string SheetBmp()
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

// The font list "fonts.txt" of the game's font, its glyph sheet and its
// widths (6 for every character) in the data folder.
inline void WriteGameFont()
{
    std::string widths = "font\n";
    for (int code = 32; code < 128; ++code)
        widths += std::to_string(code) + "=6\n";
    WriteData("font-widths.txt", widths);
    WriteData("font.bmp", SheetBmp());
    WriteData("fonts.txt", std::string("// File version\n11\n1\n") + kGameFontName +
                               "\n1\nfont.bmp\nfont.bmp\n16\n8\n32\nfont-widths.txt\n");
}

// A text button's file: the picture "t.bmp" as face and alpha, the size
// and place ("width\nheight\ntop\nleft"), the caption in the game's font
// and the caption's scale.
inline std::string ButtonFile(const std::string& sizeAndPlace, const std::string& caption,
                              const std::string& scale = "1")
{
    return "// File version\n11\n1\nt.bmp\n1\nt.bmp\n" + sizeAndPlace + "\n" + caption + "\n" + kGameFontName +
           "\n" + scale + "\n";
}

// The engine for a menu screen: the configuration's defaults, a 640 by 480
// window, the game's font loaded, a sound player, the settings file
// "gs.cfg" (which cannot be saved under the plain-file save folder) and a
// still state under each name. Ends the run when the font does not load.
inline void SetUpMenuEngine(std::initializer_list<const char*> stillStates)
{
    SetGameConfigDefaults();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(640, 480);
    engine->SetConfigValue("fonts", "fonts.txt");
    engine->SetSoundPlayer(SharedPtr<SoundPlayer>(new SoundPlayer));
    engine->GetGameState()->SetFileName("gs.cfg");
    for (const char* name : stillStates)
        engine->RegisterEngineState(name, new StillState);
    if (!Singleton<FontManager>::Instance()->Init())
        std::abort();
}

// The screen, registered under the name and loaded, made current and flown
// in for 30 frames, then clicked down the menus' column and beside it every
// 24 pixels, made current again whenever a click has left it; at the end
// the state "back" is made current.
inline void FlyInAndClickAll(EngineState* screen, const char* name)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->ChangeState(name, 1);
    double time = engine->GetElapsedTime();
    for (int frame = 0; frame < 30; ++frame) {
        time += 0.04;
        engine->SetTime(time);
        screen->Draw();
        screen->Draw2d();
    }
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
}

}
}
