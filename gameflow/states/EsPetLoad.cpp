#include "gameflow/states/EsPetLoad.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-load", new EsPetLoad), true);

void DrawPanel(float left, float top, float right, float bottom, float z)
{
    const TovuGL::Vert quad[4] = {
        TovuGL::Vert(left, top, z, 0, 1, 0, 0, 1),
        TovuGL::Vert(left, bottom, z, 0, 0, 0, 0, 1),
        TovuGL::Vert(right, bottom, z, 1, 0, 0, 0, 1),
        TovuGL::Vert(right, top, z, 1, 1, 0, 0, 1),
    };
    TovuGL::DrawQuad(quad);
}

}

void EsPetLoad::SetActive(bool active)
{
    EngineState::SetActive(active);
    if (active)
        Singleton<SingleEngine>::Instance()->SetClearColour(0.1f, 0.1f, 0.2f);
}

void EsPetLoad::Draw()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    TovuGL::SetIdentity();
    TovuGL::PushAttrib(TovuGL::Lighting);
    TovuGL::Disable(TovuGL::Lighting);
    engine->PushColour(0.9f, 0.8f, 0.3f, 1.0f);
    DrawPanel(-2.0f, -0.4f, 2.0f, -0.8f, -5.0f);
    engine->PopColour();
    TovuGL::PopAttrib();
}

}
