/*
 * Draws a turning background picture with half-transparent hearts rising over it. Load comes
 * first, as it binds the textures and fills the list of hearts; the draw calls then update each
 * sprite before painting it, so there is no separate update to call. Hearts are reused: one that
 * leaves at the top is set down again below the screen.
 */
#include "gameflow/styles/PetStyle.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

#include <cstdlib>

namespace Tovu {

namespace {

constexpr float kBackgroundSize = 32.0f;
constexpr float kBackgroundX = 13.0f;
constexpr float kBackgroundY = 8.5f;
constexpr float kBackgroundTurn = 10.0f;
// A heart above this row has left the screen.
constexpr float kHeartTopY = -2.0f;

// A random float in [0, m).
float Rnd(float m)
{
    // Adding 1.0 makes the sum a double, which cannot overflow as an int would, and keeps the
    // quotient below 1.
    return static_cast<float>(std::rand() / (RAND_MAX + 1.0) * m);
}

// A new place below the screen; the row is drawn before the column.
void PlaceBelowScreen(Sprite& heart)
{
    // Rows run from 16 to 24, so the hearts do not all come into view together.
    const float y = Rnd(8.0f) + 16.0f;
    const float x = Rnd(24.0f);
    heart.SetPos(x, y);
}

Texture* BoundTexture(const std::string& fileName, const std::string& alphaFileName)
{
    Texture* texture = Singleton<SingleTextureServer>::Instance()->Get(fileName, alphaFileName);
    if (texture)
        texture->CreateBinding(0);
    return texture;
}

}

PetStyle::PetStyle() = default;

PetStyle::~PetStyle() = default;

void PetStyle::DrawBg()
{
    DrawBackground();
    DrawHearts();
}

void PetStyle::DrawFg() {}

void PetStyle::Draw2dBg() {}

void PetStyle::Draw2dFg() {}

void PetStyle::Activate() {}

void PetStyle::Load()
{
    m_background.SetTexture(BoundTexture(Singleton<SingleEngine>::Instance()->GetConfigValue("tkn-style-bg"), ""));
    m_background.SetSize(kBackgroundSize, kBackgroundSize);
    m_background.SetPos(kBackgroundX, kBackgroundY);
    m_background.SetRotationVel(kBackgroundTurn);

    Texture* heartTexture = BoundTexture("wh64.bmp", "heart4_a.bmp");
    // Emptied first, so that loading again replaces the hearts instead of adding to them.
    m_hearts.clear();
    m_hearts.reserve(kNumHearts);
    for (int i = 0; i < kNumHearts; ++i) {
        Sprite heart;
        heart.SetTexture(heartTexture);
        const float size = Rnd(3.0f) + 1.0f;
        heart.SetSize(size, size);
        PlaceBelowScreen(heart);
        heart.SetRotation(Rnd(180.0f) - 90.0f);
        heart.SetRotationVel(Rnd(180.0f) - 90.0f);
        // Between -1 and -3 and so never zero: every heart climbs and in the end passes the top
        // row.
        heart.SetVelY(-1.0f - Rnd(2.0f));
        heart.SetVelX(0.0f);
        m_hearts.push_back(heart);
    }
}

void PetStyle::DrawBackground()
{
    m_background.Update();
    m_background.Draw();
}

void PetStyle::DrawHearts()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, 0.5f);
    for (Sprite& heart : m_hearts) {
        heart.Update();
        heart.Draw();
        // Only the place is chosen anew; size, spin and speed stay as Load drew them.
        if (heart.GetY() < kHeartTopY)
            PlaceBelowScreen(heart);
    }
    engine->PopColour();
}

}
