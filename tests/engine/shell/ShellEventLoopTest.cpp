#include "engine/shell/ShellEventLoop.h"

#include "engine/shell/ShellQuit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

namespace {

// A loop on a clock of the test's own: each frame takes the given time, a
// wait moves the clock on by its milliseconds, and what happens is written
// down in order, each tick with the time it started at.
class EventLoopTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, SDL_Init(SDL_INIT_EVENTS)); }
    void TearDown() override { SDL_Quit(); }

    EventLoop::Hooks Hooks()
    {
        EventLoop::Hooks hooks;
        hooks.now = [this] { return m_now; };
        hooks.tick = [this] {
            char text[32];
            std::snprintf(text, sizeof text, "tick %.2f", m_now);
            m_log.push_back(text);
            ++m_ticks;
            if (m_onTick)
                m_onTick(m_ticks);
            // Were events never read, the frames would run on for ever:
            // after a while they cost nothing, and the loop gets to them.
            if (m_ticks < 20)
                m_now += m_frameSeconds;
        };
        hooks.dispatch = [this](const SDL_Event& event) {
            m_log.push_back(event.type == SDL_QUIT ? "quit" : event.type == SDL_KEYDOWN ? "key" : "other");
            return event.type != SDL_QUIT;
        };
        hooks.wait = [this](SDL_Event& event, int ms) {
            m_waits.push_back(ms);
            m_now += ms / 1000.0;
            return SDL_PollEvent(&event) != 0;
        };
        return hooks;
    }

    static void Push(Uint32 type)
    {
        SDL_Event event = {};
        event.type = type;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }

    double m_now = 0.0;
    double m_frameSeconds = 0.0;
    int m_ticks = 0;
    std::function<void(int)> m_onTick;
    std::vector<std::string> m_log;
    std::vector<int> m_waits;
};

}

// Frames of 0.25 seconds against a timer of five ticks a second: a key
// pressed before the first frame and one pressed during it are both read
// before the next tick, each tick comes a quarter of an interval (0.05)
// after the frame before it ended, at 0.3 and 0.6, never straight after
// it, and a quit asked during the third frame ends the loop before a
// fourth.
TEST_F(EventLoopTest, FramesSlowerThanTheIntervalReadEveryEventBeforeTheNextTick)
{
    m_frameSeconds = 0.25;
    m_onTick = [](int tick) {
        if (tick == 1)
            Push(SDL_KEYDOWN);
        if (tick == 3)
            Push(SDL_QUIT);
    };
    Push(SDL_KEYDOWN);
    FrameSchedule schedule(0.2);
    EventLoop(schedule, Hooks()).Run();
    const std::vector<std::string> expected = {"key", "tick 0.00", "key", "tick 0.30", "tick 0.60", "quit"};
    EXPECT_EQ(expected, m_log);
}

// A quit command at once, whatever the frames cost: an event handled while
// the frames are due is read before the tick.
TEST_F(EventLoopTest, AQuitPendingWhileATickIsDueEndsTheLoopWithoutTheTick)
{
    m_frameSeconds = 5.0;
    Push(SDL_QUIT);
    FrameSchedule schedule(0.001);
    EventLoop loop(schedule, Hooks());
    EXPECT_FALSE(loop.RunOnce());
    EXPECT_EQ(std::vector<std::string>{"quit"}, m_log);
    EXPECT_EQ(0, m_ticks);
}

// A hang-up only sets a flag; the next round makes it the quit command,
// before any tick.
TEST_F(EventLoopTest, AHangUpBecomesAQuitCommandBeforeTheNextTick)
{
    struct sigaction old = {};
    ASSERT_EQ(0, sigaction(SIGHUP, nullptr, &old));
    CatchHangUp();
    ASSERT_EQ(0, std::raise(SIGHUP));
    FrameSchedule schedule(0.001);
    EventLoop loop(schedule, Hooks());
    const bool isGoingOn = loop.RunOnce();
    sigaction(SIGHUP, &old, nullptr);
    EXPECT_FALSE(isGoingOn);
    EXPECT_EQ(std::vector<std::string>{"quit"}, m_log);
    EXPECT_FALSE(TakeHangUp());
}

// Between ticks the loop waits for an event until the next tick, at most a
// tenth of a second at a time, and events that come during the wait are
// handled before the tick.
TEST_F(EventLoopTest, WaitsForEventsUntilTheNextTickATenthOfASecondAtATime)
{
    FrameSchedule schedule(0.25);
    EventLoop loop(schedule, Hooks());
    EXPECT_TRUE(loop.RunOnce());
    EXPECT_EQ(std::vector<std::string>{"tick 0.00"}, m_log);
    Push(SDL_KEYDOWN);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(loop.RunOnce());
    EXPECT_EQ((std::vector<int>{100, 100, 50}), m_waits);
    EXPECT_TRUE(loop.RunOnce());
    const std::vector<std::string> expected = {"tick 0.00", "key", "tick 0.25"};
    EXPECT_EQ(expected, m_log);
}

// A handler that posts an event for each one it handles never empties the
// queue: the events queued when the round began and those their handlers
// posted are handled, and the tick comes before the next ones. Three keys
// and the three posted by them, then the tick.
TEST_F(EventLoopTest, EventsPostedByTheirHandlersForEverDoNotHoldTheTickBack)
{
    EventLoop::Hooks hooks = Hooks();
    int handled = 0;
    hooks.dispatch = [&](const SDL_Event&) {
        // A bound of the test's own, so that a loop that never ticks fails
        // instead of hanging.
        if (++handled < 1000)
            Push(SDL_USEREVENT);
        m_log.push_back("event");
        return true;
    };
    for (int i = 0; i < 3; ++i)
        Push(SDL_KEYDOWN);
    FrameSchedule schedule(0.25);
    EventLoop loop(schedule, hooks);
    EXPECT_TRUE(loop.RunOnce());
    std::vector<std::string> expected(6, "event");
    expected.push_back("tick 0.00");
    EXPECT_EQ(expected, m_log);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(ShellEventLoop, WaitIsInWholeMillisecondsRoundedUpFromOneToATenthOfASecond)
{
    const struct {
        double seconds;
        int ms;
    } kCases[] = {{0.0, 1}, {0.0004, 1}, {0.001, 1}, {0.0333, 34}, {0.099, 99}, {0.1, 100}, {10.0, 100},
        {-1.0, 1}, {std::nan(""), 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(c.ms, EventWaitMs(c.seconds));
    }
}

// Frames slower than the interval drop the beats they overran: the tick
// after such a frame comes a quarter of an interval after its end, a beat
// the frame ended on included, and the beat goes on from there.
TEST(ShellEventLoop, ScheduleDropsTheBeatsASlowFrameOverran)
{
    FrameSchedule schedule(0.25);
    ASSERT_TRUE(schedule.IsDue(0.0));
    schedule.OnTick(0.5625);
    EXPECT_FALSE(schedule.IsDue(0.5625));
    EXPECT_FALSE(schedule.IsDue(0.6));
    EXPECT_DOUBLE_EQ(0.0625, schedule.Wait(0.5625));
    EXPECT_TRUE(schedule.IsDue(0.625));
    // A frame that fits keeps the beat.
    schedule.OnTick(0.75);
    EXPECT_DOUBLE_EQ(0.125, schedule.Wait(0.75));
    // One that ends on the next beat overran it.
    schedule.OnTick(1.125);
    EXPECT_FALSE(schedule.IsDue(1.125));
    EXPECT_DOUBLE_EQ(0.0625, schedule.Wait(1.125));
}

}
