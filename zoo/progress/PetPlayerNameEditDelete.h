#pragma once
#include "gui/players/PlayerNames.h"

#include <string>

namespace Tovu {

// Moves and removes a player's zoo files when the roster renames or deletes
// the player: the zoo, its binary form (the zoo's name with "b" appended)
// and the progress file, in that order. Screenshots stay as they are. A
// name that could not be a save file's name (IsSafeSaveName) is refused
// with a message and touches no file, and so is a rename that would put a
// file over one of the new name that is there already.
class PetPlayerNameEditDelete : public GameSpecificEditDelete {
public:
    void RenamePlayer(const std::string& oldName, const std::string& newName) override;
    void DeletePlayer(const std::string& name) override;
};

}
