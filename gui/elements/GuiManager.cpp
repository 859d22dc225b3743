#include "gui/elements/GuiManager.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "gui/buttons/GuiText.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/elements/SingleGuiFactory.h"

namespace Tovu {

namespace {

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
