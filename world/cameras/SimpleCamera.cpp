/*
 * Draws from a stored eye and look-at point, and moves them by mouse along axes picked by the view
 * type. A press with a modifier records the starting position and sets a flag; OnMousePos then
 * hands each movement since the last one to Zoom, Pan or both, until a release clears the flags.
 */
#include "world/cameras/SimpleCamera.h"

#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

// World units per pixel of mouse movement, for zooming and panning alike.
constexpr float kUnitsPerPixel = 0.1f;

}

void SimpleCamera::Draw()
{
    TovuGL::LookAt(m_eye.GetX(), m_eye.GetY(), m_eye.GetZ(), m_lookAt.x, m_lookAt.y, m_lookAt.z, 0, 1, 0);
}

void SimpleCamera::SetViewType(int type)
{
    // Starts from the eye as it is now, so the eye must be in place before the type is set.
    m_lookAt = m_eye.GetVertex();
    switch (type) {
    case 1:
        m_lookAt.y -= 1.0f;
        m_lookAt.z -= 0.01f;
        break;
    case 2:
        m_lookAt.z += 1.0f;
        break;
    case 3:
        m_lookAt.z -= 1.0f;
        break;
    case 4:
        m_lookAt.x += 1.0f;
        break;
    case 5:
        m_lookAt.x -= 1.0f;
        break;
    default:
        break;
    }
    m_viewType = type;
}

void SimpleCamera::OnMouseButton(bool down, bool ctrl, bool shift)
{
    if (down && (shift || ctrl)) {
        if (shift)
            m_isZooming = true;
        else
            m_isPanning = true;
        // Movement is measured from the press; without this the first move would jump by all the
        // travel since the last drag.
        m_lastX = MouseX;
        m_lastY = MouseY;
    } else {
        m_isPanning = false;
        m_isZooming = false;
    }
}

void SimpleCamera::OnMousePos(int x, int y)
{
    if (!m_isPanning && !m_isZooming)
        return;
    const int dx = x - m_lastX;
    const int dy = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    if (m_isZooming && dy != 0)
        Zoom(dy);
    if (m_isPanning)
        Pan(dx, dy);
}

void SimpleCamera::Zoom(int dy)
{
    // Only the eye moves: in type 1, 10 pixels of growing y lower it by 1 unit.
    const float d = dy * kUnitsPerPixel;
    Orientation eye = m_eye;
    VertexBase position = eye.GetVertex();
    switch (m_viewType) {
    case 0:
    case 1:
        position.y -= d;
        break;
    case 2:
    case 3:
        position.z += d;
        break;
    case 4:
    case 5:
        position.x += d;
        break;
    default:
        return;
    }
    eye.SetVertex(position);
    SetOrientation(eye);
}

void SimpleCamera::Pan(int dx, int dy)
{
    const float along = dx * kUnitsPerPixel;
    const float across = dy * kUnitsPerPixel;
    VertexBase shift;
    switch (m_viewType) {
    case 0:
    case 1:
    case 4:
    case 5:
        // Across the ground: the mouse's vertical movement goes along z.
        shift = VertexBase(along, 0, across);
        break;
    case 2:
    case 3:
        // Looking along z, the screen's plane is x and y.
        shift = VertexBase(along, across, 0);
        break;
    default:
        // Leaves before either point has moved, so the two stay in step.
        return;
    }
    Orientation eye = m_eye;
    eye.SetVertex(eye.GetVertex() + shift);
    SetOrientation(eye);
    m_lookAt += shift;
}

}
