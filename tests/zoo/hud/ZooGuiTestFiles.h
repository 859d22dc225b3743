#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <string>

namespace Tovu {

// The zoo's GUI files as the tests use them, written into the folder that is
// File's root:
// - the font list "fonts.txt" with the one font "cheri-1.0": square glyphs
//   for the codes 64 to 79 ('@', 'A' to 'O'), each 0.26 overlay units
//   (1.04 columns) wide at size 1; every other character is 0 wide;
// - "tkn-hud-menu.txt" with four items and "tkn-hud-button.txt", a button
//   without textures (invisible but clickable);
// - "close-tutorial-button.txt": "OK", 2 by 1 at row 13.5, column 18.5,
//   without textures; "esc-button.txt": "Esc", 2 by 1, without textures;
// - the box texture "gui-button-3.bmp" with "gui-button-1.bmp", and the
//   hearts display's icons, small plain pictures.
// The folder is anything with Write(name, bytes): a TestTempDir, SceneFiles.
template <class Folder>
void WriteZooGuiFiles(const Folder& dir)
{
    std::string widths = "blocks\n";
    for (int code = 64; code < 80; ++code)
        widths += std::to_string(code) + "=16\n";
    dir.Write("blocks.bmp", SolidBmp(256, 16, {255, 255, 255}));
    dir.Write("blocks_a.bmp", SolidBmp(256, 16, {255, 255, 255}));
    dir.Write("blocks-widths.txt", widths);
    dir.Write("fonts.txt", DataFile("1\ncheri-1.0\n1.0\nblocks.bmp\nblocks_a.bmp\n16\n1\n64\nblocks-widths.txt\n"));
    dir.Write("tkn-hud-menu.txt", DataFile("4\nA\nB\nC\nD\n"));
    dir.Write("tkn-hud-button.txt", DataFile("0\n7\n1.5\n0\n0\nX\ncheri-1.0\n1\n"));
    dir.Write("close-tutorial-button.txt", DataFile("0\n2\n1\n18.5\n13.5\nOK\ncheri-1.0\n0.5\n"));
    dir.Write("esc-button.txt", DataFile("0\n2\n1\n0\n0\nEsc\ncheri-1.0\n0.5\n"));
    for (const char* name : {"gui-button-3.bmp", "heart4.bmp", "pet-count.bmp"})
        dir.Write(name, SolidBmp(8, 8, {40, 90, 200}));
    for (const char* name : {"gui-button-1.bmp", "heart4_a.bmp", "pet-count-a.bmp"})
        dir.Write(name, SolidBmp(8, 8, {255, 255, 255}));
}

// Loads the fonts, the HUD and the tutorial box from those files (printing
// nothing), with every HUD button hidden as at the start of a level; false
// when any part failed.
inline bool LoadZooGui()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetConfigValue("fonts", "fonts.txt");
    bool isLoaded = false;
    Printed([&] {
        isLoaded = Singleton<FontManager>::Instance()->Init() && Singleton<Hud>::Instance()->Load() &&
                   Singleton<Tutorial>::Instance()->Load();
    });
    Singleton<Hud>::Instance()->HideAll();
    return isLoaded;
}

// Lets go of the tutorial box, the HUD, the hearts display and the fonts,
// then of the textures they drew with.
inline void ReleaseZooGui()
{
    Singleton<Hud>::Destroy();
    Singleton<Tutorial>::Destroy();
    Singleton<HeartsDisplay>::Destroy();
    if (GetLoadStepHooks().releaseTextures)
        GetLoadStepHooks().releaseTextures();
    Singleton<FontManager>::Destroy();
}

}
