/*
 * Each reader fills a local first and hands it over only on success, so a failed read leaves the
 * caller's variable as it was.
 */
#include "gui/elements/GuiRecords.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "scene/text/FontManager.h"

#include <cmath>
#include <string>

namespace Tovu {

bool GetGuiFloat(File* file, float& value)
{
    float read = 0.0f;
    if (!file->GetFloat(read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool GetGuiFont(File* file, Font*& font)
{
    std::string name;
    if (!file->GetDataLine(name)) {
        // Returning here keeps a missing line from also being reported as a bad face.
        file->ReportError("No font face");
        return false;
    }
    Font* found = Singleton<FontManager>::Instance()->GetFont(name);
    if (!found) {
        file->ReportError("Bad font face: " + name);
        return false;
    }
    font = found;
    return true;
}

}
