/*
 * Moves a textured square by its velocities and draws it on the overlay, keeping position and size
 * in text cells until Draw turns them into overlay units.
 */
#include "scene/sprites/Sprite.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "scene/textures/Texture.h"

namespace Tovu {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

void Sprite::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

void Sprite::SetPos(float x, float y)
{
    m_x = x;
    m_y = y;
}

void Sprite::Update()
{
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    // At 2 cells per second, a frame of 0.5 seconds adds 1 cell. A positive m_velY moves the
    // square down the screen, as rows count downwards.
    m_x += dt * m_velX;
    m_y += dt * m_velY;
    m_rotation += dt * m_rotationVel;
}

void Sprite::Draw()
{
    if (!m_texture)
        return;
    TovuGL::PushMatrix();
    // Saved before SetOverlayDrawState changes these states, so that PopAttrib can give the
    // caller's back.
    TovuGL::PushAttrib(kOverlayFlags);
    TovuGL::Translate(OverlayColumnX(m_x), OverlayRowY(m_y), kOverlayDepth);
    // Turning after the move, with corners laid out around the origin, spins the square about its
    // own centre.
    TovuGL::RotateZ(m_rotation);
    SetOverlayDrawState();
    m_texture->Bind();
    const float hw = 0.5f * m_width * kOverlayCellSize;
    const float hh = 0.5f * m_height * kOverlayCellSize;
    const TovuGL::Vert corners[4] = {
        TovuGL::Vert(-hw, -hh, 0, 0, 0, 0, 1, 0),
        TovuGL::Vert(hw, -hh, 0, 1, 0, 0, 1, 0),
        TovuGL::Vert(hw, hh, 0, 1, 1, 0, 1, 0),
        TovuGL::Vert(-hw, hh, 0, 0, 1, 0, 1, 0),
    };
    TovuGL::SetTextureMode(0);
    TovuGL::DrawQuad(corners);
    TovuGL::PopAttrib();
    TovuGL::PopMatrix();
}

}
