#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateNameEntry.h"

#include <string>

namespace Tovu {

class GuiLayout;

// The name-entry screen ("get-name"): asks a new player of a game for a
// name, with an OK and a cancel button ("layout-player-get-name.txt").
// Return or OK takes the name: trimmed of surrounding spaces and lower-cased,
// it must not be empty and must not be in the roster already, or the screen
// stays and says why. A taken name enters the roster (saved at once) and the
// game's player record; after the last player the screen changes to the
// choose-player screen's done state, otherwise back to "choose-player" for
// the next player. Cancel leads to the game's main menu.
//
// Each activation starts with an empty text and player index 0; the caller
// sets the index after changing to the screen.
class EngineStateGetPlayerName : public EngineStateNameEntry {
public:
    static constexpr const char* kStateName = "get-name";
    static constexpr const char* kMainMenuStateName = "pet-main-menu";
    static constexpr const char* kLayoutFile = "layout-player-get-name.txt";

    EngineStateGetPlayerName();
    ~EngineStateGetPlayerName() override;

    // The text entry's files, then the layout; false when one cannot be had.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void Accept() override;

    void SetNumPlayers(int count);
    // 0-based: the player being asked.
    void SetPlayerIndex(int index);

    int GetNumPlayers() const { return m_numPlayers; }
    int GetPlayerIndex() const { return m_playerIndex; }
    // The prompt for the current player.
    std::string GetPrompt() const;
    // Null until loaded.
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    GuiElement* GetControls() const override;

    int m_numPlayers = 1;
    int m_playerIndex = 0;
    SharedPtr<GuiLayout> m_layout;
};

}
