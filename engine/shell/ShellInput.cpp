/*
 * Turns raw SDL key, button and axis numbers into the engine's characters and targets, bounds
 * numbers that come from settings, and keeps the time for the frame loop. Most of it is stateless
 * functions whose results depend on their arguments alone. A key code first becomes a character
 * and that character then picks a target; a mouse button is renumbered before modifiers choose its
 * operation. State lives in three small classes: the router pairs each release with its press, the
 * clock needs its start before its reading means elapsed time, and the schedule moves on once per
 * finished frame.
 */
#include "engine/shell/ShellInput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tovu {

namespace {

// Shifted characters of the US keyboard's non-letter keys.
char ShiftedCharacter(char c)
{
    // The two strings pair up by position and must stay equally long: '2' is at index 2 in the
    // first, and index 2 of the second is '@'.
    static const char kPlain[] = "`1234567890-=[]\\;',./";
    static const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    // strchr also finds the terminating zero, so the test below keeps a zero character from
    // counting as a match.
    const char* at = std::strchr(kPlain, c);
    if (c != 0 && at)
        return kShifted[at - kPlain];
    return c;
}

char KeypadCharacter(int32_t keycode)
{
    switch (keycode) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_1: return '1';
    case SDLK_KP_2: return '2';
    case SDLK_KP_3: return '3';
    case SDLK_KP_4: return '4';
    case SDLK_KP_5: return '5';
    case SDLK_KP_6: return '6';
    case SDLK_KP_7: return '7';
    case SDLK_KP_8: return '8';
    case SDLK_KP_9: return '9';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_EQUALS: return '=';
    case SDLK_KP_ENTER: return kCharReturn;
    default: return 0;
    }
}

}

