#pragma once
#include "engine/core/PlayerInfo.h"
#include "foundation/files/ConfigFile.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

// The zoo server's script folder when the settings name none: the game's
// own server (tovu-zoo-server) at its default port on this machine, so a
// player who starts it needs no setting. Where none runs, the online
// requests fail at once, without a name look-up, and the game plays on.
constexpr const char* kDefaultServer = "127.0.0.1:7380/tovu-kolbrin";

// What the program keeps between runs besides the players' own saves: the
// screen, sound, music and server settings of the settings file in the save
// folder ("gs.cfg", keys "fullscreen", "fullscreen-width",
// "fullscreen-height", "sound", "music", "server"), and the players of the
// current game. The engine owns the one GameState.
class GameState {
public:
    GameState() = default;
    virtual ~GameState() = default;

    // Reads the settings file from the save folder. When it cannot be read
    // the defaults are set and written, and the answer is false.
    virtual bool Load();
    // Writes the settings file, then one "playerinfo-<i>.txt" per player
    // beside it in the save folder. False (reported) at the first file that
    // could not be written; later players are not written.
    virtual bool Save();

    // Empty when the key is missing.
    std::string Get(const std::string& key) const;
    // 0 when the key is missing or not a number.
    float GetFloat(const std::string& key) const;
    // With save, Save follows at once.
    void Set(const std::string& key, const std::string& value, bool save);
    // The value is kept with six decimals.
    void SetFloat(const std::string& key, float value, bool save);
    // Full screen, sound and music at 1; then saves and answers as Save.
    bool SetDefaults();

    // The state shares the player from then on.
    void AddPlayer(PlayerInfo* player);
    void ClearPlayers() { m_players.clear(); }
    // No range check: the index must be that of an added player.
    PlayerInfo* GetPlayer(int index) const { return m_players[index].GetPtr(); }
    int GetNumPlayers() const { return static_cast<int>(m_players.size()); }

    void SetCurrentPlayer(int index) { m_currentPlayer = index; }
    int GetCurrentPlayer() const { return m_currentPlayer; }
    void SetStartFlag(bool isSet) { m_startFlag = isSet; }
    bool GetStartFlag() const { return m_startFlag; }

    // The settings file's name inside the save folder; start-up sets "gs.cfg".
    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    ConfigFile m_settings;
    std::string m_fileName;
    int m_currentPlayer = 0;
    std::vector<SharedPtr<PlayerInfo>> m_players;
    bool m_startFlag = true;
};

}
