/*
 * Hands made-up SDL events to OnAppEvent and compares, in order, the calls that come out at the
 * engine's current state. The fixture registers a RecordingState with the SingleEngine singleton
 * and makes it current; the state writes each call as a line of text, and Calls() takes the lines
 * and empties the list. The tests also share SDL's modifier state and event queue, the MouseX and
 * MouseY globals and the quit flag, so setup and teardown reset what one test could leave for the
 * next.
 */
#include "engine/shell/Shell.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineState.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/SpecialEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

namespace {

// Writes down every input call that reaches it.
class RecordingState : public EngineState {
public:
    // Drawing is not input, so it leaves no line.
    void Draw() override {}
    void OnButton1(bool down) override { Note("button1", down); }
    void OnButton2(bool down) override { Note("button2", down); }
    void OnButton3(bool down) override { Note("button3", down); }
    void OnJoyX(float x) override { NoteAxis("joyx", x); }
    void OnJoyY(float y) override { NoteAxis("joyy", y); }
    void OnUp(bool down) override { Note("up", down); }
    void OnDown(bool down) override { Note("down", down); }
    void OnLeft(bool down) override { Note("left", down); }
    void OnRight(bool down) override { Note("right", down); }
    // The character goes in as it is, so escape shows up in the expected lines as the byte \x1b.
    void OnKey(char key, bool down) override { Note(std::string("key ") + key, down); }
    void OnMousePos(int x, int y) override { m_calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseButton(bool down, bool ctrl, bool shift) override { NoteButton("leftbutton", down, ctrl, shift); }
    void OnRightButton(bool down, bool ctrl, bool shift) override { NoteButton("rightbutton", down, ctrl, shift); }
    void OnMiddleButton(bool down, bool ctrl, bool shift) override { NoteButton("middlebutton", down, ctrl, shift); }
    void OnQuit() override { m_calls.push_back("quit"); }
    void OnSpecialEvent(SpecialEvent* event) override
    {
        // A paste is written with its text so that a test can check where it was cut; any other
        // special event is only noted as having come.
        if (auto* paste = dynamic_cast<SpecialEventPaste*>(event))
            m_calls.push_back("paste " + paste->GetText());
        else
            m_calls.push_back("special");
    }

    std::vector<std::string> m_calls;

private:
    void Note(const std::string& what, bool down) { m_calls.push_back(what + (down ? " down" : " up")); }
    // Two decimals hide the small excess of raw / 32767: 16384 is 0.5000153 and is written as
    // 0.50.
    void NoteAxis(const std::string& what, float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", value);
        m_calls.push_back(what + text);
    }
    // The modifiers stand between the name and the direction, control first, as in "leftbutton
    // shift down".
    void NoteButton(const std::string& what, bool down, bool ctrl, bool shift)
    {
        Note(what + (ctrl ? " ctrl" : "") + (shift ? " shift" : ""), down);
    }
};

// Builds a fresh engine with a recording state for each test and takes it down afterwards. The
// helpers below build events zeroed except for the fields they set.
class ShellEvents : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no quit asked for; the flag is put back after.
        m_wasReallyQuit = IsReallyQuit();
        SetReallyQuit(false);
        // The pointer at the window's corner, where the button events below
        // happen unless a test moves it.
        m_oldMouseX = MouseX;
        m_oldMouseY = MouseY;
        MouseX = 0;
        MouseY = 0;
        // Only the event part of SDL is started, so these tests need no display; the paste test
        // adds video for itself.
        ASSERT_EQ(0, SDL_Init(SDL_INIT_EVENTS));
        m_state = new RecordingState;
        SingleEngine* engine = Singleton<SingleEngine>::Instance();
        engine->RegisterEngineState("recorder", m_state);
        engine->ChangeState("recorder", 1);
        // The change of state must already have happened here, or the recorder would hear nothing
        // and tests that expect no calls would pass for the wrong reason.
        ASSERT_EQ(m_state, engine->GetCurrentState().GetPtr());
    }
    // Destroying the engine deletes the recorder, so m_state must not be used after this.
    void TearDown() override
    {
        // This also empties SDL's queue, so a quit command posted by one test is not counted in
        // the next, and it closes the video that the paste test may have started.
        SDL_Quit();
        // The recording state goes with the engine.
        Singleton<SingleEngine>::Destroy();
        SetReallyQuit(m_wasReallyQuit);
        MouseX = m_oldMouseX;
        MouseY = m_oldMouseY;
    }

