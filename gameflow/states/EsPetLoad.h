#pragma once
#include "engine/core/EngineState.h"

namespace Tovu {

// STAND-IN for the pet game's loading screen ("pet-load"), the state the
// logo passes on to. Until the loading screen and its gauge are built it
// shows an empty gauge frame on a dark screen while each frame's update runs
// one step of the engine's start-up loading. Once all of it is done it
// prints "Start-up loading done in N steps; on to pet-main." and changes to
// "pet-main" at once (trying again on later frames while a fade keeps the
// change from taking effect).
//
// A failed step stops the loading for good: the engine has reported it (on
// screen, standard output and errors.txt) or the failing state or level has.
// The screen stays with the message, prints "Start-up loading stopped after
// N steps." once and runs no more steps. A step that failed is told from one
// still to come by the engine's progress callback, which this state
// installs and which no longer runs once the loading has stopped.
class EsPetLoad : public EngineState {
public:
    void SetActive(bool active) override;
    void Draw() override;
    void Update() override;

private:
    enum class Loading { Running, Done, Stopped };

    // Counts the loading steps the engine starts.
    static void CountStep();
    void ChangeToMain();

    Loading m_loading = Loading::Running;
    // Load steps that started here, the last one included.
    int m_steps = 0;
};

}
