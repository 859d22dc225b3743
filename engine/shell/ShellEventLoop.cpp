#include "engine/shell/ShellEventLoop.h"

#include "engine/shell/Shell.h"
#include "engine/shell/ShellQuit.h"

#include <SDL.h>

#include <cmath>
#include <utility>

namespace Tovu {

EventLoop::EventLoop(FrameSchedule& schedule, Hooks hooks) : m_schedule(schedule), m_hooks(std::move(hooks))
{
    if (!m_hooks.wait)
        m_hooks.wait = [](SDL_Event& event, int ms) { return SDL_WaitEventTimeout(&event, ms) != 0; };
}

void EventLoop::Run()
{
    while (RunOnce()) {
    }
}

bool EventLoop::RunOnce()
{
    if (TakeHangUp())
        PostQuitCommand();
    if (!HandlePendingEvents())
        return false;
    const double now = m_hooks.now();
    if (m_schedule.IsDue(now)) {
        m_hooks.tick();
        // The frame's end, not its start: a frame that ran past the next
        // beat must not make the tick after it due at once.
        m_schedule.OnTick(m_hooks.now());
        return true;
    }
    SDL_Event event;
    if (m_hooks.wait(event, EventWaitMs(m_schedule.Wait(now))))
        return Handle(event);
    return true;
}

bool EventLoop::HandlePendingEvents()
{
    // One look at the windowing system: what arrives while these are
    // handled waits for the next round, so that a flood of pointer moves
    // cannot hold the frames back. The events that these handlers post (the
    // quit command of Ctrl+Q) are read in this pass too, but not those
    // posted by the handlers of posted events: a handler that posts one for
    // each it handles would otherwise keep the tick from ever coming.
    SDL_PumpEvents();
    for (int pass = 0; pass < 2; ++pass) {
        int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event event;
        while (count-- > 0 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (!Handle(event))
                return false;
        }
    }
    return true;
}

bool EventLoop::Handle(const SDL_Event& event)
{
    const bool isHandled = m_hooks.dispatch(event);
    return event.type != SDL_QUIT || isHandled;
}

int EventWaitMs(double seconds)
{
    // Not a number fails both tests and waits the longest.
    if (seconds * 1000.0 < EventLoop::kMaxWaitMs) {
        const double ms = std::ceil(seconds * 1000.0);
        return ms < 1.0 ? 1 : static_cast<int>(ms);
    }
    return EventLoop::kMaxWaitMs;
}

}
