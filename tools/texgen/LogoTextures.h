#pragma once
#include <string>

namespace Tovu {
namespace TexGen {

// Writes the studio card the program opens with into the folder (ending in
// "/"): "logo5.bmp", a dark plate with a gold-ringed paw print over the
// words "TOVU" and "KOLBRIN", and its alpha image "logo5-a.bmp", which cuts
// the plate's rounded corners. False after a message.
bool WriteLogoTextures(const std::string& folder);

}
}
