#pragma once
#include "scene/sprites/TexturedQuad.h"
#include "gui/screens/FileCheckState.h"

namespace Tovu {

// The pet game's loading screen ("pet-load"), the state the logo passes on
// to: the file-check loading screen (one step of the engine's start-up
// loading a frame, counted on the loading bar) with the bar, the title
// picture "tkn1.bmp" and the loading text drawn. Once loading is done it
// points the player choice at the game (cancelled: the title "pet-title";
// every player named: the start screen "pet-start") and changes to the
// title at once, printing "Start-up loading done in N steps; on to
// pet-title.". A missing title is reported once and the screen stays.
//
// A failed step stops the loading for good: the engine has reported it (on
// screen, standard output and errors.txt) or the failing state or level has.
// The screen stays with the message, and prints "Start-up loading stopped
// after N steps." once: the engine counts no more steps after a failure.
class EsPetLoad : public FileCheckState {
public:
    static constexpr const char* kStateName = "pet-load";
    static constexpr const char* kTitleState = "pet-title";
    static constexpr const char* kStartState = "pet-start";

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