    // The state's calls since the last look.
    std::vector<std::string> Calls()
    {
        // The swap leaves the state's list empty, so each later look sees only what came in
        // between.
        std::vector<std::string> calls;
        calls.swap(m_state->m_calls);
        return calls;
    }

    // A key event carries its own modifiers. SDL's button events have no such field, which is why
    // the mouse tests call SDL_SetModState.
    static SDL_Event Key(bool down, SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers, bool repeat = false)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        return event;
    }

    // The default position is the corner where SetUp puts the pointer, so a click there adds no
    // "pos" line of its own.
    static SDL_Event Button(bool down, uint8_t button, int x = 0, int y = 0)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }

    static SDL_Event Motion(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    static SDL_Event Axis(uint8_t axis, int16_t value)
    {
        SDL_Event event = {};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = axis;
        event.caxis.value = value;
        return event;
    }

    static SDL_Event PadButton(bool down, uint8_t button)
    {
        SDL_Event event = {};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = button;
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }

    // With no buffer and SDL_PEEKEVENT the quit events are counted and left in the queue, so
    // looking does not use them up.
    static int QueuedQuitCommands()
    {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 16, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
    }

    RecordingState* m_state = nullptr; // owned by the engine's registry
    // MouseX, MouseY and the quit flag are globals that outlive a test; their old values wait here
    // for TearDown.
    bool m_wasReallyQuit = false;
    int m_oldMouseX = 0;
    int m_oldMouseY = 0;
};

}

TEST_F(ShellEvents, KeysReachTheEngineByTheirCharacter)
{
    const SDL_Event kEvents[] = {
        Key(true, SDLK_LEFT, SDL_SCANCODE_LEFT, 0),     Key(false, SDLK_LEFT, SDL_SCANCODE_LEFT, 0),
        Key(true, SDLK_UP, SDL_SCANCODE_UP, 0),         Key(true, SDLK_SPACE, SDL_SCANCODE_SPACE, 0),
        Key(true, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), Key(false, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT),
        Key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0), Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
        Key(true, SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0),
    };
    for (const SDL_Event& event : kEvents)
        OnAppEvent(event);
    // Nine events give eight lines: the shift key alone has no character and reaches nobody. The
    // equals key without modifiers arrives as a plain key.
    const std::vector<std::string> expected = {
        "left down", "left up", "up down", "button1 down", "key A down", "key A up", "key \x1b down", "key = down"};
    EXPECT_EQ(expected, Calls());
}

// Only the first press and the release get through. The five events marked as repeats answer false
// and leave no line.
TEST_F(ShellEvents, HeldKeysGiveOnePressAndOneRelease)
{
    OnAppEvent(Key(true, SDLK_b, SDL_SCANCODE_B, 0));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(OnAppEvent(Key(true, SDLK_b, SDL_SCANCODE_B, 0, true)));
    OnAppEvent(Key(false, SDLK_b, SDL_SCANCODE_B, 0));
    const std::vector<std::string> expected = {"key b down", "key b up"};
    EXPECT_EQ(expected, Calls());
}

// The state hears a plain "rightbutton", without the control that made it one.
TEST_F(ShellEvents, ControlClickIsARightClickForPressAndRelease)
{
    SDL_SetModState(KMOD_LCTRL);
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    OnAppEvent(Button(false, SDL_BUTTON_LEFT));
    SDL_SetModState(KMOD_LALT);
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    // Alt is let go before the button. The release must still go to the middle button, where its
    // press went.
    SDL_SetModState(KMOD_NONE);
    OnAppEvent(Button(false, SDL_BUTTON_LEFT));
    OnAppEvent(Button(true, SDL_BUTTON_RIGHT));
    OnAppEvent(Button(false, SDL_BUTTON_RIGHT));
    OnAppEvent(Button(true, SDL_BUTTON_MIDDLE));
    // With no modifiers set, the left button is itself again, so the earlier mapping has not
    // stuck.
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    const std::vector<std::string> expected = {
        "rightbutton down", "rightbutton up", "middlebutton down", "middlebutton up",
        "rightbutton down", "rightbutton up", "middlebutton down", "leftbutton down"};
    EXPECT_EQ(expected, Calls());
}

