/*
 * Keeps X protocol errors from ending the game, by a handler that reports them and by a round trip
 * to the server after a window is destroyed.
 */
#include "engine/shell/ShellX11.h"

#include "foundation/files/Localise.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace Tovu {

namespace {

int ReportXError(Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ReportError("X error: " + std::string(text) + " (request " + std::to_string(int(error->request_code)) +
                "), carried on.");
    // Xlib ignores this value.
    return 0;
}

}

void ReportXErrorsAndGoOn()
{
    XSetErrorHandler(ReportXError);
}

void DestroyWindowSettlingXErrors(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL refuses the query unless the version is filled in first.
    SDL_VERSION(&info.version);
    Display* display = nullptr;
    // Asked before the window goes, as its handle is no use afterwards.
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        display = info.info.x11.display;
    SDL_DestroyWindow(window);
    if (display)
        XSync(display, False);
}

}
