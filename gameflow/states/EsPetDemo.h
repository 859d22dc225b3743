#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/sprites/TexturedQuad.h"
#include "gameflow/states/EsPetMain.h"
#include "gameflow/states/ZooBeginning.h"

namespace Tovu {

class GuiLayout;

// The attract mode ("pet-demo"), which the title and the main menu turn to
// when nobody touches them. Each visit loads the demo zoo ("demo.tovu2")
// afresh, plays it as the temporary player "game over", who is never
// saved, in one of its rooms 0 to 3 chosen at random, and lets that room's
// script ("demo-script" + room + ".txt") walk the keeper about. The zoo is
// letterboxed, with the title picture ("tkn1.bmp") and the layout
// "demo-gui-layout.txt" over it, whose "start-button" opens the main menu
// ("pet-main-menu"). The release of any key (or of the first button)
// returns to the title ("pet-title") at once; after config
// "demo-max-time" seconds the demo fades back to it. No song of its own,
// no HUD, tutorial box or hearts, no online client.
//
// The demo sets itself up only for the game it starts itself: a real
// game's start leaves its screens and level alone, whatever the order of
// the states' names. Leaving it lets go of the demo zoo: its screens,
// cameras and control styles and its hold on the level, so that nothing of
// it lives on into the game that follows.
//
// A demo level that fails to load, or a script that cannot be read, is
// reported; the demo plays on with what there is.
class EsPetDemo : public EsPetMain {
public:
    static constexpr const char* kStateName = "pet-demo";
    static constexpr const char* kLevelName = "demo.tovu2";
    // The level id the demo zoo is built under, as the start-up loading
    // builds it: apart from the player's zoo (0).
    static constexpr int kLevelId = 1;

    EsPetDemo();
    ~EsPetDemo() override;

    // The zoo-play state's, then player 0 at (0, 2, 0), unturned.
    void OnNewLevel() override;
    // Activated: the time limit, the temporary player, the letterbox on and
    // the demo zoo's beginning (ZooBeginning), whose load runs over the
    // frames that follow. Once it has loaded (or failed, and what there is
    // plays) the game starts, the demo's time counts from 0 and "Playing the
    // demo in room R." goes to standard output.
    // Deactivated: the load dropped, the letterbox off and the demo zoo let
    // go.
    void SetActive(bool active) override;
    // The title picture (with its alpha "tkn1-a.bmp") and the layout; false
    // after "Failed to load title TQ" or "Failed to load demo gui".
    bool Load() override;
    // The letterbox's black bars, then the player screens, night-tinted,
    // inside it.
    void Draw() override;
    // A share of the demo zoo's load while it loads; then the zoo's frame
    // without the online client.
    void Update() override;
    // The layout, the control style's own drawing and the title picture.
    void Draw2d() override;
    // As a key.
    void OnButton1(bool down) override;
    // To the layout only.
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    // A release returns to the title at once; presses do nothing.
    void OnKey(char key, bool down) override;
    // Fades back to the title.
    void OnTimeout() override;
    void DrawPlayerOverlay() override {}
    // A demo control style on a room chosen at random (rand() % 4), with
    // the keeper moved into it and its script loaded.
    SharedPtr<ControlStyle> CreateControlStyle() override;
    // Only while the demo is the current state.
    bool PlaysTheGame() const override;

    // Null until loaded.
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }
    // The room the last visit chose; -1 before any.
    int GetChosenRoom() const { return m_chosenRoom; }
    // The demo zoo is still loading; its game has not started.
    bool IsLoading() const { return m_beginning.IsLoading(); }

private:
    void WorkOnTheLoad();

    ZooBeginning m_beginning;
    TexturedQuad m_title;
    SharedPtr<GuiLayout> m_layout;
    int m_chosenRoom = -1;
};

}
