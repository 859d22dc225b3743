#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// The shell's translation rules from the windowing layer's input to the
// engine's dispatch calls, kept free of the windowing layer's types so that
// they can be tested without a window. Key codes and modifier masks are the
// windowing layer's (SDL keycodes and KMOD_ bits) passed as plain integers.

// Character codes the engine's states expect for keys without a printable
// character of their own.
constexpr char kCharBackspace = 8;
constexpr char kCharTab = 9;
constexpr char kCharReturn = 13;
constexpr char kCharEscape = 27;
constexpr char kCharLeftArrow = 28;
constexpr char kCharRightArrow = 29;
constexpr char kCharUpArrow = 30;
constexpr char kCharDownArrow = 31;
constexpr char kCharSpace = 32;
constexpr char kCharDelete = 127;

// The character a key gives, with Shift (and Caps Lock for letters) applied
// as on a US keyboard; 0 for keys that give none (modifiers, function keys).
char KeyCharacter(int32_t keycode, uint16_t modifiers);

// Where a key's character goes in the engine.
enum class KeyTarget { Left, Right, Up, Down, Button1, Key };
KeyTarget KeyTargetFor(char character);

// Shell commands that the keyboard gives in place of a menu.
enum class KeyCommand { None, Paste, Quit };
KeyCommand KeyCommandFor(int32_t keycode, uint16_t modifiers);

// The full-screen resolution keys, by physical key (SDL scancodes), so that
// they stay on the same keys whatever the keyboard layout.
enum class ResolutionStep { None, Up, Down };
ResolutionStep ResolutionStepFor(int32_t scancode);

// Mouse buttons in the engine's numbering: 1 left, 2 right, 3 middle;
// 0 for buttons the engine has no use for.
int EngineButtonNumber(uint8_t windowButton);

// Which engine operation a button goes to: a left click with Control is a
// right click, with Alt (and without Control) a middle click.
enum class MouseTarget { None, Left, Right, Middle };
MouseTarget MouseTargetFor(int engineButton, uint16_t modifiers);

// Remembers where each button's press went, so that its release goes to the
// same operation even when the modifier was let go in between; a release
// with no recorded press is mapped by its own modifiers.
class MouseButtonRouter {
public:
    MouseTarget Press(uint8_t windowButton, uint16_t modifiers);
    MouseTarget Release(uint8_t windowButton, uint16_t modifiers);

private:
    static constexpr int kButtons = 8;
    MouseTarget m_pressed[kButtons] = {};
};

// The clipboard text a paste hands on: at most kMaxPasteBytes bytes.
constexpr size_t kMaxPasteBytes = 99;
std::string PasteText(const char* clipboard);

// The frame timer's rate: a configured rate that is not greater than 0 (or
// not a number) becomes 30 ticks a second; others are held between one tick
// in ten seconds and 1000 ticks a second, so that the rate and the wait
// between ticks in milliseconds are whole numbers an int holds.
constexpr float kDefaultFrameRate = 30.0f;
constexpr float kMinFrameRate = 0.1f;
constexpr float kMaxFrameRate = 1000.0f;
float FrameRate(float configured);
double FrameInterval(float configured);

// Limits of the online requests from the game configuration: the time-out
// of a whole exchange, from finding the server to the last byte of its reply
// ("http-timeout", seconds), and the largest
// reply kept ("http-max-reply", bytes). A value that is not a number or not
// above 0 takes the default; others are held to a range an int holds.
constexpr int kDefaultHttpTimeoutMs = 5000;
constexpr int kMaxHttpTimeoutMs = 600000;
constexpr double kDefaultHttpMaxReply = 8388608.0;
constexpr double kMaxHttpMaxReply = 1073741824.0;
int HttpTimeoutMs(float configuredSeconds);
size_t HttpMaxReplyBytes(float configuredBytes);

// Display sizes for full-screen resolution stepping.
struct DisplaySize {
    int width = 0;
    int height = 0;
};

// The size asked for by one resolution step: up widens the current size by
// one pixel (the display then picks its best mode for it); down takes the
// listed mode of greatest height below the current height, the later one on
// equal heights, or keeps the current size when there is none.
DisplaySize SteppedSize(DisplaySize current, const std::vector<DisplaySize>& modes, ResolutionStep step);

// A requested full-screen side from the settings: the value held between
// -kMaxScreenSide and kMaxScreenSide (not a number reads as 0) and truncated
// to a whole number, and the fallback when that is below 1.
constexpr int kMaxScreenSide = 16384;
int FullScreenSide(const std::string& setting, int fallback, int* readValue = nullptr);

// The time since start-up from a monotonic clock, in seconds, kept in
// double precision.
class ShellClock {
public:
    void Start();
    double Seconds() const;

private:
    int64_t m_startNanoseconds = 0;
};

// The frame timer's schedule: the first tick is due at once, then one on
// every beat of the interval. A frame that ends past the next beat drops
// the beats it overran, and the tick after it comes a quarter of an
// interval after the frame's end instead of straight after it: the input
// is read in between and the rest of the machine (the display server
// among it) has its share of the time. The beat goes on from that tick, so
// that a frame a little too slow costs a quarter of a frame, not a whole
// one.
class FrameSchedule {
public:
    explicit FrameSchedule(double interval) : m_interval(interval) {}
    double Interval() const { return m_interval; }
    bool IsDue(double now) const { return now >= m_next; }
    // Seconds until the next tick, 0 when it is due.
    double Wait(double now) const { return now >= m_next ? 0.0 : m_next - now; }
    // The frame of the due tick ended at the time.
    void OnTick(double end);

private:
    double m_interval = 0.0;
    double m_next = 0.0;
};

}

namespace Tovu {

// Game controller input. The left stick's axes arrive as the windowing
// layer's values (-32768 to 32767, y positive when pulled towards the
// player); the engine takes them in [-1, 1] with y positive when pushed
// away, and 0 inside the dead zone so that a worn stick at rest stays still.
constexpr float kStickDeadZone = 0.15f;
enum class StickAxis { None, X, Y };
StickAxis StickAxisFor(uint8_t controllerAxis);
float StickValue(StickAxis axis, int16_t raw);

// Which engine button a controller button goes to: A (green on common
// pads) is the engine's button 3, X its button 2; the others go nowhere.
enum class ControllerTarget { None, Button2, Button3 };
ControllerTarget ControllerTargetFor(uint8_t controllerButton);

// Shift as the engine's mouse operations take it.
bool IsShiftHeld(uint16_t modifiers);

}
