#pragma once

struct SDL_Window;

namespace Tovu {

// X protocol errors. Xlib's own handler ends the program on any of them,
// however harmless: a request naming a window that another program has
// just closed then ended the game with status 1 as it quit. Once this is
// called such an error is reported (standard output and the error log) and
// the game goes on, until SDL's video shuts down and puts Xlib's own
// handler back. Errors of the connection itself still end it.
void ReportXErrorsAndGoOn();

// Destroys the window; on X, then waits for the errors of every request
// made so far, so that they meet the handler above rather than Xlib's own
// when SDL's video shuts down.
void DestroyWindowSettlingXErrors(SDL_Window* window);

}
