#pragma once

namespace Tovu {

class File;
class Font;

// Readers of the values the GUI records share. Each answers false without a
// message of its own except where said; the caller reports the item.

// The next data line as a number. A value that is not finite (an overflow,
// "inf", "nan") is a broken record, as a missing one is: sizes and places
// must stay usable numbers.
bool GetGuiFloat(File* file, float& value);

// The next data line as the name of a font of the font manager. Reports "No
// font face" when the line is missing and "Bad font face: " and the name
// when no font has that name.
bool GetGuiFont(File* file, Font*& font);

}
