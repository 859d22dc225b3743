#include "world/cameras/Camera.h"

#include "foundation/math/Angle.h"

#include <cstdlib>

namespace Tovu {

namespace {

// Shared by every camera: the first mouse event of the process only sets the
// last position, so that it is never taken for a drag.
bool s_isFirstMouseEvent = true;

constexpr float kSphereRadius = 0.05f;

}

Camera::Camera()
{
    m_sphere.SetRadius(kSphereRadius);
}

const BoundingSphere* Camera::GetBoundingSphere()
{
    m_sphere.SetCentre(m_eye.GetVertex());
    return &m_sphere;
}

void Camera::SetOrientation(const Orientation& orientation)
{
    m_eye = orientation;
}

void Camera::ResetControls()
{
    m_isModifierHeld = false;
    m_isButtonHeld = false;
}

void Camera::OnMousePos(int x, int y)
{
    if (s_isFirstMouseEvent) {
        m_lastMouseX = x;
        m_lastMouseY = y;
        s_isFirstMouseEvent = false;
    }
    // Differences of window pixels; the shell's positions are far inside int.
    const int dx = x - m_lastMouseX;
    const int dy = m_lastMouseY - y;
    if (m_isButtonHeld && (std::abs(dx) > 1 || std::abs(dy) > 1)) {
        m_isDragging = true;
        OnMouseDrag(dx, dy);
    } else {
        m_isDragging = false;
    }
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void Camera::OnMouseButton(bool down, bool ctrl, bool)
{
    if (down) {
        m_isButtonHeld = true;
        m_isModifierHeld = ctrl;
    } else {
        m_isButtonHeld = false;
    }
}

void Camera::RotateAbout(float degrees, const VertexBase& centre)
{
    float dx = 0.0f;
    float dz = 0.0f;
    GetRotationOffsetXZ(centre.x, centre.z, m_eye.GetX(), m_eye.GetZ(), degrees, dx, dz);
    Orientation turned = m_eye;
    turned.SetVertex(VertexBase(m_eye.GetX() + dx, m_eye.GetY(), m_eye.GetZ() + dz));
    turned.SetYRot(m_eye.GetYRot() + degrees);
    SetOrientation(turned);
}

}
