#pragma once
#include "world/controls/ControlStyleMovePlayerBase.h"

namespace Tovu {

// STAND-IN for the zoo's own control style, which walks the keeper by
// mouse and comes with the zoo world. It walks the player with the arrow
// keys: up held walks forward at the walk speed, down held walks backwards
// at it, left and right held turn the player on the spot or while walking
// at the turn speed (left counter-clockwise seen from above, so that the
// player turns to its own left). Nothing held, or both keys of a pair
// held, leaves that motion stopped. The player's orientation is kept facing
// the way it walks.
//
// The keys only record what is held; the next Update applies it to the
// player, except while the player falls, so that a key pressed in the air
// takes effect on landing. While no key is held and none was pressed or
// released since the last time the keys were applied, the style leaves the
// player alone: the keeper's walk to a mouse click goes on.
class StandInKeyboardStyle : public ControlStyleMovePlayerBase {
public:
    StandInKeyboardStyle();

    void OnUp(bool down) override { Hold(m_isUpHeld, down); }
    void OnDown(bool down) override { Hold(m_isDownHeld, down); }
    void OnLeft(bool down) override { Hold(m_isLeftHeld, down); }
    void OnRight(bool down) override { Hold(m_isRightHeld, down); }
    // Forgets the held keys; the speeds stay as the constructor read them.
    void Reset() override;
    void Update() override;

private:
    void Hold(bool& key, bool down)
    {
        key = down;
        m_isChanged = true;
    }

    bool m_isUpHeld = false;
    bool m_isDownHeld = false;
    bool m_isLeftHeld = false;
    bool m_isRightHeld = false;
    // A key went down or up (or the keys were forgotten) since the keys
    // were last applied.
    bool m_isChanged = false;
};

}
