#include "gameflow/states/EsPetLoad.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cstdio>

namespace Tovu {

namespace {

const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState("pet-load", new EsPetLoad), true);

const char* const kNextState = "pet-main";

// Load steps the engine has started in this process.
int s_stepsStarted = 0;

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

void EsPetLoad::CountStep()
{
    ++s_stepsStarted;
}

void EsPetLoad::SetActive(bool active)
{
    EngineState::SetActive(active);
    if (!active)
        return;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetClearColour(0.1f, 0.1f, 0.2f);
    engine->SetProgressCallback(&EsPetLoad::CountStep);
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

void EsPetLoad::Update()
{
    EngineState::Update();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    switch (m_loading) {
    case Loading::Running: {
        const int startedBefore = s_stepsStarted;
        const bool isDone = engine->LoadStep();
        if (s_stepsStarted == startedBefore) {
            // The engine started no step: an earlier one failed.
            m_loading = Loading::Stopped;
            std::printf("Start-up loading stopped after %d steps.\n", m_steps);
            break;
        }
        ++m_steps;
        if (isDone) {
            m_loading = Loading::Done;
            ChangeToMain();
        }
        break;
    }
    case Loading::Done:
        ChangeToMain();
        break;
    case Loading::Stopped:
        break;
    }
}

void EsPetLoad::ChangeToMain()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->ChangeState(kNextState, 1);
    const SharedPtr<EngineState> next = engine->GetEngineState(kNextState);
    if (!next) {
        // Reported by the engine; once is enough.
        m_loading = Loading::Stopped;
        return;
    }
    if (engine->GetCurrentState().GetPtr() == next.GetPtr())
        std::printf("Start-up loading done in %d steps; on to %s.\n", m_steps, kNextState);
}

}
