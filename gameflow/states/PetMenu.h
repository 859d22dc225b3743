#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/elements/GuiElement.h"

#include <string>
#include <vector>

namespace Tovu {

class GuiMenu;

// The pet game's menus (the main menu, the pause menu): a column of items,
// each a button of "player-name-button.txt" lettered in the game's font inside
// a GuiSendable tile of its own, so that the items fly into place when the
// menu opens. The item texts come from a menu file: its number of items,
// then one text a line.

// Builds the menu from the menu file (versioned, from the archive when one
// is open) with items of the size given, and gives its first items the
// actions in order; items beyond them get none. Null after a report through
// the file when it cannot be opened ("Couldn't open <title> file"), does
// not load ("Failed to load <title> file") or holds fewer items than there
// are actions.
SharedPtr<GuiMenu> LoadPetMenu(const std::string& fileName, const std::string& title, float itemWidth,
                               float itemHeight, const std::vector<GuiElement::CommandFunc>& actions);

// Puts each tile at row 20, column 0 (below the screen) and sends tile i to
// column 0, row i × spacing of the menu, in seconds + i × delayPerItem.
void FlyPetMenuIn(GuiMenu& menu, float spacing, float seconds, float delayPerItem);

}
