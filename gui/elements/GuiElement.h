#pragma once
#include "foundation/core/Factory.h"
#include "foundation/core/Shareable.h"

#include <string>

namespace Tovu {

// The base of every widget of the 2-D overlay, held by SharedPtr.
// Minimal for now: the widgets themselves come with the GUI toolkit.
class GuiElement : public Shareable {
public:
    ~GuiElement() override;
};

// Makes GUI elements by type name ("gui-text-button", "gui-text", ...);
// Singleton<SingleGuiFactory> is the one factory.
class SingleGuiFactory : public Factory<GuiElement, std::string> {
};

}
