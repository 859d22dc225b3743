#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

namespace Tovu {

class GuiElement;

// The engine's title screen, the base of a game's title state: a
// full-screen background, a start button that changes at once to the
// game's main menu ("pet-main-menu"), and the title song ("title_song",
// "hammers.it" by default) started on activation and left playing when it
// already plays.
//
// It is not registered itself. Its time-out of 10 seconds restarts on every
// activation and, once passed, calls OnTimeout on every frame; OnTimeout
// does nothing here, and a derived title gives it its meaning.
//
// The exit button is loaded and made ready to quit, but this screen neither
// draws it nor passes input to it; a derived title may.
class EngineStateTitle : public EngineStateText {
public:
    static constexpr float kTimeout = 10.0f;
    static constexpr const char* kMainMenuStateName = "pet-main-menu";

    EngineStateTitle();
    ~EngineStateTitle() override;

    void SetActive(bool active) override;
    // False after a message when the background or a button cannot be had.
    bool Load() override;
    // Draws the background only; the time is counted by the base Update.
    void Draw() override;
    void Draw2d() override;
    // The space bar does nothing here.
    void OnButton1(bool down) override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnTimeout() override;

    // Null until Load has made them.
    GuiElement* GetStartButton() const { return m_startButton.GetPtr(); }
    GuiElement* GetExitButton() const { return m_exitButton.GetPtr(); }

protected:
    SharedPtr<GuiElement> m_startButton;
    SharedPtr<GuiElement> m_exitButton;
};

}
