/*
 * Turns one line of a GUI file into an element, using the line as the key into the registered
 * creators; both failures are reported through the file.
 */
#include "gui/elements/SingleGuiFactory.h"

#include "foundation/files/File.h"

namespace Tovu {

SharedPtr<GuiElement> SingleGuiFactory::CreateFromFile(File* file)
{
    std::string name;
    if (!file->GetDataLine(name)) {
        file->ReportError("Expected GUI element name.");
        return SharedPtr<GuiElement>();
    }
    SharedPtr<GuiElement> element(Create(name));
    if (!element) {
        file->ReportError("Bad GUI type name: '" + name + "'");
        return SharedPtr<GuiElement>();
    }
    return element;
}

}
