#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

namespace Tovu {

class GuiMenu;

// The screen of a lost zoo ("pet-game-over"), which the zoo fades to when
// its last pet has been eaten. The pet's last message waits in the held
// tutorial box: the screen lets it go, and while the box shows only the box
// is drawn and clicked. Once it is closed, the 3-D title of string "$$$15"
// fades in over four seconds (in yellow and orange) and, at once, the line
// "$$$16" and two buttons: yes ("button-yes.txt") starts the player's zoo
// again through the start state ("pet-start"), no fades back to the title
// ("pet-title"). Keys do nothing here; there is no time-out, and the zoo is
// not saved by this screen.
//
// The fade level is the screen's own and survives its visits: it starts
// again from 0 only after the tutorial box has shown.
class EsPetGameOver : public EngineStateText {
public:
    static constexpr const char* kStateName = "pet-game-over";
    // The title fades in by this much a second.
    static constexpr float kFadePerSecond = 0.25f;

    EsPetGameOver();
    ~EsPetGameOver() override;

    // Makes the 3-D title and loads the two buttons; false when a button
    // file does not load (the file reports why).
    bool Load() override;
    // Activated: prints "Game over." on standard output, lets the tutorial
    // box's held message go, and places the title (z -2, y config
    // "tkn-game-over-y").
    void SetActive(bool active) override;
    // The elapsed time and the tutorial box's reveal and pages.
    void Update() override;
    void Draw() override;
    void Draw2d() override;
    // To the tutorial box while it shows, else to the buttons.
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnKey(char, bool) override {}
    void OnTimeout() override {}

    float GetFadeLevel() const { return m_fadeLevel; }
    // Null until loaded; its two children are yes and no.
    GuiMenu* GetButtons() const { return m_buttons.GetPtr(); }

private:
    SharedPtr<GuiMenu> m_buttons;
    float m_fadeLevel = 0.0f;
};

}
