/*
 * Sorts SDL events by type in OnAppEvent and passes them on as engine calls. Handlers return
 * whether they handled the event, which matters most for quitting: Ctrl+Q and a window close only
 * post a quit command, which comes back as SDL_QUIT, and OnCommandEvent leaves it unhandled so
 * that the event loop ends. The mouse router and the open controller are the state kept between
 * events.
 */
#include "engine/shell/Shell.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/SpecialEvent.h"
#include "engine/shell/ShellGL.h"
#include "engine/shell/ShellInput.h"

#include <SDL.h>

#include <cstdio>
#include <string>

// The input and window events as the engine's dispatch calls.

namespace Tovu {

namespace {

// One router serves both Press and Release, which arrive as separate events.
MouseButtonRouter s_mouseRouter;
// The game controller in use; none until SDL reports one.
SDL_GameController* s_controller = nullptr;

// A press or a release acts where it happened: the pointer may have moved
// there after the last move the engine heard of (a move and a click read in
// one pass, with no frame between).
void MovePointerTo(int x, int y)
{
    // When the engine already has this position no move is sent, so a click in place causes a
    // button call alone.
    if (x != MouseX || y != MouseY)
        Engine()->OnMousePos(x, y);
}

// Control with the left button is a right click, so a left click passes
// Shift alone.
void DispatchMouseTarget(MouseTarget target, bool down, uint16_t modifiers)
{
    switch (target) {
    case MouseTarget::Left: Engine()->OnMouseButton(down, false, IsShiftHeld(modifiers)); break;
    case MouseTarget::Right: Engine()->OnRightButton(down, false, false); break;
    case MouseTarget::Middle: Engine()->OnMiddleButton(down, false, false); break;
    case MouseTarget::None: break;
    }
}

}

// Entry point for the event loop. False means unhandled, which is harmless for anything but a quit
// command.
bool OnAppEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // Held keys repeat nothing: only the first press goes on.
        if (event.key.repeat)
            return false;
        return OnKeyboardEvent(event, true);
    case SDL_KEYUP: return OnKeyboardEvent(event, false);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return OnMouseEvent(event);
    case SDL_QUIT: return OnCommandEvent(event);
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: return OnControllerEvent(event);
    case SDL_WINDOWEVENT:
        // Window events belong to the windowed main window. The full-screen
        // window's size changes are the display's own doing; a close from
        // the window manager still ends the program.
        if (IsFullScreen()) {
            // Posts the command instead of quitting here, so a close takes the same path as the
            // other quits.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                PostQuitCommand();
            return false;
        }
        return OnWindowEvent(event);
    default: return false;
    }
}

// Shell commands come first, then resolution steps in full screen, and what is left goes to the
// engine as a character.
bool OnKeyboardEvent(const SDL_Event& event, bool down)
{
    const SDL_Keysym& key = event.key.keysym;
    switch (KeyCommandFor(key.sym, key.mod)) {
    // Commands act on the press, but the release is swallowed too; otherwise the engine would hear
    // a key go up that it never heard go down.
    case KeyCommand::Paste:
        if (down)
            OnPaste();
        return true;
    case KeyCommand::Quit:
        if (down)
            PostQuitCommand();
        return true;
    case KeyCommand::None: break;
    }
    if (IsFullScreen() && down) {
        const ResolutionStep step = ResolutionStepFor(key.scancode);
        SDL_DisplayMode mode;
        // StepFullScreenResolution fills mode, which is read only after it has answered true. The
        // key is not used up by this: it still goes on to the character lookup below.
        if (step != ResolutionStep::None && StepFullScreenResolution(ShellGL().display, step, mode)) {
            if (SDL_SetWindowDisplayMode(ShellGL().window, &mode) != 0)
                ReportAGLError();
            // The GL set-up is redone for the full-screen window after a resolution step.
            ReinitFullScreenGL();
        }
    }
    const char character = KeyCharacter(key.sym, key.mod);
    // A character of 0 means the key has nothing for the engine; the event still counts as
    // handled.
    if (character == 0)
        return true;
    SingleEngine* engine = Engine();
    switch (KeyTargetFor(character)) {
    case KeyTarget::Left: engine->OnLeft(down); break;
    case KeyTarget::Right: engine->OnRight(down); break;
    case KeyTarget::Up: engine->OnUp(down); break;
    case KeyTarget::Down: engine->OnDown(down); break;
    case KeyTarget::Button1: engine->OnButton1(down); break;
    // Characters without a direction or button of their own reach the engine as themselves, on
    // press and on release.
    case KeyTarget::Key: engine->OnKey(character, down); break;
    }
    return true;
}

