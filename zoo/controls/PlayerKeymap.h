#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/controls/Keymap.h"

namespace Tovu {

class ControlStyle;

// The key map of player i's control style (i from 0 to 3): the key file
// that config "keymap_player_<i>" names ("keymap.cfg"), read from the save
// folder, whatever the data root. Its entries "5" and "6" give the keys of
// the second and third buttons, which in the zoo run the action key (see
// Keymap for the file's form). Without the file the key map binds no key
// and nothing is printed; a file that is there but cannot be read is
// reported by Keymap::Load. Never null.
SharedPtr<Keymap> LoadPlayerKeymap(int player, ControlStyle* style);

// Where LoadPlayerKeymap reads player i's key file.
std::string GetPlayerKeymapPath(int player);

}
