#pragma once
#include "world/controls/ControlStyleMovePlayerBase.h"

namespace Tovu {

// Steers the player with a game controller's stick, relative to the way the
// camera faces: pushing the stick away walks the player away from the
// camera. Deflections up to the threshold ("joystick_flip") leave the
// player as it is; a centred stick brakes it to a stop.
class ControlStyleJoystick : public ControlStyleMovePlayerBase {
public:
    ControlStyleJoystick();

    // Stick axes in [-1, 1], y positive when pushed away; the engine passes
    // 0 inside its dead zone.
    void OnJoyX(float x) override { m_axisX = x; }
    void OnJoyY(float y) override { m_axisY = y; }
    // The main action.
    void OnButton2(bool down) override { RunAction(down); }
    // The green button, on press and release alike: the camera's mouse
    // controls start afresh.
    void OnButton3(bool down) override;
    // Clears the stick and the directions and reads the threshold. The
    // speeds stay as the constructor read them.
    void Reset() override;
    void Update() override;

    float GetMagnitude() const { return m_magnitude; }
    float GetHeading() const { return m_heading; }
    float GetThreshold() const { return m_threshold; }
    float GetLastCameraDirection() const { return m_lastCameraDirection; }

private:
    float m_axisX = 0;
    float m_axisY = 0;
    float m_magnitude = 0;
    float m_heading = 0;
    float m_threshold = 0.5f;
    float m_lastCameraDirection = 0;
};

}
