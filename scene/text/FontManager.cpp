#include "scene/text/FontManager.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/core/Singleton.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/TextWriter.h"
#include "scene/textures/SingleTextureServer.h"

#include <cstdio>

namespace Tovu {

namespace {

bool InitFonts()
{
    return Singleton<FontManager>::Instance()->Init();
}

// The fonts let go of their glyph sheets before the texture server deletes
// the textures, so that no font is left pointing at a deleted texture.
void ReleaseFontsThenTextures()
{
    if (Singleton<FontManager>::Exists())
        Singleton<FontManager>::Instance()->ForgetTextures();
    SingleTextureServer::ReleaseTextures();
}

// Start-up loads the fonts through the engine once the graphics context
// exists (SingleEngine::LoadFonts); the application shell releases the
// textures through the engine before it destroys the context.
const bool s_fontsPluggedIn = (GetLoadStepHooks().initFonts = &InitFonts, true);
const bool s_releasePluggedIn = (GetLoadStepHooks().releaseTextures = &ReleaseFontsThenTextures, true);

}

FontManager::FontManager() = default;

FontManager::~FontManager() = default;

bool FontManager::Init()
{
    const std::string listName = Singleton<SingleEngine>::Instance()->GetConfigValue("fonts");
    File list(true, File::kImplGlue);
    if (!list.OpenRead(listName)) {
        ReportError("Couldn't open font list: " + listName);
        return false;
    }
    int count = 0;
    if (!list.GetInteger(count)) {
        list.ReportError("Expected number of fonts.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!list.GetDataLine(name)) {
            list.ReportError("Expected font name.");
            return false;
        }
        SharedPtr<Font> font(new Font(name));
        if (!font->Load(list)) {
            list.ReportError("Failed to load font info.");
            return false;
        }
        m_fonts[name] = font;
        if (!m_defaultFont)
            m_defaultFont = font;
    }
    if (m_fonts.empty()) {
        std::printf("FONT MANAGER: no fonts found!\n");
        return false;
    }
    if (TextWriter* writer = TextWriter::Get())
        writer->SetDefaultFont(m_defaultFont);
    return true;
}

void FontManager::ForgetTextures()
{
    for (auto& entry : m_fonts) {
        if (entry.second)
            entry.second->ForgetTexture();
    }
}

Font* FontManager::GetFont(const std::string& name)
{
    return m_fonts[name].GetPtr();
}

}