bool OnMouseEvent(const SDL_Event& event)
{
    // SDL's mouse events carry no modifier keys, so the keyboard state is asked for at the time of
    // handling.
    const uint16_t modifiers = static_cast<uint16_t>(SDL_GetModState());
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // The move must come before the button call, or the engine would apply the click at the
        // old position.
        MovePointerTo(event.button.x, event.button.y);
        DispatchMouseTarget(s_mouseRouter.Press(event.button.button, modifiers), true, modifiers);
        return true;
    case SDL_MOUSEBUTTONUP:
        MovePointerTo(event.button.x, event.button.y);
        // The router, not the raw button, names the target of a release as well, since modifiers
        // can turn one button into another.
        DispatchMouseTarget(s_mouseRouter.Release(event.button.button, modifiers), false, modifiers);
        return true;
    case SDL_MOUSEMOTION:
        Engine()->OnMousePos(event.motion.x, event.motion.y);
        return true;
    default: return false;
    }
}

bool OnCommandEvent(const SDL_Event& event)
{
    if (event.type != SDL_QUIT)
        return false;
    std::printf("Got a Quit event\n");
    RequestApplicationQuit();
    if (IsReallyQuit())
        std::printf("...and we REALLY SHOULD EXIT NOW!\n");
    // False on purpose, although the quit was acted on: an unhandled quit command is what ends the
    // event loop.
    return false;
}

bool OnWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (IsFullScreen())
            std::printf("Unexpected resize in full screen mode.\n");
        else if (ShellGL().window)
            ViewportFromWindow();
        return false;
    case SDL_WINDOWEVENT_CLOSE:
        std::printf("Got window Close message..(can't get this in full screen, right ?)\n");
        // Only posts the command; the current state is told when OnCommandEvent handles it.
        PostQuitCommand();
        return false;
    case SDL_WINDOWEVENT_SHOWN:
        if (ShellGL().window)
            SDL_RaiseWindow(ShellGL().window);
        return false;
    default:
        // Minimising needs no snapshot of the frame: there is no dock tile
        // to paint, the window manager shows its own icon.
        return false;
    }
}

bool OnControllerEvent(const SDL_Event& event)
{
    SingleEngine* engine = Engine();
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: {
        const StickAxis axis = StickAxisFor(event.caxis.axis);
        const float value = StickValue(axis, event.caxis.value);
        if (axis == StickAxis::X)
            engine->OnJoyX(value);
        else if (axis == StickAxis::Y)
            engine->OnJoyY(value);
        // Motion of an axis the engine does not use is left unhandled, and its value is dropped.
        return axis != StickAxis::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (ControllerTargetFor(event.cbutton.button)) {
        case ControllerTarget::Button2: engine->OnButton2(down); return true;
        case ControllerTarget::Button3: engine->OnButton3(down); return true;
        case ControllerTarget::None: return false;
        }
        return false;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // While one controller is in use, another being plugged in changes nothing.
        if (!s_controller)
            OpenFirstController();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal event names the device by its instance id, not by the index used for opening,
        // so the ids are compared. Unplugging a controller that is not in use is ignored.
        if (s_controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s_controller)) == event.cdevice.which) {
            CloseController();
            // Another controller that is still connected takes over; with none left, s_controller
            // stays null.
            OpenFirstController();
        }
        return true;
    default: return false;
    }
}

void OpenFirstController()
{
    if (s_controller)
        return;
    const int count = SDL_NumJoysticks();
    // Stops at the first controller that opens. If device 0 is a plain joystick, 1 fails to open
    // and 2 opens, then 0 is skipped, the failure of 1 is reported and 2 is used.
    for (int i = 0; i < count && !s_controller; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        s_controller = SDL_GameControllerOpen(i);
        if (s_controller) {
            const char* name = SDL_GameControllerName(s_controller);
            std::printf("Game controller: %s\n", name ? name : "unnamed");
        } else {
            ReportAGLError();
        }
    }
}

// Does nothing when no controller is open, so ShutDown can call it in either case. ShutDown does
// so before it quits SDL's controller subsystem, while the handle is still valid.
void CloseController()
{
    if (!s_controller)
        return;
    SDL_GameControllerClose(s_controller);
    // Cleared so that OpenFirstController, which returns early while it is set, can open another
    // and the closed handle is not used again.
    s_controller = nullptr;
    // A stick that is gone is at rest.
    Engine()->OnJoyX(0.0f);
    Engine()->OnJoyY(0.0f);
}

bool HasController()
{
    return s_controller != nullptr;
}

void OnPaste()
{
    char* clipboard = SDL_GetClipboardText();
    const std::string text = PasteText(clipboard);
    // SDL hands over ownership of the clipboard string, so it is freed here; text is a std::string
    // of its own and outlives it.
    SDL_free(clipboard);
    if (text.empty())
        return;
    // The event lives on the stack, so the pointer given to the engine is valid only during the
    // call. An empty paste has already returned and sends no event.
    SpecialEventPaste paste(text);
    Engine()->OnSpecialEvent(&paste);
}

}
