#pragma once
#include "gui/screens/EngineStateEnterText.h"

namespace Tovu {

// A text-entry screen on its own, for trying text entry in the running
// program: it exists only when start-up is asked for it by name (the
// environment variable of engine/core/StartState.h set to kStateName), and
// then it is the first screen after the window opens, before any start-up
// loading. It loads its own files on its first activation, draws the
// background tinted dark blue under the typed text, takes the space bar as
// a typed space, and on Return prints "Entered text: \"<text>\"." on
// standard output. A refused character prints "Text too long.".
class EsEnterTextTryOut : public EngineStateEnterText {
public:
    static constexpr const char* kStateName = "enter-text-try-out";

    void SetActive(bool active) override;
    void Draw() override;
    void OnButton1(bool down) override;
    void Accept() override;
    void OnTextTooLong() override;

private:
    bool m_isLoaded = false;
};

}
