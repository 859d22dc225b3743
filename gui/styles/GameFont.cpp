/*
 * Looks the game's font up by name on each call and keeps no pointer between calls.
 */
#include "gui/styles/GameFont.h"

#include "foundation/core/Singleton.h"
#include "scene/text/FontManager.h"

namespace Tovu {

Font* GetGameFont()
{
    return Singleton<FontManager>::Instance()->GetFont(kGameFontName);
}

}