char KeyCharacter(int32_t keycode, uint16_t modifiers)
{
    switch (keycode) {
    case SDLK_LEFT: return kCharLeftArrow;
    case SDLK_RIGHT: return kCharRightArrow;
    case SDLK_UP: return kCharUpArrow;
    case SDLK_DOWN: return kCharDownArrow;
    case SDLK_SPACE: return kCharSpace;
    case SDLK_RETURN: return kCharReturn;
    case SDLK_ESCAPE: return kCharEscape;
    case SDLK_BACKSPACE: return kCharBackspace;
    case SDLK_DELETE: return kCharDelete;
    case SDLK_TAB: return kCharTab;
    default: break;
    }
    // Keypad key codes lie far above 127, so this has to come before the range test, which would
    // turn them into 0.
    if (char keypad = KeypadCharacter(keycode))
        return keypad;
    // Printable keys have their unshifted ASCII character as keycode.
    if (keycode <= 32 || keycode >= 127)
        return 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const char c = static_cast<char>(keycode);
    // Shift and Caps Lock together still give a capital; they don't cancel out. Caps Lock leaves
    // digits and punctuation alone.
    if (c >= 'a' && c <= 'z') {
        const bool caps = (modifiers & KMOD_CAPS) != 0;
        return (shift || caps) ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return shift ? ShiftedCharacter(c) : c;
}

KeyTarget KeyTargetFor(char character)
{
    switch (character) {
    case kCharLeftArrow: return KeyTarget::Left;
    case kCharRightArrow: return KeyTarget::Right;
    case kCharUpArrow: return KeyTarget::Up;
    case kCharDownArrow: return KeyTarget::Down;
    case kCharSpace: return KeyTarget::Button1;
    default: return KeyTarget::Key;
    }
}

KeyCommand KeyCommandFor(int32_t keycode, uint16_t modifiers)
{
    // The mask covers both Control keys, and other modifiers are ignored, so Ctrl+Shift+Q quits as
    // well.
    if ((modifiers & KMOD_CTRL) == 0)
        return KeyCommand::None;
    if (keycode == SDLK_v)
        return KeyCommand::Paste;
    if (keycode == SDLK_q)
        return KeyCommand::Quit;
    return KeyCommand::None;
}

ResolutionStep ResolutionStepFor(int32_t scancode)
{
    if (scancode == SDL_SCANCODE_EQUALS)
        return ResolutionStep::Up;
    if (scancode == SDL_SCANCODE_MINUS)
        return ResolutionStep::Down;
    return ResolutionStep::None;
}

int EngineButtonNumber(uint8_t windowButton)
{
    // SDL numbers the middle button 2 and the right one 3, the reverse of the engine.
    switch (windowButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

MouseTarget MouseTargetFor(int engineButton, uint16_t modifiers)
{
    switch (engineButton) {
    case 1:
        // Control is tested first, so it wins when Alt is held too. Modifiers change only the left
        // button.
        if (modifiers & KMOD_CTRL)
            return MouseTarget::Right;
        if (modifiers & KMOD_ALT)
            return MouseTarget::Middle;
        return MouseTarget::Left;
    case 2: return MouseTarget::Right;
    case 3: return MouseTarget::Middle;
    default: return MouseTarget::None;
    }
}

MouseTarget MouseButtonRouter::Press(uint8_t windowButton, uint16_t modifiers)
{
    const MouseTarget target = MouseTargetFor(EngineButtonNumber(windowButton), modifiers);
    // The bound protects the array. Higher button numbers go unrecorded, which loses nothing as
    // they map to None.
    if (windowButton < kButtons)
        m_pressed[windowButton] = target;
    return target;
}

MouseTarget MouseButtonRouter::Release(uint8_t windowButton, uint16_t modifiers)
{
    if (windowButton < kButtons && m_pressed[windowButton] != MouseTarget::None) {
        const MouseTarget target = m_pressed[windowButton];
        // Clearing the slot makes a second release without a press fall back to its own modifiers.
        m_pressed[windowButton] = MouseTarget::None;
        return target;
    }
    return MouseTargetFor(EngineButtonNumber(windowButton), modifiers);
}

std::string PasteText(const char* clipboard)
{
    if (!clipboard)
        return std::string();
    size_t length = 0;
    // The limit is tested before the byte is read, so nothing past the first 99 bytes is touched.
    while (length < kMaxPasteBytes && clipboard[length] != '\0')
        ++length;
    return std::string(clipboard, length);
}

float FrameRate(float configured)
{
    // NaN fails the test and takes the default too.
    if (!(configured > 0.0f))
        return kDefaultFrameRate;
    return std::min(std::max(configured, kMinFrameRate), kMaxFrameRate);
}

double FrameInterval(float configured)
{
    // The rate is at least 0.1 here, so the division is never by zero; the default of 30 gives
    // about 0.033 seconds.
    return 1.0 / static_cast<double>(FrameRate(configured));
}

int HttpTimeoutMs(float configuredSeconds)
{
    if (!(configuredSeconds > 0.0f))
        return kDefaultHttpTimeoutMs;
    // The cap is applied in double before the cast, since converting a value too large for an int
    // is undefined. 2.5 seconds gives 2500; 0.0004 truncates to 0 and is raised to 1.
    const double ms = std::min(static_cast<double>(configuredSeconds) * 1000.0, double(kMaxHttpTimeoutMs));
    return std::max(1, static_cast<int>(ms));
}

size_t HttpMaxReplyBytes(float configuredBytes)
{
    if (!(configuredBytes > 0.0f))
        return static_cast<size_t>(kDefaultHttpMaxReply);
    const double bytes = std::min(static_cast<double>(configuredBytes), kMaxHttpMaxReply);
    return std::max<size_t>(1, static_cast<size_t>(bytes));
}

DisplaySize SteppedSize(DisplaySize current, const std::vector<DisplaySize>& modes, ResolutionStep step)
{
    if (step == ResolutionStep::Up)
        return DisplaySize{current.width + 1, current.height};
    if (step != ResolutionStep::Down)
        return current;
    DisplaySize result = current;
    int bestHeight = -1;
    for (const DisplaySize& mode : modes) {
        // From 1280x720 with 800x600, 1024x600 and 640x480 listed in that order, the result is
        // 1024x600. Modes as high as the current one don't count, whatever their width.
        if (mode.height < current.height && mode.height >= bestHeight) {
            bestHeight = mode.height;
            result = mode;
        }
    }
    return result;
}

int FullScreenSide(const std::string& setting, int fallback, int* readValue)
{
    // Clamped before the conversion, which is undefined for values an int
    // cannot hold; NaN reads as 0.
    double read = std::atof(setting.c_str());
    if (std::isnan(read))
        read = 0.0;
    read = std::min(std::max(read, -double(kMaxScreenSide)), double(kMaxScreenSide));
    const int value = static_cast<int>(read);
    // The caller gets the value before the fallback replaces it: "0.5" or text without a number
    // reports 0 while the fallback is returned.
    if (readValue)
        *readValue = value;
    return value < 1 ? fallback : value;
}

void ShellClock::Start()
{
    m_startNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
}

double ShellClock::Seconds() const
{
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // Subtracting as integers first keeps the nanoseconds that a large clock reading would lose in
    // a double.
    return static_cast<double>(now - m_startNanoseconds) / 1e9;
}

void FrameSchedule::OnTick(double end)
{
    // With an interval of 0.04 and a tick due at 1.00, a frame ending at 1.03 leaves the next at
    // 1.04. One ending at 1.05 has overrun that beat, so the next comes at 1.06.
    m_next += m_interval;
    if (m_next <= end)
        m_next = end + m_interval / 4.0;
}

}

namespace Tovu {

StickAxis StickAxisFor(uint8_t controllerAxis)
{
    switch (controllerAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return StickAxis::X;
    case SDL_CONTROLLER_AXIS_LEFTY: return StickAxis::Y;
    default: return StickAxis::None;
    }
}

float StickValue(StickAxis axis, int16_t raw)
{
    if (axis == StickAxis::None)
        return 0.0f;
    // The negative side has one step more than the positive one.
    float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // Raw 4915 falls just inside the dead zone and 4916 just outside. Values beyond it aren't
    // rescaled, so the output jumps from 0 to about 0.15.
    if (std::fabs(value) < kStickDeadZone)
        return 0.0f;
    if (axis == StickAxis::Y)
        value = -value;
    return value;
}

ControllerTarget ControllerTargetFor(uint8_t controllerButton)
{
    switch (controllerButton) {
    case SDL_CONTROLLER_BUTTON_A: return ControllerTarget::Button3;
    case SDL_CONTROLLER_BUTTON_X: return ControllerTarget::Button2;
    default: return ControllerTarget::None;
    }
}

bool IsShiftHeld(uint16_t modifiers)
{
    return (modifiers & KMOD_SHIFT) != 0;
}

}