TEST_F(ShellEvents, MouseMovesReportTheWindowPosition)
{
    OnAppEvent(Motion(12, 345));
    EXPECT_EQ(std::vector<std::string>{"pos 12,345"}, Calls());
    // The position is kept in the globals as well as told to the state.
    EXPECT_EQ(12, MouseX);
    EXPECT_EQ(345, MouseY);
}

// A move and a click read in one pass, with no frame between: the press
// and the release act where they happened, so the engine hears the
// pointer there before each of them.
TEST_F(ShellEvents, APressAndAReleaseMoveThePointerToWhereTheyHappened)
{
    OnAppEvent(Motion(100, 370));
    OnAppEvent(Button(true, SDL_BUTTON_LEFT, 300, 370));
    // The pointer is already at 300,370, so this release adds no second "pos" line. The right
    // button's release further down happens elsewhere and does add one.
    OnAppEvent(Button(false, SDL_BUTTON_LEFT, 300, 370));
    OnAppEvent(Button(true, SDL_BUTTON_RIGHT, 310, 380));
    OnAppEvent(Button(false, SDL_BUTTON_RIGHT, 20, 30));
    const std::vector<std::string> expected = {"pos 100,370", "pos 300,370", "leftbutton down", "leftbutton up",
        "pos 310,380", "rightbutton down", "pos 20,30", "rightbutton up"};
    EXPECT_EQ(expected, Calls());
    EXPECT_EQ(20, MouseX);
    EXPECT_EQ(30, MouseY);
}

// Press and release both count as handled and neither reaches the state. The single queued command
// shows that the release posts none of its own.
TEST_F(ShellEvents, ControlQPostsAQuitCommandInsteadOfAKey)
{
    EXPECT_TRUE(OnAppEvent(Key(true, SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL)));
    EXPECT_TRUE(OnAppEvent(Key(false, SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL)));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(1, QueuedQuitCommands());
}

TEST_F(ShellEvents, QuitRequestTellsTheStateAndPostsOneCommand)
{
    // A state asks through the engine core, where the shell's quit is
    // installed at start.
    Singleton<SingleEngine>::Instance()->SetQuitRequester(&RequestApplicationQuit);
    EXPECT_FALSE(IsReallyQuit());
    // One request does three things: it sets the flag, tells the state and posts the command that
    // will end the loop.
    RequestQuit();
    EXPECT_TRUE(IsReallyQuit());
    EXPECT_EQ(1, QueuedQuitCommands());
    EXPECT_EQ(std::vector<std::string>{"quit"}, Calls());

    // The posted command arrives: the state hears of the quit a second time,
    // no further command is posted, and the loop is left to end.
    SDL_Event command;
    // SDL_GETEVENT takes the command out of the queue, so the count at the end would show only a
    // newly posted one.
    ASSERT_EQ(1, SDL_PeepEvents(&command, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT));
    testing::internal::CaptureStdout();
    // The flag is already set when the command arrives, and this is the case that prints the
    // second line.
    EXPECT_FALSE(OnAppEvent(command));
    EXPECT_EQ("Got a Quit event\n...and we REALLY SHOULD EXIT NOW!\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<std::string>{"quit"}, Calls());
    EXPECT_EQ(0, QueuedQuitCommands());
}

// Closing the window only posts the command. At this point the state has heard nothing and the
// quit flag is still clear.
TEST_F(ShellEvents, WindowClosePostsAQuitCommand)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OnAppEvent(event));
    EXPECT_EQ("Got window Close message..(can't get this in full screen, right ?)\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, QueuedQuitCommands());
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(IsReallyQuit());
}

