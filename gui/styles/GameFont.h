#pragma once

namespace Tovu {

class Font;

// The font the game's screens, menus and HUD letter their texts and
// buttons in, by the name "fonts.txt" gives it.
constexpr const char* kGameFontName = "cheri-1.0";

// That font from the font manager; null before the fonts are loaded.
Font* GetGameFont();

}
