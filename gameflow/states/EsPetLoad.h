#pragma once
#include "scene/sprites/TexturedQuad.h"
#include "gui/screens/FileCheckState.h"

namespace Tovu {

// STAND-IN for the pet game's loading screen ("pet-load"), the state the
// logo passes on to. It is the real file-check loading screen (one step of
// the engine's start-up loading a frame, counted on the loading bar) with
// the bar, the title picture "tkn1.bmp" and the loading text drawn, but
// once loading is done it goes to "pet-main" at once, printing "Start-up
// loading done in N steps; on to pet-main." (trying again on later frames
// while a fade keeps the change from taking effect; a missing "pet-main" is
// reported once), where the finished screen goes to the title and sets up
// the player-choice screens.
//
// A failed step stops the loading for good: the engine has reported it (on
// screen, standard output and errors.txt) or the failing state or level has.
// The screen stays with the message, and prints "Start-up loading stopped
// after N steps." once: the engine counts no more steps after a failure.
class EsPetLoad : public FileCheckState {
public:
    void Draw() override;
    void Draw2d() override;
    void OnFilesLoaded() override;

private:
    void DrawTitle();

    // Loaded on the first draw.
    TexturedQuad m_title;
    bool m_isTitleLoaded = false;
    bool m_isStopReported = false;
    bool m_isNextMissingReported = false;
};

}
