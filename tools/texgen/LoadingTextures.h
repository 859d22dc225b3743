#pragma once
#include <string>

namespace Tovu {
namespace TexGen {

// Writes the loading screens' pictures into the folder (ending in "/"): the
// loading bar's framed track "timer-track.bmp" and its bright fill
// "timer-fill.bmp", and the title picture "tkn1.bmp" with its alpha image
// "tkn1-a.bmp". False after a message.
bool WriteLoadingTextures(const std::string& folder);

}
}