// The clipboard needs the windowing layer's video part, so this runs only
// with a display.
TEST_F(ShellEvents, PasteHandsTheStateTheFirst99Bytes)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display: " << SDL_GetError();
    std::string text;
    // The running alphabet makes a wrong cut visible: the last byte kept is number 98 counting
    // from 0, and 98 % 26 is 20, a 'u'.
    for (int i = 0; i < 150; ++i)
        text += static_cast<char>('a' + i % 26);
    ASSERT_EQ(0, SDL_SetClipboardText(text.c_str()));
    OnPaste();
    EXPECT_EQ(std::vector<std::string>{"paste " + text.substr(0, 99)}, Calls());

    ASSERT_EQ(0, SDL_SetClipboardText("ok"));
    // Control-V takes the same road as OnPaste. The one expected line shows that neither the press
    // nor the release also arrives as a key.
    EXPECT_TRUE(OnAppEvent(Key(true, SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL)));
    EXPECT_TRUE(OnAppEvent(Key(false, SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL)));
    EXPECT_EQ(std::vector<std::string>{"paste ok"}, Calls());

    // An empty clipboard pastes nothing.
    ASSERT_EQ(0, SDL_SetClipboardText(""));
    OnPaste();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ShellEvents, ShiftReachesTheLeftButtonAndControlStillMakesARightClick)
{
    SDL_SetModState(KMOD_LSHIFT);
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    OnAppEvent(Button(false, SDL_BUTTON_LEFT));
    // Or-ing two enum values gives an int, which C++ will not turn back into SDL_Keymod without
    // the cast.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_RSHIFT));
    // Control decides the button and shift is not passed on: the line is "rightbutton down", with
    // no "shift" in it.
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    OnAppEvent(Button(false, SDL_BUTTON_LEFT));
    SDL_SetModState(KMOD_NONE);
    OnAppEvent(Button(true, SDL_BUTTON_LEFT));
    const std::vector<std::string> expected = {"leftbutton shift down", "leftbutton shift up", "rightbutton down",
        "rightbutton up", "leftbutton down"};
    EXPECT_EQ(expected, Calls());
}

TEST_F(ShellEvents, ControllerStickAndButtonsReachTheEngine)
{
    EXPECT_TRUE(OnAppEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)));
    EXPECT_TRUE(OnAppEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)));
    // 3000 / 32767 is about 0.09, inside the dead zone, but the state is still told 0.00;
    // otherwise it would go on holding the last value, 1.00.
    EXPECT_TRUE(OnAppEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000)));
    EXPECT_TRUE(OnAppEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384)));
    // The right stick and the B button have no use in the engine, so their events answer false and
    // leave no line.
    EXPECT_FALSE(OnAppEvent(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)));
    EXPECT_TRUE(OnAppEvent(PadButton(true, SDL_CONTROLLER_BUTTON_A)));
    EXPECT_TRUE(OnAppEvent(PadButton(false, SDL_CONTROLLER_BUTTON_A)));
    EXPECT_TRUE(OnAppEvent(PadButton(true, SDL_CONTROLLER_BUTTON_X)));
    EXPECT_TRUE(OnAppEvent(PadButton(false, SDL_CONTROLLER_BUTTON_X)));
    EXPECT_FALSE(OnAppEvent(PadButton(true, SDL_CONTROLLER_BUTTON_B)));
    const std::vector<std::string> expected = {"joyx 1.00", "joyy 1.00", "joyx 0.00", "joyy -0.50",
        "button3 down", "button3 up", "button2 down", "button2 up"};
    EXPECT_EQ(expected, Calls());
}

// Setup starts only SDL's events, so there is no controller to open at index 0. Both plugging
// events still count as handled.
TEST_F(ShellEvents, WithoutAControllerPluggingEventsChangeNothing)
{
    SDL_Event added = {};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    EXPECT_TRUE(OnAppEvent(added));
    EXPECT_FALSE(HasController());
    SDL_Event removed = {};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 0;
    EXPECT_TRUE(OnAppEvent(removed));
    // Closing must do no harm when nothing was ever opened.
    CloseController();
    EXPECT_FALSE(HasController());
    EXPECT_TRUE(Calls().empty());
}

}
