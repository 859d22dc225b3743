#pragma once
#include "engine/core/EngineState.h"

namespace Tovu {

// STAND-IN for the logo screen, the program's first state ("logo"): until
// the logo pictures and textured quads exist it fades a plain white panel
// in and out where the logo goes, over a black, letterboxed screen, and
// after three seconds changes at once to its next state.
class EsLogo : public EngineState {
public:
    static constexpr float kTimeout = 3.0f;

    EsLogo();
    // The elapsed time is not restarted: the logo runs once.
    void SetActive(bool active) override;
    void Draw() override;
    void Update() override;
    void OnTimeout() override;

private:
    float m_elapsedTime = 0.0f;
};

}
