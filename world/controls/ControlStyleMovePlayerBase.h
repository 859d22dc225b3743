#pragma once
#include "world/controls/ControlStyle.h"

namespace Tovu {

// A control style that moves the player's object at the speeds of the game
// configuration. The speeds are read again at every reset.
class ControlStyleMovePlayerBase : public ControlStyle {
public:
    ControlStyleMovePlayerBase();

    // Reads the run, walk, walk acceleration and turn speeds.
    void Reset() override;

    // The player's turn speed, degrees per second.
    void SetTurn(float speed);
    // Unless the player is falling, turns it about the vertical axis by the
    // angle: its orientation and its heading both take the new angle, so
    // that it goes the way it faces.
    void Turn(float degrees);

    float GetRunSpeed() const { return m_runSpeed; }
    float GetWalkSpeed() const { return m_walkSpeed; }
    float GetWalkAcceleration() const { return m_walkAcceleration; }
    float GetTurnSpeed() const { return m_turnSpeed; }

protected:
    float m_runSpeed = 0;
    float m_walkSpeed = 0;
    float m_walkAcceleration = 0;
    float m_turnSpeed = 0;
};

}
