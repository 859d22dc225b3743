#pragma once
#include "world/cameras/Camera.h"

namespace Tovu {

// A camera in the head of the object it is attached to: each update puts the
// eye 1 above that object, facing the object's way. On top of that the player
// turns the view by pitch (up and down, within 87 degrees) and yaw (sideways,
// within 90 degrees) with keys or by dragging the mouse. Keys and drags set a
// speed in degrees per sixtieth of a second; every update spends it and
// brings it closer to 0 by the configured "pet_fp_cam_acc", so a key press
// turns the view once rather than for as long as it is held.
//
// Without an attached object the eye stays where it is. The attached object
// is held counted (see Camera::SetAttachedObject).
class FirstPersonCamera : public Camera {
public:
    // Aims the renderer from the eye; the look-at point is kept.
    void Draw() override;
    // Uses the engine's time step.
    void Update() override;
    void SetView() override { Draw(); }
    // Zeroes pitch, yaw and both speeds; the mouse flags stay.
    void ResetControls() override;
    void OnPitchMinus(bool down) override;
    void OnPitchPlus(bool down) override;
    void OnYawMinus(bool down) override;
    void OnYawPlus(bool down) override;
    void OnMouseDrag(int dx, int dy) override;

    // The way the view faces in the ground plane: the eye's y rotation less
    // the yaw.
    float GetViewHeading() const { return m_eye.GetYRot() - m_yaw; }
    // The configured slow-down as the whole number the update uses: the
    // fraction dropped, values beyond int held at its limits, not a number
    // taken as 0.
    static int WholeSpeedDecay(float setting);

    float GetPitch() const { return m_pitch; }
    float GetYaw() const { return m_yaw; }
    float GetPitchSpeed() const { return m_pitchSpeed; }
    float GetYawSpeed() const { return m_yawSpeed; }

private:
    float m_pitch = 0;
    float m_yaw = 0;
    float m_pitchSpeed = 0;
    float m_yawSpeed = 0;
};

}
