/*
 * Turns key and drag input into speeds, spends those on pitch and yaw, and aims the renderer by
 * the result. The input handlers write speeds alone; Update applies and slows them, limits the
 * angles and then copies the followed object's orientation into the eye. The player's angles live
 * apart from the eye, so that copy never wipes them out, and Draw joins the two.
 */
#include "world/cameras/FirstPersonCamera.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tovu {

namespace {

constexpr float kKeySpeed = 2.0f;
// A drag of n pixels asks for n / 2 degrees per step, at most kKeySpeed in
// the positive direction.
constexpr float kDragSpeedPerPixel = 0.5f;
constexpr int kMinDragPixels = 2;
constexpr float kStepsPerSecond = 60.0f;
constexpr float kMaxPitch = 87.0f;
constexpr float kMaxYaw = 90.0f;
constexpr float kEyeHeight = 1.0f;
constexpr float kPi = 3.1415927f;

// Every first-person camera slows down by the same whole number, read once
// from the configuration.
int SpeedDecay()
{
    static const int s_decay = FirstPersonCamera::WholeSpeedDecay(
        Singleton<SingleEngine>::Instance()->GetConfigFloat("pet_fp_cam_acc"));
    return s_decay;
}

float TowardsZero(float speed, int decay)
{
    if (speed > 0) {
        speed -= decay;
        if (speed < 0)
            speed = 0;
    } else if (speed < 0) {
        speed += decay;
        if (speed > 0)
            speed = 0;
    }
    return speed;
}

float Clamp(float value, float limit)
{
    if (value > limit)
        return limit;
    if (value < -limit)
        return -limit;
    return value;
}

float DragSpeed(int pixels)
{
    // A drag also arrives for an axis that barely moved: 1 pixel there gives 0, while 3 give 1.5.
    if (std::abs(pixels) < kMinDragPixels)
        return 0;
    const float speed = pixels * kDragSpeedPerPixel;
    return speed > kKeySpeed ? kKeySpeed : speed;
}

}

void FirstPersonCamera::Draw()
{
    // With y rotation and yaw both 0 the angle is -90 degrees, so cos gives 0 and -sin gives 1:
    // the view faces +z.
    const float heading = (m_eye.GetYRot() - m_yaw - 90.0f) / 180.0f * kPi;
    const float pitch = (m_eye.GetXRot() - m_pitch) / 180.0f * kPi;
    m_lookAt = VertexBase(m_eye.GetX() + std::cos(heading), m_eye.GetY() + std::sin(pitch),
                          m_eye.GetZ() - std::sin(heading));
    TovuGL::LookAt(m_eye.GetX(), m_eye.GetY(), m_eye.GetZ(), m_lookAt.x, m_lookAt.y, m_lookAt.z, 0, 1, 0);
}

void FirstPersonCamera::Update()
{
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    // Spent before it is slowed, so a fresh speed counts in full for this step: with a decay of 1
    // and steps of 1/60 second, a speed of 2 turns the view 2 degrees, then 1, then stops.
    m_yaw += dt * m_yawSpeed * kStepsPerSecond;
    m_pitch += dt * m_pitchSpeed * kStepsPerSecond;

    const int decay = SpeedDecay();
    m_yawSpeed = TowardsZero(m_yawSpeed, decay);
    m_pitchSpeed = TowardsZero(m_pitchSpeed, decay);

    m_pitch = Clamp(m_pitch, kMaxPitch);
    m_yaw = Clamp(m_yaw, kMaxYaw);

    if (!m_attached)
        return;
    const Orientation* followed = m_attached->GetOrientation();
    if (!followed)
        return;
    // Raised on a copy, since the pointer leads to the followed object's own orientation.
    Orientation eye = *followed;
    eye.SetVertex(VertexBase(eye.GetX(), eye.GetY() + kEyeHeight, eye.GetZ()));
    SetOrientation(eye);
}

void FirstPersonCamera::ResetControls()
{
    m_pitch = 0;
    m_yaw = 0;
    m_pitchSpeed = 0;
    m_yawSpeed = 0;
}

void FirstPersonCamera::OnPitchMinus(bool down)
{
    m_pitchSpeed = down ? -kKeySpeed : 0;
}

void FirstPersonCamera::OnPitchPlus(bool down)
{
    m_pitchSpeed = down ? kKeySpeed : 0;
}

void FirstPersonCamera::OnYawMinus(bool down)
{
    m_yawSpeed = down ? -kKeySpeed : 0;
}

void FirstPersonCamera::OnYawPlus(bool down)
{
    m_yawSpeed = down ? kKeySpeed : 0;
}

void FirstPersonCamera::OnMouseDrag(int dx, int dy)
{
    m_pitchSpeed = DragSpeed(dy);
    m_yawSpeed = DragSpeed(dx);
}

int FirstPersonCamera::WholeSpeedDecay(float setting)
{
    // The configuration is a text file: a value beyond int (or not a number
    // at all) must not reach the conversion.
    constexpr float kIntLimit = 2147483648.0f;
    // Tested first: both comparisons below are false for not a number, which would then reach the
    // cast.
    if (std::isnan(setting))
        return 0;
    if (setting >= kIntLimit)
        return std::numeric_limits<int>::max();
    if (setting <= -kIntLimit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(setting);
}

}
