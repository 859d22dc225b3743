/*
 * Turns one player's fractional share of the picture into window pixels and aims the renderer
 * there before the owner draws. SetRect and Resize share one calculation, so the pixels follow a
 * new share as well as a new window size. Without an owner a draw still sets the viewport.
 */
#include "world/running/PlayerScreen.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "world/running/EsSplitScreen.h"

namespace Tovu {

PlayerScreen::PlayerScreen() = default;

PlayerScreen::~PlayerScreen() = default;

void PlayerScreen::Draw()
{
    SetViewport();
    if (m_owner)
        m_owner->DrawPlayerScene();
}

void PlayerScreen::Draw2d()
{
    SetViewport();
    if (m_owner)
        m_owner->DrawPlayerOverlay();
}

void PlayerScreen::Update()
{
    if (m_camera)
        m_camera->Update();
}

void PlayerScreen::SetRect(float y0, float x0, float y1, float x1)
{
    m_y0 = y0;
    m_x0 = x0;
    m_y1 = y1;
    m_x1 = x1;
    const SingleEngine* engine = Singleton<SingleEngine>::Instance();
    Resize(engine->GetWindowWidth(), engine->GetWindowHeight());
}

void PlayerScreen::GetRect(float* y0, float* x0, float* y1, float* x1) const
{
    *y0 = m_y0;
    *x0 = m_x0;
    *y1 = m_y1;
    *x1 = m_x1;
}

void PlayerScreen::Resize(int width, int height)
{
    // Single precision, truncated towards zero: 0.51 of 640 is pixel 326.
    const PictureRect picture = FitPicture(width, height);
    const float w = static_cast<float>(picture.width);
    const float h = static_cast<float>(picture.height);
    // The picture's corner is added after truncation, so bars beside the picture shift the
    // rectangle by whole pixels: with picture.x 40 and w 640, an m_x0 of 0.5 gives 40 + 320 = 360.
    m_y = picture.y + static_cast<int>(m_y0 * h);
    m_x = picture.x + static_cast<int>(m_x0 * w);
    m_height = static_cast<int>((m_y1 - m_y0) * h);
    m_width = static_cast<int>((m_x1 - m_x0) * w);
}

void PlayerScreen::SetViewport()
{
    TovuGL::Viewport(m_x, m_y, m_width, m_height);
}

}
