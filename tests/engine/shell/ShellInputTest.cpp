/*
 * Checks the helpers that turn SDL input and configured settings into what the engine works with:
 * characters, key and mouse targets, stick values, limits, sizes and frame times. Most tests run a
 * table of cases through one or two functions, with SCOPED_TRACE naming the failing case. Order
 * matters in the tests of MouseButtonRouter, FrameSchedule and ShellClock, which remember earlier
 * calls, so each expectation there rests on the lines before it.
 */
#include "engine/shell/ShellInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Tovu {

// A key that gives no character, such as a shift key alone or F1, must answer 0. Either shift key
// or caps lock makes a letter a capital, and shift picks the upper sign of a key, so shift with 7
// gives '&'.
TEST(ShellInput, KeysGiveTheCharactersTheStatesExpect)
{
    const struct {
        int32_t keycode;
        uint16_t modifiers;
        int character;
    } kCases[] = {
        {SDLK_LEFT, 0, 28},          {SDLK_RIGHT, 0, 29},        {SDLK_UP, 0, 30},
        {SDLK_DOWN, 0, 31},          {SDLK_SPACE, 0, 32},        {SDLK_RETURN, 0, 13},
        {SDLK_KP_ENTER, 0, 13},      {SDLK_ESCAPE, 0, 27},       {SDLK_BACKSPACE, 0, 8},
        {SDLK_DELETE, 0, 127},       {SDLK_a, 0, 'a'},           {SDLK_a, KMOD_LSHIFT, 'A'},
        {SDLK_z, KMOD_RSHIFT, 'Z'},  {SDLK_q, KMOD_CAPS, 'Q'},   {SDLK_7, 0, '7'},
        {SDLK_7, KMOD_LSHIFT, '&'},  {SDLK_EQUALS, 0, '='},      {SDLK_EQUALS, KMOD_LSHIFT, '+'},
        {SDLK_MINUS, KMOD_LSHIFT, '_'}, {SDLK_SLASH, KMOD_LSHIFT, '?'}, {SDLK_KP_5, 0, '5'},
        {SDLK_LSHIFT, KMOD_LSHIFT, 0}, {SDLK_LCTRL, 0, 0},      {SDLK_F1, 0, 0},
        {SDLK_CAPSLOCK, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(SDL_GetKeyName(c.keycode));
        EXPECT_EQ(c.character, KeyCharacter(c.keycode, c.modifiers));
    }
}

// The codes 28 to 32 are what KeyCharacter gives for the arrows and space, so the two functions
// work as a chain: SDLK_LEFT becomes 28, which becomes KeyTarget::Left.
TEST(ShellInput, ArrowsAndSpaceGoToTheirOwnOperations)
{
    EXPECT_EQ(KeyTarget::Left, KeyTargetFor(28));
    EXPECT_EQ(KeyTarget::Right, KeyTargetFor(29));
    EXPECT_EQ(KeyTarget::Up, KeyTargetFor(30));
    EXPECT_EQ(KeyTarget::Down, KeyTargetFor(31));
    EXPECT_EQ(KeyTarget::Button1, KeyTargetFor(32));
    // Each hex escape ends at the next backslash, so this is seven characters, the last four being
    // return, escape, backspace and delete. All are at most 127 and so stay positive even where
    // char is signed.
    for (char c : std::string("aZ=\r\x1b\x08\x7f")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(KeyTarget::Key, KeyTargetFor(c));
    }
}

// Either control key will do. Without control, or with shift instead, V and Q stay ordinary keys,
// and control with another letter such as C is no command.
TEST(ShellInput, ControlVPastesAndControlQQuits)
{
    EXPECT_EQ(KeyCommand::Paste, KeyCommandFor(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(KeyCommand::Quit, KeyCommandFor(SDLK_q, KMOD_RCTRL));
    EXPECT_EQ(KeyCommand::None, KeyCommandFor(SDLK_v, 0));
    EXPECT_EQ(KeyCommand::None, KeyCommandFor(SDLK_q, KMOD_LSHIFT));
    EXPECT_EQ(KeyCommand::None, KeyCommandFor(SDLK_c, KMOD_LCTRL));
}

// The argument is a scancode, which names a place on the keyboard whatever the layout prints
// there. The keypad's plus is a different place and gives no step.
TEST(ShellInput, ResolutionKeysAreEqualsAndMinusByPosition)
{
    EXPECT_EQ(ResolutionStep::Up, ResolutionStepFor(SDL_SCANCODE_EQUALS));
    EXPECT_EQ(ResolutionStep::Down, ResolutionStepFor(SDL_SCANCODE_MINUS));
    EXPECT_EQ(ResolutionStep::None, ResolutionStepFor(SDL_SCANCODE_KP_PLUS));
}

// Modifiers change the left button alone: control makes it right, alt makes it middle, and control
// wins when both are held. The right button keeps its target under alt, and the extra buttons have
// none even with control.
TEST(ShellInput, ButtonsWithModifiersGoToTheMacOperations)
{
    const struct {
        uint8_t button;
        uint16_t modifiers;
        MouseTarget target;
    } kCases[] = {
        {SDL_BUTTON_LEFT, 0, MouseTarget::Left},
        {SDL_BUTTON_RIGHT, 0, MouseTarget::Right},
        {SDL_BUTTON_MIDDLE, 0, MouseTarget::Middle},
        {SDL_BUTTON_LEFT, KMOD_LCTRL, MouseTarget::Right},
        {SDL_BUTTON_LEFT, KMOD_RALT, MouseTarget::Middle},
        {SDL_BUTTON_LEFT, KMOD_LCTRL | KMOD_LALT, MouseTarget::Right},
        {SDL_BUTTON_LEFT, KMOD_LSHIFT, MouseTarget::Left},
        {SDL_BUTTON_RIGHT, KMOD_LALT, MouseTarget::Right},
        {SDL_BUTTON_X1, 0, MouseTarget::None},
        {SDL_BUTTON_X2, KMOD_LCTRL, MouseTarget::None},
    };
    for (const auto& c : kCases) {
        // The button is a uint8_t, which would be streamed as a character, so it is cast to print
        // as a number.
        SCOPED_TRACE(testing::Message() << "button " << int(c.button) << " mods " << c.modifiers);
        // MouseTargetFor takes the engine's button number, so the SDL number has to pass through
        // EngineButtonNumber first.
        EXPECT_EQ(c.target, MouseTargetFor(EngineButtonNumber(c.button), c.modifiers));
    }
}

TEST(ShellInput, ControlClickPressAndReleaseAreBothRightButton)
{
    MouseButtonRouter router;
    EXPECT_EQ(MouseTarget::Right, router.Press(SDL_BUTTON_LEFT, KMOD_LCTRL));
    EXPECT_EQ(MouseTarget::Right, router.Release(SDL_BUTTON_LEFT, KMOD_LCTRL));
    // The finished control-click must leave nothing behind that would turn this plain click into a
    // right one.
    EXPECT_EQ(MouseTarget::Left, router.Press(SDL_BUTTON_LEFT, 0));
    EXPECT_EQ(MouseTarget::Left, router.Release(SDL_BUTTON_LEFT, 0));
}

TEST(ShellInput, ReleaseFollowsItsPressWhenTheModifierIsLetGoFirst)
{
    MouseButtonRouter router;
    EXPECT_EQ(MouseTarget::Right, router.Press(SDL_BUTTON_LEFT, KMOD_LCTRL));
    // By its own modifiers this release would be Left. The router answers with the target of the
    // press, so the engine never sees a right button stuck down.
    EXPECT_EQ(MouseTarget::Right, router.Release(SDL_BUTTON_LEFT, 0));
    EXPECT_EQ(MouseTarget::Middle, router.Press(SDL_BUTTON_LEFT, KMOD_LALT));
    // Control held at the release would give Right by itself, yet the press under alt still
    // decides.
    EXPECT_EQ(MouseTarget::Middle, router.Release(SDL_BUTTON_LEFT, KMOD_LCTRL));
    // A release whose press was never seen is mapped by its own modifiers.
    EXPECT_EQ(MouseTarget::Right, router.Release(SDL_BUTTON_LEFT, KMOD_LCTRL));
    EXPECT_EQ(MouseTarget::None, router.Release(SDL_BUTTON_X1, 0));
}

// Lengths 98 and 99 sit on either side of the last one kept whole, and 150 is cut to 99. A null
// pointer gives an empty string, the same as empty text.
TEST(ShellInput, PasteKeepsAtMost99Bytes)
{
    const std::string long150(150, 'x');
    EXPECT_EQ(std::string(99, 'x'), PasteText(long150.c_str()));
    EXPECT_EQ(std::string(99, 'y'), PasteText(std::string(99, 'y').c_str()));
    EXPECT_EQ(std::string(98, 'z'), PasteText(std::string(98, 'z').c_str()));
    EXPECT_EQ("hello", PasteText("hello"));
    EXPECT_EQ("", PasteText(""));
    EXPECT_EQ("", PasteText(nullptr));
}

// One number goes to both functions: as seconds for the timeout and as a byte count for the reply,
// so 0.25 gives 250 ms and is raised to 1 byte. Zero, negative and NaN values take the defaults,
// 5000 ms and 8388608 bytes. Huge values are held at 600000 ms and 1073741824 bytes.
TEST(ShellInput, HttpLimitsFromTheConfiguration)
{
    const struct {
        float configured;
        int timeoutMs;
        size_t maxReply;
    } kCases[] = {{5.0f, 5000, 5}, {0.25f, 250, 1}, {0.0f, 5000, 8388608}, {-3.0f, 5000, 8388608},
                  {std::numeric_limits<float>::quiet_NaN(), 5000, 8388608},
                  {1e20f, 600000, 1073741824}, {1e-9f, 1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.configured);
        EXPECT_EQ(HttpTimeoutMs(c.configured), c.timeoutMs);
        EXPECT_EQ(HttpMaxReplyBytes(c.configured), c.maxReply);
    }
}

// Not above zero takes in negative zero and NaN, since NaN fails every ordered comparison.
TEST(ShellInput, FrameRateNotAboveZeroBecomes30)
{
    // The interval is one frame's share of a second.
    const struct {
        float configured;
        float rate;
        double interval;
    } kCases[] = {{30.0f, 30.0f, 0.033333333333333333}, {60.0f, 60.0f, 0.016666666666666666},
                  {0.5f, 0.5f, 2.0},  {0.0f, 30.0f, 0.033333333333333333},
                  {-0.0f, 30.0f, 0.033333333333333333}, {-12.0f, 30.0f, 0.033333333333333333},
                  // Out of all reason: held between 0.1 and 1000 ticks a second.
                  {1e30f, 1000.0f, 0.001}, {std::numeric_limits<float>::infinity(), 1000.0f, 0.001},
                  {1e-30f, 0.1f, 9.9999998509883898}, {std::numeric_limits<float>::quiet_NaN(), 30.0f, 0.033333333333333333}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.configured);
        EXPECT_FLOAT_EQ(c.rate, FrameRate(c.configured));
        // The interval is taken from the float rate after it is held in range. The float nearest
        // 0.1 is slightly more than a tenth, which is why that case expects 9.99999985 and not 10.
        EXPECT_DOUBLE_EQ(c.interval, FrameInterval(c.configured));
    }
}

TEST(ShellInput, ResolutionUpWidensByOnePixel)
{
    // A step up ignores the list of modes: 1280x1024 is there, but only the width grows, from 1024
    // to 1025.
    const DisplaySize size = SteppedSize({1024, 768}, {{640, 480}, {1280, 1024}}, ResolutionStep::Up);
    EXPECT_EQ(1025, size.width);
    EXPECT_EQ(768, size.height);
}

TEST(ShellInput, ResolutionDownTakesTheTallestModeBelow)
{
    const std::vector<DisplaySize> modes = {
        {1280, 1024}, {800, 600}, {1024, 768}, {640, 480}, {960, 600}, {1600, 1200}};
    // Modes are compared by height. Below 768 there are 800x600, 640x480 and 960x600; 600 is the
    // tallest, and of equals the later in the list wins.
    DisplaySize size = SteppedSize({1024, 768}, modes, ResolutionStep::Down);
    EXPECT_EQ(960, size.width); // the later of the two 600-pixel modes
    EXPECT_EQ(600, size.height);
    // No mode is lower than 480, so the size stays as it was; an empty list ends the same way.
    size = SteppedSize({640, 480}, modes, ResolutionStep::Down);
    EXPECT_EQ(640, size.width);
    EXPECT_EQ(480, size.height);
    size = SteppedSize({700, 500}, {}, ResolutionStep::Down);
    EXPECT_EQ(700, size.width);
    EXPECT_EQ(500, size.height);
}

TEST(ShellInput, FullScreenSideFallsBackBelowOne)
{
    const struct {
        const char* setting;
        int read;
        int side;
    } kCases[] = {{"1024", 1024, 1024}, {"800.9", 800, 800}, {"0", 0, 640}, {"", 0, 640}, {"-5", -5, 640},
                  {"wide", 0, 640}, {"1", 1, 1},
                  // Beyond any display: held to 16384 pixels before the conversion.
                  {"1e20", 16384, 16384}, {"-1e20", -16384, 640}, {"inf", 16384, 16384}, {"nan", 0, 640}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.setting);
        // No case expects 99, so a call that failed to write the number read would show.
        int read = 99;
        // The number read is reported before the fallback: "-5" reads as -5, while the side
        // becomes 640.
        EXPECT_EQ(c.side, FullScreenSide(c.setting, 640, &read));
        EXPECT_EQ(c.read, read);
    }
}

TEST(ShellInput, FrameScheduleTicksAtOnceThenEveryInterval)
{
    FrameSchedule schedule(0.25);
    EXPECT_TRUE(schedule.IsDue(0.0));
    schedule.OnTick(0.0);
    EXPECT_FALSE(schedule.IsDue(0.2));
    EXPECT_DOUBLE_EQ(0.05, schedule.Wait(0.2));
    EXPECT_TRUE(schedule.IsDue(0.25));
    // This tick is 0.01 late, but the next stays due at 0.5 and not 0.51, so at 0.3 there is 0.2
    // left to wait.
    schedule.OnTick(0.26);
    EXPECT_DOUBLE_EQ(0.5 - 0.3, schedule.Wait(0.3)); // keeps its phase
    // Far behind: the missed ticks are skipped, not run back to back.
    schedule.OnTick(3.0);
    EXPECT_FALSE(schedule.IsDue(3.05));
    // After the skip the next tick comes no later than 0.0625 after the late one, a quarter of the
    // 0.25 interval.
    EXPECT_TRUE(schedule.IsDue(3.0625));
}

TEST(ShellInput, ClockCountsSecondsFromStart)
{
    ShellClock clock;
    clock.Start();
    const double first = clock.Seconds();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    SDL_Delay(20);
    // The delay is 20 ms but only 15 are asked for, which leaves room for coarse timers.
    EXPECT_GE(clock.Seconds(), first + 0.015);
}

// Values are raw / 32767, so 16384 gives 0.5000153, and -32768 is held at -1. The dead zone ends
// at 0.15: 4915 is just inside and gives 0, while 4916 gives 0.150029 at once, with no rescaling.
// Y is turned round, so a negative raw value comes out positive.
TEST(ShellInput, StickAxesGiveUnitValuesWithADeadZone)
{
    const struct {
        StickAxis axis;
        int16_t raw;
        float value;
    } kCases[] = {
        {StickAxis::X, 32767, 1.0f},    {StickAxis::X, -32768, -1.0f}, {StickAxis::X, 0, 0.0f},
        {StickAxis::X, 4000, 0.0f},     {StickAxis::X, -4000, 0.0f},   {StickAxis::X, 16384, 0.5000153f},
        {StickAxis::Y, -32768, 1.0f},   {StickAxis::Y, 32767, -1.0f},  {StickAxis::Y, -16384, 0.5000153f},
        {StickAxis::Y, 4915, 0.0f},     {StickAxis::Y, -4916, 0.1500290f}, {StickAxis::None, 32767, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.axis)) + " " + std::to_string(c.raw));
        EXPECT_NEAR(c.value, StickValue(c.axis, c.raw), 1e-6);
    }
    EXPECT_EQ(StickAxis::X, StickAxisFor(SDL_CONTROLLER_AXIS_LEFTX));
    EXPECT_EQ(StickAxis::Y, StickAxisFor(SDL_CONTROLLER_AXIS_LEFTY));
    EXPECT_EQ(StickAxis::None, StickAxisFor(SDL_CONTROLLER_AXIS_RIGHTX));
    EXPECT_EQ(StickAxis::None, StickAxisFor(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
}

TEST(ShellInput, ControllerButtonsAAndXAreTheEngineButtonsThreeAndTwo)
{
    EXPECT_EQ(ControllerTarget::Button3, ControllerTargetFor(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(ControllerTarget::Button2, ControllerTargetFor(SDL_CONTROLLER_BUTTON_X));
    for (uint8_t other : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START,
                          SDL_CONTROLLER_BUTTON_DPAD_UP})
        EXPECT_EQ(ControllerTarget::None, ControllerTargetFor(other)) << int(other);
}

}
