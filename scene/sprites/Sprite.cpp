#include "scene/sprites/Sprite.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/textures/Texture.h"

namespace Tovu {

namespace {

constexpr unsigned kAllFlags = TovuGL::DepthTest | TovuGL::Lighting | TovuGL::Blend;
// Overlay units per text cell, and the overlay position of column 0, row 0.
constexpr float kCellSize = 0.25f;
constexpr float kLeftEdge = -3.1f;
constexpr float kTopEdge = 1.8f;
constexpr float kOverlayDepth = -5.0f;

}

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
    m_x += dt * m_velX;
    m_y += dt * m_velY;
    m_rotation += dt * m_rotationVel;
}

void Sprite::Draw()
{
    if (!m_texture)
        return;
    TovuGL::PushMatrix();
    TovuGL::PushAttrib(kAllFlags);
    TovuGL::Translate(kCellSize * m_x + kLeftEdge, kTopEdge - kCellSize * (m_y - 1.0f), kOverlayDepth);
    TovuGL::RotateZ(m_rotation);
    TovuGL::Disable(TovuGL::DepthTest);
    TovuGL::SetAlphaBlend();
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
    m_texture->Bind();
    const float hw = 0.5f * m_width * kCellSize;
    const float hh = 0.5f * m_height * kCellSize;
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
