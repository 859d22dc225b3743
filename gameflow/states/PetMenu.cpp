/*
 * Builds a column of flying buttons from a text file and sets it in motion. LoadPetMenu prepares
 * the button creator and the font, reads the items and then attaches the actions; each of its
 * three failures is reported through the file and gives a null pointer, so the result must be
 * tested before use. FlyPetMenuIn works on a finished menu and can be run again, since it puts the
 * tiles back at their start first.
 */
#include "gameflow/states/PetMenu.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "scene/text/FontManager.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/styles/GameFont.h"

namespace Tovu {

namespace {

constexpr const char* kButtonFile = "player-name-button.txt";
constexpr float kFlightStartTop = 20.0f;

}

SharedPtr<GuiMenu> LoadPetMenu(const std::string& fileName, const std::string& title, float itemWidth,
                               float itemHeight, const std::vector<GuiElement::CommandFunc>& actions)
{
    SharedPtr<ButtonCreator> creator(new SendableButtonCreator);
    creator->SetButtonFile(kButtonFile);
    creator->SetSize(itemWidth, itemHeight);
    SharedPtr<GuiMenu> menu(new GuiMenu);
    menu->SetButtonCreator(creator);
    menu->SetFont(GetGameFont());

    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open " + title + " file");
        return SharedPtr<GuiMenu>();
    }
    if (!menu->Load(&file)) {
        file.ReportError("Failed to load " + title + " file");
        return SharedPtr<GuiMenu>();
    }
    // Every item the screen acts on must be there: a shorter file would
    // leave a choice of the menu out.
    const int numActions = static_cast<int>(actions.size());
    if (menu->GetNumChildren() < numActions) {
        file.ReportError("Expected " + std::to_string(numActions) + " items in the " + title + " file, found " +
                         std::to_string(menu->GetNumChildren()));
        return SharedPtr<GuiMenu>();
    }
    for (int i = 0; i < numActions; ++i)
        menu->GetChild(i)->SetCommandFunc(actions[static_cast<size_t>(i)]);
    return menu;
}

void FlyPetMenuIn(GuiMenu& menu, float spacing, float seconds, float delayPerItem)
{
    for (int i = 0; i < menu.GetNumChildren(); ++i) {
        auto* tile = dynamic_cast<GuiSendable*>(menu.GetChild(i).GetPtr());
        if (!tile)
            continue;
        // A child that is no tile is passed over but still uses up its index, so the rows of the
        // others do not close up.
        tile->SetLocalPos(kFlightStartTop, 0.0f);
        // With spacing 2, seconds 0.5 and delayPerItem 0.1, item 3 flies to row 6 in 0.8 seconds,
        // while item 0 takes 0.5.
        tile->SendTo(0.0f, float(i) * spacing, seconds + float(i) * delayPerItem);
    }
}

}
