#pragma once
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "tests/support/SolidTestSupport.h"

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
