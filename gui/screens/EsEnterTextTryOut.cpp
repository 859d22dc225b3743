/*
 * Runs text entry as a screen of its own and reports the outcome on standard output. Unless
 * start-up names this state, no object of it is made.
 */
#include "gui/screens/EsEnterTextTryOut.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "engine/core/StartState.h"

#include <cstdio>

namespace Tovu {

namespace {

bool RegisterWhenAsked()
{
    if (!IsStartState(EsEnterTextTryOut::kStateName))
        return false;
    Singleton<SingleEngine>::Instance()->RegisterEngineState(EsEnterTextTryOut::kStateName, new EsEnterTextTryOut);
    AllowStartState(EsEnterTextTryOut::kStateName);
    return true;
}

const bool s_isRegistered = RegisterWhenAsked();

}

void EsEnterTextTryOut::SetActive(bool active)
{
    if (active && !m_isLoaded) {
        // Set before loading, so a failed load is reported once and not tried again on later
        // visits.
        m_isLoaded = true;
        if (!Load())
            std::printf("Failed to load the text entry.\n");
    }
    if (active)
        Singleton<SingleEngine>::Instance()->SetClearColour(0.0f, 0.0f, 0.0f);
    EngineStateEnterText::SetActive(active);
}

void EsEnterTextTryOut::Draw()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // The tint is popped before the base draws, so it colours the background and not the typed
    // text.
    engine->PushColour(0.15f, 0.2f, 0.45f, 1.0f);
    DrawBackground();
    engine->PopColour();
    EngineStateEnterText::Draw();
}

void EsEnterTextTryOut::OnButton1(bool down)
{
    // Releases are passed on too, so the space behaves like any other key.
    OnKey(' ', down);
}

void EsEnterTextTryOut::Accept()
{
    std::printf("Entered text: \"%s\".\n", GetEnteredText().c_str());
}

void EsEnterTextTryOut::OnTextTooLong()
{
    std::printf("Text too long.\n");
}

}
