#pragma once
#include "foundation/math/VertexBase.h"
#include "world/running/EngineRunningBase.h"

#include <string>

namespace Tovu {

// STAND-IN for the running zoo ("pet-main"), the zoo-play state of the
// game, until the zoo world is built; its sky stands in for the zoo's
// day-night sky. It plays the first level of a new player: its Load
// (a step of the engine's start-up loading) installs a sky that lights the
// outdoor rooms with plain daylight ("Normal.lite") and loads
// "level0.tovu2" whole through the level server. The first time it becomes
// active it starts the game, which gives it one player screen covering the
// window, seen through a fixed camera above and behind the middle of the
// zoo, looking down at the ground, and one control style: the STAND-IN
// keyboard style, whose arrow keys walk the player. The player is the
// registered object with id 1 (the keeper the level's "characters" worker
// makes), looked up again whenever a room is entered; without such a
// free-moving object the style has no player and the keys do nothing.
// Each new level starts in its room 0, and whenever a room is entered (a
// new game, a portal) the player is moved into it. After each frame's
// update the objects the player touches are told so, which is how the
// player goes through the portals between the zoo's rooms.
//
// Each frame it draws the scene as the running base does and reads the
// point under the mouse right after the scenery, before anything stands in
// front of the ground. After a left click it prints that point once on
// standard output: "Mouse on the ground at X, Y, Z." (two decimals).
class EsPetMain : public EngineRunningBase {
public:
    static constexpr const char* kLevelName = "level0.tovu2";
    static constexpr int kPlayerId = 1;
    static constexpr int kStartRoom = 0;

    EsPetMain();
    ~EsPetMain() override;

    // False after a report: the sky's light set or the level did not load.
    bool Load() override;
    void SetActive(bool active) override;
    // Empties the players and adds the one screen with its camera and the
    // keyboard style.
    void OnNewGame() override;
    // Makes room 0 of the level server's level current.
    void OnNewLevel() override;
    // Moves the player into the level's current room, then the running
    // base's, then the player is handed to the keyboard style.
    void OnNewRoom() override;
    // The running base's, then the objects the player touches are told so,
    // then the game progression's step.
    void Update() override;
    void DrawPlayerScene() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The point under the mouse as the last drawing read it.
    const VertexBase& GetMousePoint() const { return m_mousePoint; }

private:
    // STAND-IN for the zoo player's own contact handling: every object of
    // the current room, other than the player and not hidden, whose sphere
    // meets the player's is told that the player touches it (a portal then
    // takes the player through). The end of a contact is not reported.
    void TellWhatThePlayerTouches();

    bool m_isGameStarted = false;
    bool m_isPointWanted = false;
    VertexBase m_mousePoint;
};

}
