#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/commands/GuiCommand.h"
#include "gui/screens/EngineStateText.h"

#include <string>
#include <vector>

namespace Tovu {

class GuiElement;
class GuiSendable;
class GuiTextButton;

// The choose-player screen ("choose-player"): before a new game each player
// picks a name from the roster, or a button for a new name, which leads to
// the name-entry screen ("get-name"). Four buttons fly in from below: the
// first names of the roster, then, while the roster has fewer than four
// names, one new-name button; the rest are disabled. In a two-player game
// the screen runs once per player and the second player cannot pick the
// first one's button. A back button leads to the back state.
//
// Once every player has a name the screen changes to the done state. The
// done and back states are shared by the class and empty until the game
// sets them; an empty name, or one that names no registered state, is
// ignored.
class EngineStateChoosePlayer : public EngineStateText {
public:
    static constexpr const char* kStateName = "choose-player";
    static constexpr int kNumButtons = 4;

    struct PlayerButton {
        SharedPtr<GuiSendable> sendable;
        // The text button inside the sendable; owned by it.
        GuiTextButton* button = nullptr;
        std::string name;
    };

    EngineStateChoosePlayer();
    ~EngineStateChoosePlayer() override;

    // The background, the back button and the four name buttons; false,
    // after a message, at the first one that cannot be had.
    bool Load() override;
    // Activation loads the roster and lays the buttons out for the current
    // player; deactivation does nothing.
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    // The space bar does nothing here.
    void OnButton1(bool down) override;

    // A new game for count players (1 or 2; any other count plays as one):
    // fresh player records, the first player to choose, and the name-entry
    // screen told the count.
    void SetNumPlayers(int count);
    // Button index (0 to 3) was chosen by the current player: a roster name
    // becomes the player's, a new-name button leads to "get-name".
    void OnPlayerSelected(int index);

    static void SetDoneState(const std::string& name);
    static const std::string& GetDoneState();
    static void SetBackState(const std::string& name);
    static const std::string& GetBackState();

    int GetNumPlayers() const { return m_numPlayers; }
    int GetCurrentPlayer() const { return m_currentPlayer; }
    const std::vector<PlayerButton>& GetButtons() const { return m_buttons; }
    // Null until loaded.
    GuiSendable* GetBackButton() const { return m_backButton.GetPtr(); }
    // The heading for the current player.
    std::string GetHeading() const;

private:
    // Shows the roster's names for the current player.
    void LayOutButtons();

    int m_numPlayers = 0;
    int m_currentPlayer = 0;
    SharedPtr<GuiSendable> m_backButton;
    std::vector<PlayerButton> m_buttons;
    int m_chosen = 0;
};

// The action of a name button: tells the registered choose-player screen
// which button was chosen. Never kept for undo.
class PlayerSelectCommand : public GuiCommand {
public:
    explicit PlayerSelectCommand(int index) : m_index(index) {}
    bool Do() override;
    int GetIndex() const { return m_index; }

private:
    int m_index = 0;
};

}
