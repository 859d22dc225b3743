/*
 * Samples the target's position in Update and aims at that sample in Draw, so a drag, which moves
 * only the eye, keeps the aim.
 */
#include "world/cameras/SimpleTargetCamera.h"

#include "foundation/render/TovuGL.h"

namespace Tovu {

namespace {

constexpr float kRisePerPixel = 0.25f;

}

void SimpleTargetCamera::SetTarget(const SharedPtr<GameObject>& target)
{
    m_target = target;
    m_isFollowing = true;
}

void SimpleTargetCamera::Update()
{
    if (!m_isFollowing)
        return;
    if (m_target)
        m_lookAt = m_target->GetPosition();
    else
        m_lookAt = VertexBase(m_eye.GetX(), m_eye.GetY(), m_eye.GetZ() - 1.0f);
}

void SimpleTargetCamera::Draw()
{
    TovuGL::LookAt(m_eye.GetX(), m_eye.GetY(), m_eye.GetZ(), m_lookAt.x, m_lookAt.y, m_lookAt.z, 0, 1, 0);
}

void SimpleTargetCamera::SetView()
{
    // Negated because the world turns against the eye.
    TovuGL::RotateY(-m_eye.GetYRot());
}

void SimpleTargetCamera::OnMouseDrag(int dx, int dy)
{
    if (!m_isModifierHeld)
        return;
    const VertexBase centre = m_target ? m_target->GetPosition() : VertexBase();
    RotateAbout(static_cast<float>(dx), centre);
    // RotateAbout keeps the height, so the rise comes after it: 8 pixels lift the eye 2 units.
    m_eye.SetVertex(VertexBase(m_eye.GetX(), m_eye.GetY() + dy * kRisePerPixel, m_eye.GetZ()));
}

}
