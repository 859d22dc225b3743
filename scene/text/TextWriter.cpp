/*
 * Keeps recent message lines and prints text with a font, adding a shadow when that is switched
 * on. A construction hook gives each engine its writer, and Get finds it again through the engine.
 * Draw and PrintCentre both go through Print, which sets the render state and calls PrintNoShadow
 * once or twice.
 */
#include "scene/text/TextWriter.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"

#include <memory>

namespace Tovu {

namespace {

constexpr float kShadowOffset = 0.01f;
constexpr float kCentreColumn = 12.0f;
constexpr unsigned kAllFlags = TovuGL::DepthTest | TovuGL::Lighting | TovuGL::Blend;

void InstallInto(SingleEngine& engine)
{
    auto writer = std::make_unique<TextWriter>();
    // If there is no font manager yet, the default font stays null until FontManager::Init hands
    // one over.
    if (Singleton<FontManager>::Exists())
        writer->SetDefaultFont(Singleton<FontManager>::Instance()->GetDefaultFont());
    engine.SetTextWriter(std::move(writer));
}

// Every engine gets its message writer as it is made, so the error lines of
// start-up are kept from the first; they show once the fonts have loaded.
const bool s_writerPluggedIn = (SingleEngine::AddConstructionHook(&InstallInto), true);

}

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() = default;

TextWriter* TextWriter::Install()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    InstallInto(*engine);
    return Get();
}

TextWriter* TextWriter::Get()
{
    if (!Singleton<SingleEngine>::Exists())
        return nullptr;
    // The cast gives null when the engine has no writer or one of another type, so callers must
    // check.
    return dynamic_cast<TextWriter*>(Singleton<SingleEngine>::Instance()->GetTextWriter());
}

void TextWriter::AddLine(const std::string& line)
{
    m_lines.push_back(line);
    while (int(m_lines.size()) > m_maxLines)
        m_lines.pop_front();
}

void TextWriter::Clear()
{
    m_lines.clear();
}

void TextWriter::Draw()
{
    int row = 0;
    for (const std::string& line : m_lines)
        Print(0.0f, float(row++), line);
}

void TextWriter::Print(float x, float y, const std::string& text, Font* font)
{
    // Leaving before PushAttrib keeps the attribute stack balanced when there is nothing to print
    // with.
    if (!font && !m_defaultFont)
        return;
    TovuGL::PushAttrib(kAllFlags);
    TovuGL::SetAlphaBlend();
    TovuGL::Enable(TovuGL::Blend);
    if (m_hasDropShadow) {
        SingleEngine* engine = Singleton<SingleEngine>::Instance();
        // The black copy goes first at the plain position; the coloured text then covers it, moved
        // by the offset. PopColour must come before the second print, or that would be black too.
        engine->PushColour(0.0f, 0.0f, 0.0f, 1.0f);
        PrintNoShadow(x, y, text, font);
        engine->PopColour();
        TovuGL::PushMatrix();
        TovuGL::Translate(kShadowOffset, kShadowOffset, 0.0f);
        PrintNoShadow(x, y, text, font);
        TovuGL::PopMatrix();
    } else {
        PrintNoShadow(x, y, text, font);
    }
    TovuGL::PopAttrib();
}

void TextWriter::PrintNoShadow(float x, float y, const std::string& text, Font* font)
{
    Font* used = font ? font : m_defaultFont.GetPtr();
    if (used)
        used->Print(x, y, text);
}

void TextWriter::PrintCentre(float y, const std::string& text, Font* font)
{
    Font* used = font ? font : m_defaultFont.GetPtr();
    if (!used)
        return;
    // Half the width in columns is width / 2 / 0.25, hence the factor 2 below: a scaled width of
    // 1.5 starts the text at column 9.
    const float width = GetTextWidth(text) * used->GetSize();
    Print(kCentreColumn - 2.0f * width, y, text, used);
}

float TextWriter::GetTextWidth(const std::string& text)
{
    return m_defaultFont ? m_defaultFont->GetTextWidth(text) : 0.0f;
}

float TextWriter::GetCharacterWidth(char c)
{
    return m_defaultFont ? m_defaultFont->GetCharacterWidth(c) : 0.0f;
}

}
