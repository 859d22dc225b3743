#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "tests/support/SolidTestSupport.h"

#include <cstddef>
#include <string>

namespace Tovu {

// The zoo-play state's overlay in tests of the state over the built data.

// The data's fonts, which start-up loads before the states load their GUI
// files; false when they did not load. Prints nothing.
inline bool LoadDataFonts()
{
    bool isLoaded = false;
    Printed([&] { isLoaded = Singleton<SingleEngine>::Instance()->LoadFonts(); });
    return isLoaded;
}

// Whether the page showing in the tutorial box is typed in whole; false
// when none shows.
inline bool IsTutorialPageTyped(const Tutorial& tutorial)
{
    const int page = tutorial.GetPageIndex();
    if (page < 0 || page >= static_cast<int>(tutorial.GetPages().size()))
        return false;
    size_t letters = 0;
    for (const std::string& line : tutorial.GetPages()[size_t(page)])
        letters += line.size();
    return size_t(tutorial.GetRevealed()) >= letters;
}

// Lets go of the tutorial box, the HUD, the hearts display and the fonts,
// which keep textures, before a test releases the textures.
inline void ReleaseZooOverlay()
{
    Singleton<Hud>::Destroy();
    Singleton<Tutorial>::Destroy();
    Singleton<HeartsDisplay>::Destroy();
    if (Singleton<FontManager>::Exists())
        Singleton<FontManager>::Instance()->ForgetTextures();
    Singleton<FontManager>::Destroy();
}

}
