#pragma once
#include "foundation/core/Factory.h"
#include "foundation/core/SharedPtr.h"
#include "gui/elements/GuiElement.h"

#include <string>

namespace Tovu {

class File;

// Makes GUI elements by type name ("gui-text-button", "gui-text", and the
// types a game adds); Singleton<SingleGuiFactory> is the one factory.
// Registering a name again replaces its creator.
class SingleGuiFactory : public Factory<GuiElement, std::string> {
public:
    // Reads the type-name line of a child record and makes the element,
    // without loading its record, which the caller does next. Null after a
    // message when the line is missing or names no type.
    SharedPtr<GuiElement> CreateFromFile(File* file);
};

}
