#pragma once
#include "engine/shell/ShellInput.h"

#include <functional>

union SDL_Event;

namespace Tovu {

// The program's event loop: ticks of the frame timer and input events, one
// at a time on the main thread, until a quit command is left unhandled.
// Every pending event is read before each tick, whatever the frames cost,
// and the schedule learns when each frame ended, so that frames slower
// than the timer's interval drop the ticks they overran: the game draws
// fewer frames but its input and its quit never wait for more than one.
class EventLoop {
public:
    struct Hooks {
        // Seconds on a monotonic clock.
        std::function<double()> now;
        // One frame.
        std::function<void()> tick;
        // An event's handler; whether it handled the event.
        std::function<bool(const SDL_Event&)> dispatch;
        // Waits up to the milliseconds for the next event; false when none
        // came. Left empty, the windowing layer's own wait.
        std::function<bool(SDL_Event&, int)> wait;
    };

    // The longest single wait: a hang-up, which only sets a flag, is seen
    // after at most this long even at one tick in ten seconds.
    static constexpr int kMaxWaitMs = 100;

    EventLoop(FrameSchedule& schedule, Hooks hooks);

    // Rounds until a quit command is left unhandled.
    void Run();
    // One round: a hang-up becomes a quit command, every pending event is
    // handled, then the tick runs when it is due, or else the loop waits
    // for an event until it is. False once a quit command was left
    // unhandled.
    bool RunOnce();

private:
    // Handles the events queued now and those their handlers post, not
    // the events posted in turn by the handlers of those; false at an
    // unhandled quit command.
    bool HandlePendingEvents();
    bool Handle(const SDL_Event& event);

    FrameSchedule& m_schedule;
    Hooks m_hooks;
};

// The wait before a tick due in the seconds, in whole milliseconds rounded
// up, between 1 and EventLoop::kMaxWaitMs.
int EventWaitMs(double seconds);

}
