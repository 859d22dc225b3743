#pragma once
#include <string>

namespace Tovu {
namespace TexGen {

// Writes the GUI's and the HUD's pictures into the folder (ending in "/"):
// the button face "gui-button-3.bmp" and its alpha image "gui-button-1.bmp",
// the hearts display's icons "heart4.bmp" and "pet-count.bmp", the options'
// sound icons with their shared alpha image, the exit icon and the speech
// bubble over a pet, each with its alpha image where it has one. False
// after a message.
bool WriteIconTextures(const std::string& folder);

}
}
