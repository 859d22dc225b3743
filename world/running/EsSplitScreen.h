#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/cameras/Camera.h"
#include "world/controls/ControlStyle.h"
#include "world/controls/Keymap.h"
#include "engine/core/EngineState.h"
#include "world/running/PlayerScreen.h"

#include <vector>

namespace Tovu {

// An engine state for one to four players at once. Player i has the player
// screen, the control style and the key map at index i of the state's three
// lists, which a derived state fills and empties. Each frame the state draws
// every player screen in turn (each asks the state back to draw its 3-D
// scene and its overlay) and updates every control style; every input call
// goes to every control style, every key to every key map.
//
// The current player index is the index the state's own loops are at: the
// screen being drawn, the control style being updated. A loop leaves it equal
// to the number of elements; code that asks for the camera outside the loops
// sets it first.
class EsSplitScreen : public EngineState {
public:
    EsSplitScreen();
    ~EsSplitScreen() override;

    // Each screen between a matrix push and pop, the whole-window viewport
    // set again after each; with no screen nothing at all.
    void Draw() override;
    // The base update (elapsed time, time-out), then every control style.
    void Update() override;
    // Each screen's overlay, then the whole-window viewport (also with no
    // screen).
    void Draw2d() override;
    // The camera of the screen at the current player index; null when the
    // index names no screen.
    SharedPtr<GameObject> GetCamera() override;
    void OnResize(int width, int height) override;
    void OnButton2(bool down) override;
    void OnButton3(bool down) override;
    void OnUp(bool down) override;
    void OnDown(bool down) override;
    void OnLeft(bool down) override;
    void OnRight(bool down) override;
    void OnJoyX(float x) override;
    void OnJoyY(float y) override;
    void OnMousePos(int x, int y) override;
    // Goes to the control styles only: no OnButton1 is made of the click.
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    // Every key map in list order; each calls the operation bound to the key
    // on its own control style.
    void OnKey(char key, bool down) override;

    // Draws the 3-D scene of the screen at the current player index.
    virtual void DrawPlayerScene() = 0;
    // Draws that screen's 2-D overlay; nothing here.
    virtual void DrawPlayerOverlay() {}

    // The camera as a Camera, as GetCamera answers.
    SharedPtr<Camera> GetPlayerCamera() const;
    int GetCurrentPlayer() const { return m_currentPlayer; }
    void SetCurrentPlayer(int index) { m_currentPlayer = index; }

    // The screen becomes the state's to draw (its owner is set).
    void AddPlayerScreen(SharedPtr<PlayerScreen> screen);
    void AddControlStyle(SharedPtr<ControlStyle> style);
    void AddKeymap(SharedPtr<Keymap> keymap);
    // Empties all three lists.
    void ClearPlayers();
    int GetNumPlayerScreens() const { return static_cast<int>(m_screens.size()); }
    int GetNumControlStyles() const { return static_cast<int>(m_controlStyles.size()); }
    int GetNumKeymaps() const { return static_cast<int>(m_keymaps.size()); }
    // i must be a valid index.
    SharedPtr<PlayerScreen> GetPlayerScreen(int i) const;
    SharedPtr<ControlStyle> GetControlStyle(int i) const;
    SharedPtr<Keymap> GetKeymap(int i) const;

protected:
    std::vector<SharedPtr<PlayerScreen>> m_screens;
    int m_currentPlayer = 0;
    std::vector<SharedPtr<ControlStyle>> m_controlStyles;
    std::vector<SharedPtr<Keymap>> m_keymaps;

private:
    // Calls the operation on every control style, in list order.
    template <class Call>
    void ForEachControlStyle(Call call);
};

}
