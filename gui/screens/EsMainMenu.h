#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

namespace Tovu {

class GuiElement;

// The engine's main menu, for a game that registers it (the pet game has a
// menu of its own and constructs none): buttons for a one-player and a
// two-player game, practise (a one-player game), a two-player online game,
// options, editing the player names and quitting, centred on column 12.5.
// The two-player and online buttons show only where the configuration
// allows them ("two-player-allowed", "two-player-online-allowed" "y"), and
// the column closes up round the ones not shown; the practise button is
// loaded and answers clicks but is never drawn. After 30 seconds without a
// choice the menu goes back to the title ("pet-title").
//
// The layout settings are read when the menu loads.
class EsMainMenu : public EngineStateText {
public:
    static constexpr float kTimeout = 30.0f;
    static constexpr const char* kTitleStateName = "pet-title";
    static constexpr const char* kMainMenuStateName = "pet-main-menu";

    enum Button { OnePlayer, TwoPlayers, Practise, TwoPlayersOnline, Quit, Options, EditNames, kNumButtons };

    EsMainMenu();
    ~EsMainMenu() override;

    // The background ("title_bg") and the seven buttons, in the order of
    // Button; false at the first one that cannot be had (with a message on
    // standard output for a button).
    bool Load() override;
    // Plays the menu song ("menu_song"), restarts the time-out and lays the
    // buttons out.
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    // Every loaded button hears the click, drawn or not.
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    // The space bar does nothing here.
    void OnButton1(bool down) override;
    void OnTimeout() override;

    // Null until loaded.
    GuiElement* GetButton(Button button) const { return m_buttons[button].GetPtr(); }

private:
    SharedPtr<GuiElement> m_buttons[kNumButtons];
    bool m_isTwoPlayerAllowed = false;
    bool m_isOnlineAllowed = false;
    float m_spacing = 0.0f;
    float m_firstRow = 0.0f;
};

}
