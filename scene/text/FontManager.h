#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/text/Font.h"

#include <map>
#include <string>

namespace Tovu {

// Keeps the fonts of the font list by name (Singleton<FontManager>). Init
// loads the list named by the game configuration value "fonts" once the
// graphics context exists; the first font listed becomes the default font
// of the on-screen message writer.
//
// Main thread only.
class FontManager {
public:
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // False after a message when the list cannot be read, a font fails or
    // the list holds no font; the fonts loaded before a failure stay. A
    // repeated name replaces the earlier font.
    bool Init();
    // Null for a name without a font (the name then gets an empty entry).
    Font* GetFont(const std::string& name);
    // Every font drops its glyph sheet's texture pointer (they then print
    // without binding a texture). Runs before the texture server deletes
    // its textures when the graphics context goes.
    void ForgetTextures();
    // The first font Init loaded; null before.
    SharedPtr<Font> GetDefaultFont() const { return m_defaultFont; }

private:
    std::map<std::string, SharedPtr<Font>> m_fonts;
    SharedPtr<Font> m_defaultFont;
};

}
