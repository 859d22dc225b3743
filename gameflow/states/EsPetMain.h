#pragma once
#include "foundation/math/VertexBase.h"
#include "world/running/EngineRunningBase.h"
#include "zoo/collisions/ZooCollisionPass.h"

#include <cstdint>
#include <string>

namespace Tovu {

class GuiElement;
class PetDayNightSky;

// The escape button's action: the pause menu ("pet-paused"), at once.
void PauseGame();

// The running zoo ("pet-main"), the state in which a zoo is played. It
// loads the zoo's shared pieces once at start-up (the zoo's types, the
// tutorial box, the HUD, the escape button, the sky, the floaters and
// flowers), builds the player screens with their cameras and control
// styles when a game starts, runs each frame of the zoo in a fixed order
// and draws it in a fixed pass order, turns mouse clicks in the world into
// clicks on objects, and routes keys and buttons to the HUD, the tutorial
// box, the object in use and the pause menu. Quitting the program while
// the zoo runs saves player 0's zoo and progress.
//
// Cameras: each screen's zoo camera follows its player. Its rates are per
// update, so each is updated exactly once a frame, at the start of the
// update (screen 0's first); drawing never moves it, so a state that draws
// the zoo behind its own screen shows it frozen.
//
// Walking: a press of the left button in the world (not on the tutorial
// box, the HUD, the escape button or the used object's own GUI) walks the
// keeper. While the button is held each drawing reads the point under the
// mouse right after the early pass (the scenery, pets, fruit and blocks),
// picks the object there and hands both to the keeper; a press released
// before the next drawing still gets that one click. The first click of
// each press prints its point on standard output, "Mouse on the ground at
// X, Y, Z." (two decimals), so that clicks in the running program can be
// followed.
//
// Night: each frame the sky's hour of the day sets the night brightness b,
// and the whole scene is drawn with the colour (b, b, 1, 1): 0.5 at
// midnight, rising to 1.0 at 6:00 and falling again from 18:00.
//
// Collisions: the player's object is checked against its room every
// frame, and one other object of the room per frame, in ascending id
// order, so that each is checked once in as many frames as the room has
// objects.
class EsPetMain : public EngineRunningBase {
public:
    EsPetMain();
    ~EsPetMain() override;

    // Registers the zoo's types and loads the tutorial box, the menu
    // screens' style (PetStyle, installed as the current screen style), the
    // HUD, the escape button ("esc-button.txt"), the sky, the floaters and
    // flowers.
    // False after its message on standard output at the first that fails.
    bool Load() override;
    // Rebuilds the screens, cameras and control styles for config
    // "num_players": 1 one screen for player 0, 2 two side by side,
    // anything else four quarter screens; a screen is made only for a
    // player whose object exists. Nothing unless PlaysTheGame, as for the
    // two below.
    void OnNewGame() override;
    // Room 0, and player 0 at ("player-init-x", 2, "player-init-z")
    // unless the demo runs; the HUD hidden.
    void OnNewLevel() override;
    // Player 0 into the level's current room, whose objects hear of it.
    void OnNewRoom() override;
    // Activated: the daylight clear colour and the song "tkn2.it". The
    // start screen ("pet-start") has loaded the zoo and started the game.
    void SetActive(bool active) override;
    // Night-tinted player screens.
    void Draw() override;
    void Update() override;
    // The running base's without the camera update (the update moved the
    // camera already): the sky under the camera's view, then the view.
    void SetUpView() override;
    void Draw2d() override;
    // The action button: every control style's second button.
    void OnButton1(bool down) override;
    // The four directions do nothing: the keeper walks to clicks.
    void OnUp(bool) override {}
    void OnDown(bool) override {}
    void OnLeft(bool) override {}
    void OnRight(bool) override {}
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnDoubleClick() override {}
    // Escape (27) pauses on its release; every other key goes to the
    // object in use.
    void OnKey(char key, bool down) override;
    // Lets the pictures being written finish, then SaveStartedZoo.
    void OnQuit() override;
    void DrawPlayerScene() override;
    void DrawPlayerOverlay() override;

    // The control style of player 0's screen.
    virtual SharedPtr<ControlStyle> CreateControlStyle();
    // Called in the middle of each frame's update; nothing here.
    virtual void UpdateHook() {}
    // Whether the game being started, or the room being entered, is this
    // state's to play: the zoo-play state plays every game but the attract
    // mode's while that runs. A state that does not play it leaves its
    // screens, cameras and level as they are.
    virtual bool PlaysTheGame() const;

    // Saves player 0's zoo and progress (SaveGame) once a game has started
    // here; before that the zoo holds nothing of the player's, and saving it
    // would put an empty zoo over the one on disc. A save that fails is
    // reported and told to the player in a message box, which stays seen
    // whatever screen follows. False only for a save that failed.
    bool SaveStartedZoo();

    // The camera of player screen i; null for an index without a screen.
    SharedPtr<Camera> GetCamera(int i) const;
    using EsSplitScreen::GetCamera;

    // One player screen of the window fractions x0 to x1, y0 to y1 (y as
    // the renderer's viewport measures it), with a new camera following
    // player i and the control style. False, adding nothing, when player i
    // has no object.
    bool AddPlayerScreen(int player, float x0, float x1, float y0, float y1, SharedPtr<ControlStyle> style);
    // The frame's collision pass over the current room (ZooCollisionPass).
    void CheckCollisions();
    // The object against every other object of the current room: a pet
    // notices each, and the object is told of each it meets that is
    // neither gone (2) nor dead (9). Nothing for a null, gone or dead
    // object or one that is neither a pet nor the keeper.
    void CheckObject(GameObject* object);
    // The object of the current room whose bounding sphere holds the point
    // and whose centre is nearest to it (the lower id on a tie); only
    // visible objects with a sphere and a collision volume count, not gone
    // ones, and never tasks, trees, scene sorters or houses. Null when none
    // holds it.
    GameObject* PickObject(const VertexBase& point);
    void UpdateNightBrightness();

    // The brightness for an hour of the day (0 to 24).
    static float NightBrightnessAt(float hour);
    float GetNightBrightness() const { return m_nightBrightness; }
    // One past the id of the object checked last (an id may be the largest
    // int).
    int64_t GetCollisionCursor() const { return m_collisions.GetCursor(); }
    // Null until Load made them.
    SharedPtr<GuiElement> GetEscapeButton() const;
    PetDayNightSky* GetSky() const { return m_sky; }
    // The last click the drawing handed the keeper: the point under the
    // mouse and the id of the object picked there (0 for none).
    const VertexBase& GetLastClickPoint() const { return m_lastClickPoint; }
    int GetLastClickId() const { return m_lastClickId; }

protected:
    // One frame of the zoo without the online client's replies: everything
    // of Update from keeping player 0 in the current room on.
    void UpdateZoo();

private:
    float m_nightBrightness = 1.0f;
    ZooCollisionPass m_collisions;
    SharedPtr<GuiElement> m_escButton;
    // The engine holds the sky.
    PetDayNightSky* m_sky = nullptr;
    bool m_isGameStarted = false;
    // A press that walks, not yet seen by a drawing.
    bool m_isClickPending = false;
    // The first click of the press is still to be printed.
    bool m_isClickToPrint = false;
    VertexBase m_lastClickPoint;
    int m_lastClickId = 0;
};

}
