#pragma once
#include "foundation/core/Colour.h"

#include <string>

namespace Tovu {

class Font;
class GuiElement;

// The font a caption is measured and drawn with: the element's own, or the
// message writer's default font when it has none. Null when neither exists.
Font* GetCaptionFont(Font* font);

// The width of the text in the caption font, 0 without a font.
float MeasureCaption(Font* font, const std::string& text);

// Draws one line of caption text, of measured width textWidth, centred on
// the element's middle column and placed on its rows, in the text colour.
// With the highlight flag set the text is 1.1 times larger while the
// element is over or pressed, and moves 0.1 right and down while pressed.
// The font's own size is given back afterwards.
void DrawCaption(const GuiElement& element, Font* font, float fontSize, const Colour& colour,
                 const std::string& text, float textWidth);

}
