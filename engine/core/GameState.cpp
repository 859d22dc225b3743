/*
 * Keeps the settings and the current game's players, and writes both to the save folder. Load and
 * Save set the data root aside for the settings file through a scoped guard. SetDefaults ends in
 * Save, so a failed Load also writes the files.
 */
#include "engine/core/GameState.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <cstdlib>

namespace Tovu {

namespace {

// The settings file's path is used as it stands, so the data root is set
// aside while it is read or written.
class RootSetAside {
public:
    // The old root is copied before the body blanks it; the destructor puts it back on every way
    // out of the block, including the early return in Save.
    RootSetAside() : m_root(File::GetRoot()) { File::SetRoot(""); }
    ~RootSetAside() { File::SetRoot(m_root, "/"); }

private:
    std::string m_root;
};

}

bool GameState::Load()
{
    bool isLoaded = false;
    {
        RootSetAside plainPath;
        isLoaded = m_settings.Load(GetSaveDir() + m_fileName);
    }
    if (!isLoaded) {
        SetDefaults();
        return false;
    }
    return true;
}

bool GameState::Save()
{
    {
        RootSetAside plainPath;
        if (!m_settings.Save(GetSaveDir() + m_fileName))
            return false;
    }
    for (int i = 0; i < static_cast<int>(m_players.size()); ++i) {
        File file(true, File::kImplPlain);
        const std::string name = GetSaveDir() + "playerinfo-" + ToString(i) + ".txt";
        if (!file.OpenWrite(name, File::kCurrentVersion, false, false, true)) {
            ReportError("Failed to open player info file for writing.");
            return false;
        }
        bool isSaved = m_players[i]->Save(&file);
        // Close comes first in the test so that the file is closed even when the player's own save
        // failed.
        if (!file.Close() || !isSaved)
            return false;
    }
    return true;
}

std::string GameState::Get(const std::string& key) const
{
    return m_settings.GetValue(key);
}

float GameState::GetFloat(const std::string& key) const
{
    return static_cast<float>(std::atof(m_settings.GetValue(key).c_str()));
}

void GameState::Set(const std::string& key, const std::string& value, bool save)
{
    m_settings.Set(key, value);
    if (save)
        Save();
}

void GameState::SetFloat(const std::string& key, float value, bool save)
{
    Set(key, ToStringFloat(value), save);
}

bool GameState::SetDefaults()
{
    m_settings.Clear();
    // The values are set without saving, so the files are written once, by the Save at the end.
    Set("fullscreen", "y", false);
    SetFloat("sound", 1.0f, false);
    SetFloat("music", 1.0f, false);
    return Save();
}

void GameState::AddPlayer(PlayerInfo* player)
{
    m_players.push_back(SharedPtr<PlayerInfo>(player));
}

}
