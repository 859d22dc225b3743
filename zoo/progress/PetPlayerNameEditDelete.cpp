#include "zoo/progress/PetPlayerNameEditDelete.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace Tovu {

namespace {

// The player's zoo, its binary form and its progress file, in the order
// they are moved or removed.
std::vector<std::string> PlayerFiles(const std::string& name)
{
    const PetPlayerInfo player(0, name, false, false);
    const std::string zoo = player.GetZooFileName();
    return {zoo, zoo + "b", player.GetProgressFileName()};
}

}

void PetPlayerNameEditDelete::RenamePlayer(const std::string& oldName, const std::string& newName)
{
    if (!IsSafeSaveName(oldName) || !IsSafeSaveName(newName)) {
        ReportError("Bad player name for a save file: no file of the player is renamed.");
        return;
    }
    const std::vector<std::string> from = PlayerFiles(oldName);
    const std::vector<std::string> to = PlayerFiles(newName);
    // A file of the new name that is there already belongs to a player the
    // roster no longer holds (a roster file that could not be read was set
    // aside): a move would put this player's file over it. Then nothing is
    // moved, so that the files stay in their pairs. A file of the new name
    // whose old one has gone was moved by an earlier, unfinished rename.
    for (size_t i = 0; i < from.size(); ++i) {
        struct stat info;
        if (stat(from[i].c_str(), &info) == 0 && stat(to[i].c_str(), &info) == 0) {
            ReportError("Couldn't move the files of " + oldName + " to " + newName + ": " + to[i] +
                        " is there already; no file of either player is moved.");
            return;
        }
    }
    // A file that is not there (a zoo never saved in binary form) is no
    // reason to leave the others behind.
    for (size_t i = 0; i < from.size(); ++i)
        std::rename(from[i].c_str(), to[i].c_str());
}

std::string PetPlayerNameEditDelete::CheckRename(const std::string& oldName, const std::string& newName)
{
    if (!IsSafeSaveName(oldName) || !IsSafeSaveName(newName))
        return "Bad player name for a save file";
    for (const std::string& path : PlayerFiles(newName)) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            return "Couldn't rename " + oldName + " to " + newName + ": " + path + " is there already";
    }
    return std::string();
}

void PetPlayerNameEditDelete::DeletePlayer(const std::string& name)
{
    if (!IsSafeSaveName(name)) {
        ReportError("Bad player name for a save file: no file of the player is deleted.");
        return;
    }
    for (const std::string& path : PlayerFiles(name))
        RemoveFile(path);
}

}
