#pragma once
#include "foundation/core/SharedPtr.h"
#include "engine/core/TextWriterBase.h"
#include "scene/text/Font.h"

#include <deque>
#include <string>

namespace Tovu {

// The engine's on-screen message writer. It keeps the last error lines
// (at most 16, oldest dropped first) and draws them every frame down the
// left of the overlay, and it is everybody's way of printing text in text
// cells with a drop shadow: a black copy 0.01 overlay units left of and
// below the text in the current colour.
//
// Printing needs a font: without one given and without a default font it
// draws nothing. Main thread only, with the graphics context current.
class TextWriter : public TextWriterBase {
public:
    TextWriter();
    ~TextWriter() override;

    // Makes a writer and plugs it into the engine, replacing any writer it
    // had. Its default font is the font manager's default when the fonts
    // are already loaded; FontManager::Init also hands it over later. Every
    // engine gets one this way as it is made.
    static TextWriter* Install();
    // The engine's writer when it is a TextWriter, else null.
    static TextWriter* Get();

    void AddLine(const std::string& line) override;
    void Clear() override;
    // Line i (0 = oldest) at column 0, row i, with the default font.
    void Draw() override;

    // Text-cell column x, row y; the default font when font is null.
    void Print(float x, float y, const std::string& text, Font* font = nullptr);
    void PrintNoShadow(float x, float y, const std::string& text, Font* font = nullptr);
    // Centred on column 12, measured with the default font and scaled once
    // more by the size of the font used.
    void PrintCentre(float y, const std::string& text, Font* font = nullptr);
    // Measured with the default font; 0 without one.
    float GetTextWidth(const std::string& text);
    float GetCharacterWidth(char c);

    void SetDefaultFont(const SharedPtr<Font>& font) { m_defaultFont = font; }
    SharedPtr<Font> GetDefaultFont() const { return m_defaultFont; }
    void SetDropShadow(bool on) { m_hasDropShadow = on; }
    const std::deque<std::string>& GetLines() const { return m_lines; }

private:
    std::deque<std::string> m_lines;
    int m_maxLines = 16;
    SharedPtr<Font> m_defaultFont;
    bool m_hasDropShadow = true;
};

}
