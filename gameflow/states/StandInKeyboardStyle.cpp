/*
 * Turns the held arrow keys into a forward and a turning speed for the player.
 */
#include "gameflow/states/StandInKeyboardStyle.h"

namespace Tovu {

StandInKeyboardStyle::StandInKeyboardStyle()
{
    StandInKeyboardStyle::Reset();
}

void StandInKeyboardStyle::Reset()
{
    m_isUpHeld = false;
    m_isDownHeld = false;
    m_isLeftHeld = false;
    m_isRightHeld = false;
    // Counts as a change, so that the next Update that gets through runs once with no key held and
    // stops the motion.
    m_isChanged = true;
}

void StandInKeyboardStyle::Update()
{
    if (!m_player || m_player->IsFalling())
        return;
    if (!m_isChanged && !m_isUpHeld && !m_isDownHeld && !m_isLeftHeld && !m_isRightHeld)
        return;
    // Cleared only after the falling test, so a change made in the air is not lost.
    m_isChanged = false;
    const float forward = (m_isUpHeld ? 1.0f : 0.0f) - (m_isDownHeld ? 1.0f : 0.0f);
    const float turn = (m_isLeftHeld ? 1.0f : 0.0f) - (m_isRightHeld ? 1.0f : 0.0f);
    m_player->SetForwardVel(forward * m_walkSpeed);
    m_player->SetAcceleration(0);
    SetTurn(turn * m_turnSpeed);
    // The player's move turns its heading only; its drawn orientation
    // follows here.
    m_player->GetOrientation()->SetYRot(m_player->GetHeading());
}

}
