#pragma once
#include "gui/screens/EngineStateProgressBar.h"

namespace Tovu {

// The start-up loading screen's engine: each draw runs one step of the
// engine's start-up loading (SingleEngine::LoadStep) and counts it on the
// progress bar; once all of it is done it hands over to the derived state
// through OnFilesLoaded. A derived state draws the gauge itself
// (DrawGuage) after this draw.
//
// The engine's progress callback is installed on construction and counts
// the steps of this state, whatever state is current when a step starts;
// the state constructed last is the one counted. A failed step stops the
// loading for good: the screen stays, and since it keeps the engine's
// on-screen message lines, the error stays in view.
//
// Configuration: "max_progress" (the gauge's maximum), "loadtimer" (the
// power gauge's file) and "load_test" ("y" keeps the screen after a
// successful load, reporting "Loaded ok." once).
class FileCheckState : public EngineStateProgressBar {
public:
    FileCheckState();
    ~FileCheckState() override;

    // Activation changes nothing, and the message lines stay.
    void SetActive(bool active) override;
    void ClearText() override;
    void Draw() override;

    // Called on each draw once loading has finished without a failure
    // (outside test mode) until the derived state has changed the screen.
    virtual void OnFilesLoaded() = 0;

private:
    static void CountLoadStep();
    // The maximum and the gauge, on the first draw.
    void PrepareGuage();

    static FileCheckState* s_counted;

    bool m_isFirstDraw = true;
    bool m_isLoadedOkReported = false;
};

}
