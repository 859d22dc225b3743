/*
 * Fades a logo in and out by elapsed time, then moves on to the next state. The first draw loads
 * the pictures, each draw works out the brightness afresh, and the time-out makes the change.
 */
#include "gui/screens/EsLogo.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cmath>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("logo", new EsLogo), true);

// Where the logo stands on the overlay, in text cells.
constexpr float kLogoTop = 4.5f;
// Columns 7 to 18 are centred on 12.5.
constexpr float kLogoLeft = 7.0f;
constexpr float kLogoBottom = 14.5f;
constexpr float kLogoRight = 18.0f;

}

EsLogo::EsLogo()
{
    SetTimeLimit(kTimeout);
}

EsLogo::~EsLogo() = default;

void EsLogo::SetActive(bool active)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (active) {
        engine->SetClearColour(0.0f, 0.0f, 0.0f);
        engine->SetLetterbox(true);
    } else {
        // The letterbox belongs to this screen alone and must be undone; the black clear colour is
        // left as it is.
        engine->SetLetterbox(false);
    }
}

float EsLogo::Brightness(float seconds)
{
    const double kPi = 3.14159265359;
    // Half a sine wave over two seconds: 0.5 s gives about 0.71, 1 s gives 1, 2 s gives 0 and 2.5
    // s about -0.71.
    return static_cast<float>(std::sin(0.5 * seconds * kPi));
}

void EsLogo::LoadPictures()
{
    // Failures are reported by the texture server; the screen goes on.
    m_logo.Load("logo5.bmp", "logo5-a.bmp");
    m_white.Load("wh8.bmp", "");
    const VertexBase white(1.0f, 1.0f, 1.0f);
    TovuGL::DrawLighting(white, white, white, white, VertexBase(1.0f, 1.0f, 1.0f));
}

void EsLogo::Draw()
{
    if (m_isFirstDraw) {
        // Cleared before loading, so a missing picture is not asked for again on every frame.
        m_isFirstDraw = false;
        LoadPictures();
    }
    // Negative in the third second: black.
    const float brightness = Brightness(GetElapsedTime());
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(brightness, brightness, brightness, 1.0f);
    m_logo.Draw(kLogoTop, kLogoLeft, kLogoBottom, kLogoRight);
    engine->PopColour();
}

void EsLogo::Update()
{
    EngineState::Update();
}

void EsLogo::Draw2d() {}

void EsLogo::OnTimeout()
{
    // This class sets no next state itself; the name must have been given to it before the
    // time-out.
    Singleton<SingleEngine>::Instance()->ChangeState(GetNextState(), 1);
}

}
