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
    // Refuses a name that could not be a save file's name, and a new name
    // any of whose files is there already: the player would open those
    // files, and his own would stand under no roster name.
    std::string CheckRename(const std::string& oldName, const std::string& newName) override;
    void DeletePlayer(const std::string& name) override;
};

}
