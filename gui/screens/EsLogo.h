#pragma once
#include "engine/core/EngineState.h"
#include "scene/sprites/TexturedQuad.h"

namespace Tovu {

// The program's first state ("logo"): the studio's logo fades in and out
// over a black, letterboxed screen, brightness sin(0.5 pi t) after t
// seconds (full at 1 s, black from 2 s on), and just after three seconds
// the screen changes at once to its next state.
//
// The pictures are loaded on the first draw, so that the screen costs
// nothing until the window exists; a missing picture leaves the screen
// black, and it still times out.
class EsLogo : public EngineState {
public:
    static constexpr float kTimeout = 3.0f;

    EsLogo();
    ~EsLogo() override;

    // The elapsed time is not restarted: the logo runs once, from start-up.
    void SetActive(bool active) override;
    void Draw() override;
    void Update() override;
    void Draw2d() override;
    void OnTimeout() override;

    // The brightness the logo is drawn with, t seconds after start-up.
    static float Brightness(float seconds);

private:
    void LoadPictures();

    TexturedQuad m_logo;
    // Loaded with the logo and never drawn: the plain white picture every
    // later screen's background uses is in the texture cache from here on.
    TexturedQuad m_white;
    bool m_isFirstDraw = true;
};

}
