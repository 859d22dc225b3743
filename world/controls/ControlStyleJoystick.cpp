#include "world/controls/ControlStyleJoystick.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

#include <cmath>
#include <cstdio>

namespace Tovu {

namespace {

// Both axes below this count as a centred stick.
constexpr float kCentred = 5e-5f;
// A centred stick brakes the player at this rate.
constexpr float kBraking = -20.0f;
constexpr float kPi = 3.1415927f;

}

ControlStyleJoystick::ControlStyleJoystick()
{
    ControlStyleJoystick::Reset();
}

void ControlStyleJoystick::OnButton3(bool)
{
    std::printf("GREEN BUTTON for joystick\n");
    if (m_camera)
        m_camera->ResetControls();
}

void ControlStyleJoystick::Reset()
{
    m_axisX = 0;
    m_axisY = 0;
    m_heading = 0;
    m_lastCameraDirection = 0;
    m_threshold = 0.5f;
    m_threshold = Singleton<SingleEngine>::Instance()->GetConfigFloat("joystick_flip");
}

void ControlStyleJoystick::Update()
{
    if (!m_player || m_player->IsFalling())
        return;
    // Without a camera the stick steers relative to the world.
    const float cameraDirection = m_camera ? m_camera->GetOrientation()->GetYRot() : 0.0f;
    m_player->SetTurnVel(0);
    if (std::fabs(m_axisX) < kCentred && std::fabs(m_axisY) < kCentred) {
        m_magnitude = 0;
        m_player->SetAcceleration(kBraking);
        m_lastCameraDirection = cameraDirection;
        return;
    }
    m_magnitude = std::sqrt(m_axisX * m_axisX + m_axisY * m_axisY);
    m_heading = std::atan2(m_axisY, m_axisX) * 180.0f / kPi - 90.0f + cameraDirection;
    if (m_magnitude <= m_threshold)
        return;
    if (m_walkSpeed > m_player->GetForwardVel()) {
        m_player->SetForwardVel(m_walkSpeed);
        m_player->SetAcceleration(m_walkAcceleration);
    }
    // The player faces the stick's way and moves that way too.
    m_player->GetOrientation()->SetYRot(m_heading);
    m_player->SetHeading(m_heading);
}

}
