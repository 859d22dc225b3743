/*
 * Chooses, measures and prints caption text for GUI elements. The width from MeasureCaption is
 * handed back to DrawCaption later, so both must be given the same font.
 */
#include "gui/buttons/GuiCaption.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/TextWriter.h"
#include "gui/elements/GuiElement.h"

namespace Tovu {

Font* GetCaptionFont(Font* font)
{
    if (font)
        return font;
    TextWriter* writer = TextWriter::Get();
    return writer ? writer->GetDefaultFont().GetPtr() : nullptr;
}

float MeasureCaption(Font* font, const std::string& text)
{
    Font* used = GetCaptionFont(font);
    // The element's font size factor is not in this width; DrawCaption multiplies it in.
    return used ? used->GetTextWidth(text) : 0.0f;
}

void DrawCaption(const GuiElement& element, Font* font, float fontSize, const Colour& colour,
                 const std::string& text, float textWidth)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    static const float s_heightMult = engine->GetConfigFloat("text-button-h-fontsize-mult");
    static const float s_heightOffset = engine->GetConfigFloat("text-button-h-offset");
    Font* used = GetCaptionFont(font);
    // Leaves before the size and colour are changed, so nothing has to be put back.
    if (!used)
        return;
    const float size = used->GetSize();
    const bool isHighlight = element.IsHighlight();
    const float scale = isHighlight && (element.IsMouseOver() || element.IsPressed()) ? 1.1f : 1.0f;
    const float offset = isHighlight && element.IsPressed() ? 0.1f : 0.0f;
    // The font object may serve other elements, so its size is changed only for this print. A font
    // of size 2 with factor 0.5 prints at 1.0, or at 1.1 while highlighted and pressed.
    used->SetSize(size * fontSize * scale);
    engine->PushColour(colour.R(), colour.G(), colour.B(), colour.A());
    float top = 0.0f;
    float left = 0.0f;
    element.GetAbsPos(top, left);
    // With left 10, width 8, text width 2 and factor 1 this is 10 + 4 - 3.7 = 10.3. The 1.1
    // enlargement is left out, so hovering does not move the print position.
    const float x = left + 0.5f * element.GetWidth() - 1.85f * textWidth * fontSize + offset;
    // The factor divides here, so it must not be 0.
    const float y = top - s_heightMult / fontSize + 0.5f * element.GetHeight() + s_heightOffset + offset;
    used->Print(x, y, text);
    engine->PopColour();
    used->SetSize(size);
}

}
