#include "gui/screens/EsLogo.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cmath>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("logo", new EsLogo), true);

// Overlay position of a text cell (column x, row y).
float CellX(float x)
{
    return 0.25f * x - 3.1f;
}

float CellY(float y)
{
    return 1.8f - 0.25f * y;
}

}

EsLogo::EsLogo()
{
    SetTimeLimit(kTimeout);
}

void EsLogo::SetActive(bool active)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (active) {
        engine->SetClearColour(0.0f, 0.0f, 0.0f);
        engine->SetLetterbox(true);
    } else {
        engine->SetLetterbox(false);
    }
}

void EsLogo::Draw()
{
    const double kPi = 3.14159265359;
    const float brightness = static_cast<float>(std::sin(0.5 * m_elapsedTime * kPi));
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(brightness, brightness, brightness, 1.0f);
    // The logo's place: top 4.5, left 7, bottom 14.5, right 18.
    const float left = CellX(7.0f);
    const float right = CellX(18.0f);
    const float top = CellY(4.5f);
    const float bottom = CellY(14.5f);
    const float z = -5.0f;
    const TovuGL::Vert quad[4] = {
        TovuGL::Vert(left, top, z, 0, 1, 0, 0, 1),
        TovuGL::Vert(left, bottom, z, 0, 0, 0, 0, 1),
        TovuGL::Vert(right, bottom, z, 1, 0, 0, 0, 1),
        TovuGL::Vert(right, top, z, 1, 1, 0, 0, 1),
    };
    TovuGL::SetIdentity();
    TovuGL::PushAttrib(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::Lighting);
    TovuGL::DrawQuad(quad);
    TovuGL::PopAttrib();
    engine->PopColour();
}

void EsLogo::Update()
{
    m_elapsedTime += Singleton<SingleEngine>::Instance()->GetDeltaTime();
    EngineState::Update();
}

void EsLogo::OnTimeout()
{
    Singleton<SingleEngine>::Instance()->ChangeState(GetNextState(), 1);
}

}
