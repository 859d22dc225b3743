#include "engine/shell/ShellQuit.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "engine/shell/Shell.h"

#include <SDL.h>

#include <csignal>

namespace Tovu {

namespace {

bool s_isReallyQuit = false;
bool s_isQuitPosted = false;
// Set by the hang-up signal; the event loop turns it into a quit command.
volatile std::sig_atomic_t s_isHangUp = 0;

void OnHangUp(int)
{
    s_isHangUp = 1;
}

}

void CatchHangUp()
{
    struct sigaction action = {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way go on rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool TakeHangUp()
{
    if (!s_isHangUp)
        return false;
    s_isHangUp = 0;
    return true;
}

void SetReallyQuit(bool reallyQuit)
{
    s_isReallyQuit = reallyQuit;
    // Quitting called off: the next request posts its quit command again.
    if (!reallyQuit)
        s_isQuitPosted = false;
}

bool IsReallyQuit()
{
    return s_isReallyQuit;
}

void PostQuitCommand()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void RequestApplicationQuit()
{
    Singleton<SingleEngine>::Instance()->OnQuit();
    SetReallyQuit(true);
    if (!s_isQuitPosted) {
        s_isQuitPosted = true;
        PostQuitCommand();
    }
}

}
