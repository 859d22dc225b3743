#pragma once

union SDL_Event;

namespace Tovu {

// The application shell: the program's entry point and its only contact
// with the windowing layer (SDL2). It starts the engine in a fixed order,
// makes the window or the full screen with its GL context, ticks the engine
// at a fixed frame rate and turns keyboard, mouse, clipboard and window
// events and game controller input into the engine's dispatch calls. Everything runs on the main
// thread; a tick and an input event never overlap.

// Runs the program from start-up to quit; the process's exit status: 0 after
// a normal quit (the window closed, Ctrl+Q, SIGTERM, SIGINT or SIGHUP), 1
// when start-up fails. A start-up failure, a missing display or GL among
// them, is printed, logged in "errors.txt" and shown in a message box where
// a display allows one (unless TOVU_NO_MESSAGE_BOX is set, as the tests do).
int RunShell();

// Start-up before and after the GL context exists; false after the failure
// has been reported.
bool InitBeforeGL();
bool InitAfterGL();

// The shell's quit, installed as the engine's quit requester: tells the
// current state, sets the really-quit flag and posts one quit command, so
// that the event loop ends once it reaches it.
void RequestApplicationQuit();
void SetReallyQuit(bool reallyQuit);
bool IsReallyQuit();
void PostQuitCommand();

// Prints "AGL: " and the windowing layer's last error, if any; returns 1 when
// there was one, 0 otherwise.
int ReportAGLError();

// One tick of the frame timer: time, draw, update, swap.
void OnFrameTimer();

// Event handlers; each returns whether it handled the event. A quit command
// left unhandled ends the event loop.
bool OnAppEvent(const SDL_Event& event);
bool OnKeyboardEvent(const SDL_Event& event, bool down);
bool OnMouseEvent(const SDL_Event& event);
bool OnCommandEvent(const SDL_Event& event);
bool OnWindowEvent(const SDL_Event& event);
// Game controllers: the first one SDL reports is opened (at start-up and
// when one is plugged in) and closed when it is unplugged, which centres
// the stick. Its left stick and buttons A and X reach the engine.
bool OnControllerEvent(const SDL_Event& event);
void OpenFirstController();
void CloseController();
bool HasController();
void OnPaste();

}
