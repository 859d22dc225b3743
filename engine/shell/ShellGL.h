#pragma once
#include "engine/shell/ShellInput.h"

#include <SDL.h>

namespace Tovu {

// The shell's window and its GL context, windowed or full screen, and the
// display's modes: one of each per process, on the main thread.
struct GLRecord {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int display = 0;
    // Started once the context exists; the engine's time.
    ShellClock clock;
};
GLRecord& ShellGL();
// Whether the settings ask for full screen ("fullscreen" is "y").
bool IsFullScreen();
void SetFullScreen(bool isFullScreen);

// The windowed main window, shown and given the focus; false after the
// failure has been reported.
bool CreateMainWindow();
// Full screen: remembers the display's mode for the exit, and picks the
// display's best mode for the size the settings ask for.
void ChooseFullScreenMode();
bool CreateFullScreenWindow();
// The GL context for the window, or for the full screen at the size,
// depth and refresh rate; SetupGLFullScreen answers the first GL error
// code, 0 when all went well. Without a context the failure is reported.
bool SetupGLWindow(SDL_Window* window);
int SetupGLFullScreen(int width, int height, int depth, int refreshRate);
// Whether the current GL context answers as one: SDL can make a context
// through a driver that gives no working GL.
bool IsGLUsable();
void MakeCurrent();
// The engine's viewport from the window's drawable area.
void ViewportFromWindow();
void DisposeGL();
// Shut-down of the window and the display, back to the mode in use before
// start-up.
void RestoreDisplay();
// The size of one resolution step stored in the settings (not saved) and
// the display's best mode for it; false when there is none.
bool StepFullScreenResolution(int display, ResolutionStep step, SDL_DisplayMode& result);
void ReinitFullScreenGL();

}
