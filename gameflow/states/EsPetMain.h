#pragma once
#include "foundation/math/VertexBase.h"
#include "world/running/EngineRunningBase.h"
#include "zoo/ambience/PlayerTrail.h"

#include <string>

namespace Tovu {

// STAND-IN for the running zoo ("pet-main"), the zoo-play state of the
// game, until the zoo world is built. It plays the first level of a new
// player: its Load (a step of the engine's start-up loading) installs the
// zoo's day-and-night sky (whose own load may fail without stopping the
// game), loads the floaters and flowers (which must load) and loads
// "level0.tovu2" whole through the level server. The first time it becomes
// active it starts the game, which gives it one player screen covering the
// window, seen through the zoo camera following the keeper, and one control
// style: the STAND-IN keyboard style, whose arrow keys walk the player. The
// player is the registered object with id 1: the zookeeper the level's
// "characters" worker makes (STAND-IN, see StandInKeeperWorker), looked up
// again whenever a room is entered; without such a free-moving object the
// style has no player and the keys do nothing.
//
// While the left button is held the keeper walks to the point under the
// mouse (PetPlayer::ClickAt every frame, with no object picked); a release
// lets it walk on to the last point, and entering a room ends the hold.
// Each new level starts in its room 0, and whenever a room is entered (a
// new game, a portal) the player is moved into it. After each frame's
// update the objects the player touches are told so, which is how the
// player goes through the portals between the zoo's rooms.
//
// Each frame updates the camera once, at the start of the update (drawing
// never moves it, so a state that draws the zoo behind its own screen shows
// it frozen), then the objects, then the floaters and flowers. It draws the
// scene as the zoo draws it: the sky while the camera looks up, the
// scenery, the early pass, the point under the mouse read right after it,
// before anything stands in front of the ground, the keeper's trail and
// the other objects, the flowers, the shadows, the floaters, and last the
// objects drawn last. After a left click it prints that point once on
// standard output: "Mouse on the ground at X, Y, Z." (two decimals).
class EsPetMain : public EngineRunningBase {
public:
    static constexpr const char* kLevelName = "level0.tovu2";
    static constexpr int kPlayerId = 1;
    static constexpr int kStartRoom = 0;

    EsPetMain();
    ~EsPetMain() override;

    // False after a message: the floaters, the flowers or the level did not
    // load.
    bool Load() override;
    void SetActive(bool active) override;
    // Empties the players and adds the one screen with its zoo camera
    // (following player 0, looking up at the sky at first) and the keyboard
    // style.
    void OnNewGame() override;
    // Makes room 0 of the level server's level current.
    void OnNewLevel() override;
    // Moves the player into the level's current room, then the running
    // base's, then the player is handed to the keyboard style.
    void OnNewRoom() override;
    // The camera of each screen, the keeper's trail, the running base's,
    // the objects the player touches told so, the floaters and flowers.
    void Update() override;
    // The running base's without the camera update: the view and the sky.
    void SetUpView() override;
    void DrawPlayerScene() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The point under the mouse as the last drawing read it.
    const VertexBase& GetMousePoint() const { return m_mousePoint; }
    const PlayerTrail& GetTrail() const { return m_trail; }

private:
    // STAND-IN for the zoo player's own contact handling: every object of
    // the current room, other than the player and not hidden, whose sphere
    // meets the player's is told that the player touches it (a portal then
    // takes the player through). The end of a contact is not reported.
    void TellWhatThePlayerTouches();

    // STAND-IN for the trail the zoo's keeper holds and updates and draws
    // itself; until the keeper is the zoo's, the state does it for him.
    PlayerTrail m_trail;
    bool m_isGameStarted = false;
    bool m_isPointWanted = false;
    // A press not yet seen by a draw.
    bool m_isClickPending = false;
    VertexBase m_mousePoint;
};

}
