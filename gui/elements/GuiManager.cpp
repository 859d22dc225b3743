#include "gui/elements/GuiManager.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "gui/elements/GuiElement.h"

namespace Tovu {

namespace {

// STAND-INS for the text button and text elements of the GUI toolkit.
class GuiTextButton : public GuiElement {
};

class GuiText : public GuiElement {
};

GuiElement* CreateGuiTextButton()
{
    return new GuiTextButton;
}

GuiElement* CreateGuiText()
{
    return new GuiText;
}

void MakeGuiManager(SingleEngine&)
{
    Singleton<GuiManager>::Instance();
}

// The engine runs this hook at the end of its constructor (or at once when
// the engine already exists), whichever static initialiser comes first.
const bool s_isHookAdded = (SingleEngine::AddConstructionHook(&MakeGuiManager), true);

}

GuiManager::GuiManager()
{
    SingleGuiFactory* factory = Singleton<SingleGuiFactory>::Instance();
    factory->Add("gui-text-button", &CreateGuiTextButton);
    factory->Add("gui-text", &CreateGuiText);
}

}
