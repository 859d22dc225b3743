/*
 * Reads the four movement speeds from the game configuration and turns the player's object for the
 * derived styles. Without a player, both turning methods do nothing.
 */
#include "world/controls/ControlStyleMovePlayerBase.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

ControlStyleMovePlayerBase::ControlStyleMovePlayerBase()
{
    // The derived style's constructor resets its own state afterwards.
    ControlStyleMovePlayerBase::Reset();
}

void ControlStyleMovePlayerBase::Reset()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    m_runSpeed = engine->GetConfigFloat("player_fwd_vel_run");
    m_walkSpeed = engine->GetConfigFloat("player_fwd_vel_walk");
    m_walkAcceleration = engine->GetConfigFloat("player_walk_accel");
    m_turnSpeed = engine->GetConfigFloat("player_rot_vel");
}

void ControlStyleMovePlayerBase::SetTurn(float speed)
{
    if (m_player)
        m_player->SetTurnVel(speed);
}

void ControlStyleMovePlayerBase::Turn(float degrees)
{
    if (!m_player || m_player->IsFalling())
        return;
    // Changes a copy, so that whatever else the orientation holds is written back as it was.
    Orientation turned = *m_player->GetOrientation();
    turned.SetYRot(turned.GetYRot() + degrees);
    m_player->SetOrientation(turned);
    // Read back from the copy, so heading and orientation get the same angle.
    m_player->SetHeading(turned.GetYRot());
}

}
