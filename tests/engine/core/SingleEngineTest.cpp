/*
 * Drives the engine through its public calls and compares the results with recorded lists: the
 * calls made on states, the text written and the graphics calls. The fixture registers three
 * states that write to one shared log, so the order of calls between states can be checked as
 * well. The tests move the engine's time themselves, which lets them count the length of fades,
 * double clicks and shakes in exact steps. Many tests clear a log just before the call they
 * examine, so that entries from the set-up do not count. Separate tests cover the screen shake
 * alone and the hooks run when the engine is made.
 */
#include "engine/core/SingleEngine.h"

#include "tests/support/RecordingState.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/Time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Tovu;

namespace {

// A state that records its 2-D drawing too, and changes to another state
// from inside its double-click handler or its drawing when asked.
class SwitchingState : public RecordingState {
public:
    using RecordingState::RecordingState;
    // The call is recorded before the change, so the log shows the double click ahead of the
    // SetActive entries that the change causes.
    void OnDoubleClick() override
    {
        RecordingState::OnDoubleClick();
        if (!m_onDoubleClick.empty())
            Singleton<SingleEngine>::Instance()->ChangeState(m_onDoubleClick, 1);
    }
    // The change happens while the engine is still inside its own Draw, between this state's scene
    // and the 2-D layer.
    void Draw() override
    {
        RecordingState::Draw();
        if (!m_onDraw.empty())
            Singleton<SingleEngine>::Instance()->ChangeState(m_onDraw, 1);
    }
    // The plain RecordingState leaves no Draw2d entry, which is why the expected lists of the
    // other tests have none.
    void Draw2d() override { Record("Draw2d"); }

    // Name of the state to change to from the handler; empty means stay.
    std::string m_onDoubleClick;
    std::string m_onDraw;
};

class SingleEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine->SetTextWriter(std::make_unique<RecordingTextWriter>(&m_text));
        m_a = Add("a");
        m_b = Add("b");
        m_c = Add("c");
    }

    // The engine gets the state; the pointer returned is only for comparing and setting up, and
    // the fixture never deletes it.
    RecordingState* Add(const std::string& name)
    {
        auto* state = new RecordingState(&m_log, name);
        m_engine->RegisterEngineState(name, state);
        return state;
    }

    // One tick of the frame timer: time, then draw, then update.
    void Frame(double step)
    {
        // The step is added to the engine's present time, so Frame can be mixed with direct
        // SetTime calls.
        m_engine->SetTime(m_engine->GetElapsedTime() + step);
        m_engine->Draw();
        m_engine->Update();
    }

    // Counts whole entries only, arguments included: "a:OnButton1(1)" does not match a release.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry)); }

    FreshEngine m_engine;
    std::vector<std::string> m_log;
    std::vector<std::string> m_text;
    RecordingState* m_a = nullptr;
    RecordingState* m_b = nullptr;
    RecordingState* m_c = nullptr;
};

TEST_F(SingleEngineTest, TimeStepIsNeverNegativeAndCappedAtMaximum)
{
    // From 10.0 to 10.5 half a second passes but the step is held at 0.04. From 10.0 to 9.0 the
    // step is 0, while the elapsed time still goes back to 9.0.
    const struct { double from, to; float step; } kCases[] = {
        {10.0, 10.01, 0.01f}, {10.0, 10.5, 0.04f}, {10.0, 9.0, 0.0f}, {10.0, 10.0, 0.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.to);
        // Only sets the starting point; the step it causes itself is not checked.
        m_engine->SetTime(c.from);
        m_engine->SetTime(c.to);
        EXPECT_NEAR(m_engine->GetDeltaTime(), c.step, 1e-6);
        EXPECT_DOUBLE_EQ(m_engine->GetElapsedTime(), c.to);
    }
}

TEST_F(SingleEngineTest, LoadingConfigurationSetsMaximumTimeStep)
{
    m_engine->SetConfigValue("max_delta_t", "0.1");
    ASSERT_TRUE(m_engine->LoadConfig(m_engine.Dir() + "/game.cfg"));
    m_engine->SetTime(1.0);
    m_engine->SetTime(1.5);
    // The jump of 0.5 is capped at the configured 0.1 and not at the 0.04 that the other tests
    // meet.
    EXPECT_NEAR(m_engine->GetDeltaTime(), 0.1f, 1e-6);
}

TEST_F(SingleEngineTest, ResumeGoesBackToPauseTime)
{
    m_engine->SetTime(5.0);
    m_engine->SetPaused(true);
    // Time that arrives during the pause is thrown away on resume, so the clock returns to 5.0.
    m_engine->SetTime(15.0);
    m_engine->SetPaused(false);
    EXPECT_DOUBLE_EQ(m_engine->GetElapsedTime(), 5.0);
    EXPECT_EQ(m_engine->GetDeltaTime(), 0.0f);
    m_engine->SetTime(15.0);
    // Ten seconds lie between 5.0 and 15.0, but the step is capped as usual, so a late clock after
    // a pause cannot make a large jump.
    EXPECT_NEAR(m_engine->GetDeltaTime(), 0.04f, 1e-6);

    // A resume without a pause leaves the clock alone.
    m_engine->SetPaused(false);
    EXPECT_DOUBLE_EQ(m_engine->GetElapsedTime(), 15.0);
}

TEST_F(SingleEngineTest, RegistryFindsStatesByNameAndReplaces)
{
    EXPECT_EQ(m_engine->GetEngineState("a").GetPtr(), m_a);
    EXPECT_FALSE(m_engine->GetEngineState("nowhere"));
    // Names are compared with their case.
    EXPECT_FALSE(m_engine->GetEngineState("A"));
    RecordingState* other = Add("a");
    // A second registration under the same name takes the place of the first and is not ignored.
    EXPECT_EQ(m_engine->GetEngineState("a").GetPtr(), other);
}

TEST_F(SingleEngineTest, ChangeAtOnceSwitchesAndClearsText)
{
    m_engine->ChangeState("a", 1);
    m_engine->ChangeState("b", 1);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_b);
    // The first change has no old state to switch off. On the second, a is switched off before b
    // is switched on.
    const std::vector<std::string> expected = {"a:SetActive(1)", "a:SetActive(0)", "b:SetActive(1)"};
    EXPECT_EQ(m_log, expected);
    // One clear for each switch, the first one included.
    EXPECT_EQ(m_text, (std::vector<std::string>{"<clear>", "<clear>"}));
}

TEST_F(SingleEngineTest, ChangeToCurrentOrUnknownStateDoesNothing)
{
    m_engine->ChangeState("a", 1);
    m_log.clear();
    // All three modes are tried: 0 fades out first, 1 switches at once, 2 switches and fades in.
    for (int mode = 0; mode <= 2; ++mode)
        m_engine->ChangeState("a", mode);
    EXPECT_TRUE(m_log.empty());
    // No fade started: a button still passes.
    m_engine->OnButton1(true);
    EXPECT_EQ(Count("a:OnButton1(1)"), 1);

    // The output is caught and dropped; the test fixes only that the state stays, not the wording
    // of any message.
    testing::internal::CaptureStdout();
    m_engine->ChangeState("nowhere", 1);
    // b is registered, so here it is the mode that is refused.
    m_engine->ChangeState("b", 7);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_a);
}

TEST_F(SingleEngineTest, FadeOutLastsTwoSecondsAndSwitchesBeforeDrawing)
{
    m_engine->ChangeState("a", 1);
    // Mode 0 leaves the old state current until the fade has run out.
    m_engine->ChangeState("b", 0);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_a);
    // A second change during the fade is ignored, whatever its mode.
    m_engine->ChangeState("c", 0);
    m_engine->ChangeState("c", 1);

    int frames = 0;
    // The bound of 200 frames ends the loop if the switch never comes; the frame count below then
    // fails.
    while (m_engine->GetCurrentState().GetPtr() != m_b && frames < 200) {
        // Cleared for each frame, so that after the loop the log holds only the frame in which the
        // switch was made.
        m_log.clear();
        Frame(0.04);
        ++frames;
    }
    // 0.5 per second at 0.04 seconds a frame: 50 frames.
    EXPECT_GE(frames, 49);
    // One frame either way is allowed, because small steps added in floating point may reach the
    // end slightly early or late.
    EXPECT_LE(frames, 51);
    // The new state is activated and drawn in the frame of the switch.
    const std::vector<std::string> expected = {"a:SetActive(0)", "b:SetActive(1)", "b:Draw", "b:Update"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(Count("c:SetActive(1)"), 0);

    // Steady again: a button passes.
    m_engine->OnButton1(true);
    EXPECT_EQ(Count("b:OnButton1(1)"), 1);
}

TEST_F(SingleEngineTest, ButtonsAndDirectionsAreDroppedDuringFadeButKeysAndMousePass)
{
    m_engine->ChangeState("a", 1);
    m_engine->ChangeState("b", 0);
    Frame(0.04);
    // Removes the draw and update entries of the frame just run, leaving only input to be
    // compared.
    m_log.clear();
    m_engine->OnButton1(true);
    m_engine->OnUp(true);
    m_engine->OnDown(true);
    m_engine->OnLeft(true);
    m_engine->OnRight(true);
    EXPECT_TRUE(m_log.empty());

    // Unlike buttons and directions, these reach the old state a, which stays current during the
    // fade out.
    m_engine->OnKey('x', true);
    m_engine->OnMousePos(3, 4);
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnRightButton(true, false, false);
    m_engine->OnMiddleButton(false, false, false);
    m_engine->OnQuit();
    const std::vector<std::string> expected = {"a:OnKey(x,1)", "a:OnMousePos(3,4)", "a:OnMouseButton(1)",
        "a:OnRightButton(1)", "a:OnMiddleButton(0)", "a:OnQuit"};
    EXPECT_EQ(m_log, expected);
    // The pointer's place and buttons are also kept outside the states, and they are brought up to
    // date during a fade too.
    EXPECT_EQ(MouseX, 3);
    EXPECT_EQ(MouseY, 4);
    EXPECT_TRUE(LeftButtonDown);
    EXPECT_TRUE(RightButtonDown);
    EXPECT_FALSE(MiddleButtonDown);
}

// Stands outside the fixture because the requester is a plain function that has no access to the
// test. It keeps its value between tests, so it is set to zero before use.
int s_quitRequests = 0;
void CountQuitRequest()
{
    ++s_quitRequests;
}

TEST_F(SingleEngineTest, AQuitRequestGoesToTheInstalledRequesterOrElseTellsTheState)
{
    m_engine->ChangeState("a", 1);
    m_log.clear();
    // With no requester installed, the free function finds the engine by itself and the current
    // state hears OnQuit.
    RequestQuit();
    EXPECT_EQ(std::vector<std::string>{"a:OnQuit"}, m_log);

    m_log.clear();
    s_quitRequests = 0;
    m_engine->SetQuitRequester(&CountQuitRequest);
    RequestQuit();
    EXPECT_EQ(1, s_quitRequests);
    // An installed requester takes the place of the state's OnQuit; the two are not both called.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SingleEngineTest, ControllerButtonsAreDroppedDuringFadeButTheStickPasses)
{
    m_engine->ChangeState("a", 1);
    m_log.clear();
    m_engine->OnButton2(true);
    // A release without an earlier press passes here, unlike the first release of left, which is
    // dropped.
    m_engine->OnButton3(false);
    m_engine->OnJoyX(0.5f);
    m_engine->OnJoyY(-1.0f);
    const std::vector<std::string> steady = {
        "a:OnButton2(1)", "a:OnButton3(0)", "a:OnJoyX(0.500000)", "a:OnJoyY(-1.000000)"};
    EXPECT_EQ(m_log, steady);

    m_engine->ChangeState("b", 0);
    Frame(0.04);
    m_log.clear();
    m_engine->OnButton2(true);
    m_engine->OnButton3(true);
    m_engine->OnJoyX(0.0f);
    m_engine->OnJoyY(0.25f);
    // The stick's return to 0 must pass, or a stick let go during a fade would still seem to be
    // pushed.
    const std::vector<std::string> fading = {"a:OnJoyX(0.000000)", "a:OnJoyY(0.250000)"};
    EXPECT_EQ(m_log, fading);
}

TEST_F(SingleEngineTest, ChangeWithFadeInAbandonsFadeOut)
{
    m_engine->ChangeState("a", 1);
    m_engine->ChangeState("b", 0);
    Frame(0.04);
    // Mode 2 breaks into a running fade out, where modes 0 and 1 are ignored. It makes c current
    // straight away and fades in from there.
    m_engine->ChangeState("c", 2);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_c);

    // Fading in for two seconds: buttons are dropped, and b never comes.
    int frames = 0;
    for (; frames < 200; ++frames) {
        m_log.clear();
        // The button is used as a probe: the log stays empty as long as the fade drops it. It is
        // pressed before each frame, so the counter equals the frames the fade has lasted.
        m_engine->OnButton1(true);
        if (!m_log.empty())
            break;
        Frame(0.04);
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 51);
    // Still c after the whole fade: the abandoned change to b has not been kept for later.
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_c);
}

TEST_F(SingleEngineTest, DirectionsPassChangesOnly)
{
    m_engine->ChangeState("a", 1);
    m_log.clear();
    m_engine->OnLeft(false);   // left starts as released: dropped
    m_engine->OnLeft(true);
    m_engine->OnLeft(true);
    m_engine->OnLeft(false);
    m_engine->OnUp(false);     // the first up always passes
    m_engine->OnUp(false);
    m_engine->OnUp(true);
    m_engine->OnDown(true);
    m_engine->OnDown(true);
    m_engine->OnRight(true);
    // Ten calls give six entries. Dropped are the first release of left and the repeated values of
    // left, up and down. Each direction keeps its own last value.
    const std::vector<std::string> expected = {"a:OnLeft(1)", "a:OnLeft(0)", "a:OnUp(0)", "a:OnUp(1)",
        "a:OnDown(1)", "a:OnRight(1)"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(SingleEngineTest, DoubleClickWithinWindowComesBeforeThePress)
{
    m_engine->SetConfigValue("double-click-max-time", "0.3");
    m_engine->ChangeState("a", 1);
    // A press the gap after an earlier click, or after start-up when there
    // was none; the first case comes first, while nothing has been pressed.
    const struct { const char* what; bool isAfterClick; double gap; bool isDouble; } kCases[] = {
        {"first press", false, 0.1, false}, {"within", true, 0.2, true}, {"past", true, 0.4, false}};
    double t = 0.0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.isAfterClick) {
            m_engine->SetTime(t);
            m_engine->OnMouseButton(true, false, false);
            m_engine->OnMouseButton(false, false, false);
        }
        // Drops the entries of the earlier click, so the list holds only what the tested press
        // causes.
        m_log.clear();
        t += c.gap;
        m_engine->SetTime(t);
        // In the first case this press comes 0.1 seconds after the start, inside the window of
        // 0.3. It must still count as single, since no click came before it.
        m_engine->OnMouseButton(true, false, false);
        std::vector<std::string> expected;
        if (c.isDouble)
            expected.push_back("a:OnDoubleClick");
        expected.push_back("a:OnMouseButton(1)");
        EXPECT_EQ(m_log, expected);
        m_engine->OnMouseButton(false, false, false);
        // Ten seconds keep the cases apart. The first press is at 0.1; the second case clicks at
        // 10.1 and presses at 10.3, a double click; the third clicks at 20.3 and presses at 20.7,
        // which is too late.
        t += 10.0;
    }
}

// The double-click handler may change the state before the press is passed on. The engine
// therefore has to ask for the current state again after the handler returns; a pointer kept from
// before would send the press to the state just switched off.
TEST_F(SingleEngineTest, PressAfterDoubleClickGoesToTheStateItChangedTo)
{
    auto* from = new SwitchingState(&m_log, "from");
    from->m_onDoubleClick = "to";
    m_engine->RegisterEngineState("from", from);
    m_engine->RegisterEngineState("to", new SwitchingState(&m_log, "to"));
    m_engine->SetConfigValue("double-click-max-time", "0.3");
    m_engine->ChangeState("from", 1);
    // The first click is made at 100.0 and the second at 100.2, inside the window of 0.3.
    m_engine->SetTime(100.0);
    m_engine->OnMouseButton(true, false, false);
    m_engine->OnMouseButton(false, false, false);
    m_log.clear();
    m_engine->SetTime(100.2);
    m_engine->OnMouseButton(true, false, false);
    const std::vector<std::string> expected = {"from:OnDoubleClick", "from:SetActive(0)", "to:SetActive(1)",
        "to:OnMouseButton(1)"};
    EXPECT_EQ(m_log, expected);
}

// One Draw serves two states here: the scene comes from the old state, and the 2-D layer from the
// one that became current in between. This holds only if the engine looks up the current state
// anew for the second half.
TEST_F(SingleEngineTest, ChangeMadeWhileDrawingDrawsTheNewStatesTwoDimensionalLayer)
{
    auto* from = new SwitchingState(&m_log, "from");
    from->m_onDraw = "to";
    m_engine->RegisterEngineState("from", from);
    m_engine->RegisterEngineState("to", new SwitchingState(&m_log, "to"));
    m_engine->ChangeState("from", 1);
    m_log.clear();
    m_engine->Draw();
    const std::vector<std::string> expected = {"from:Draw", "from:SetActive(0)", "to:SetActive(1)", "to:Draw2d"};
    EXPECT_EQ(m_log, expected);
}

// States that are not current are told as well; only b is current here. A state gets its game,
// level and room calls together before the next state has its turn.
TEST_F(SingleEngineTest, StartGameCallsEveryStateInNameOrder)
{
    m_engine->ChangeState("b", 1);
    m_log.clear();
    m_text.clear();
    m_engine->StartGame(false);
    const std::vector<std::string> expected = {"a:OnNewGame", "a:OnNewLevel", "a:OnNewRoom", "b:OnNewGame",
        "b:OnNewLevel", "b:OnNewRoom", "c:OnNewGame", "c:OnNewLevel", "c:OnNewRoom"};
    EXPECT_EQ(m_log, expected);
    // The text is cleared once for the whole start, not once for each state.
    EXPECT_EQ(m_text, (std::vector<std::string>{"<clear>"}));
}

TEST_F(SingleEngineTest, ColourStackErrorWhenFrameLeavesStackUnbalanced)
{
    m_engine->ChangeState("a", 1);
    // Pops that find the stack empty still count against the frame: {0, 3} is an error though
    // nothing could be taken off.
    const struct { int pushes, pops; bool isError; } kCases[] = {
        {0, 0, false}, {1, 1, false}, {1, 0, true}, {0, 1, true}, {0, 3, true}};
    // The case {1, 0} can leave one colour behind in each of its two frames. Four pops before the
    // next case are enough to remove them, and pops too many do no harm.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.pushes << " pushes, " << c.pops << " pops");
        // Start each case from an empty stack.
        for (int i = 0; i < 4; ++i)
            m_engine->PopColour();
        m_a->m_pushesInDraw = c.pushes;
        m_a->m_popsInDraw = c.pops;
        testing::internal::CaptureStdout();
        // Two frames give two messages, so the check is made afresh in each frame and is not
        // silenced after the first error.
        Frame(0.01);
        Frame(0.01);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.isError ? "Colour stack error\nColour stack error\n" : "");
    }
}

TEST_F(SingleEngineTest, PoppingEmptyColourStackIsHarmless)
{
    // These pops are made outside a frame. The check concerns only what happens during the
    // drawing, so the frame below prints nothing.
    m_engine->PopColour();
    m_engine->PopColour();
    m_engine->ChangeState("a", 1);
    testing::internal::CaptureStdout();
    Frame(0.01);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SingleEngineTest, SwitchResetsScreenShake)
{
    m_engine->ChangeState("a", 1);
    // A shake of one second and size 2 is running when the state changes; it must not carry over
    // into the new state's scene.
    m_engine->GetScreenShake().Start(1.0f, 2.0f);
    m_engine->ChangeState("b", 1);
    EXPECT_FALSE(m_engine->GetScreenShake().IsActive());
}

TEST_F(SingleEngineTest, FrameDrawsInOrder)
{
    // The state records into the list of graphics calls, so its Draw appears in place among them.
    std::vector<std::string>& gl = m_engine.GlCalls();
    RecordingState* drawn = new RecordingState(&gl, "s");
    m_engine->RegisterEngineState("s", drawn);
    m_engine->ChangeState("s", 1);
    m_engine->SetClearColour(0.25f, 0.5f, 0.75f);
    // Removes the activation entry and the calls made during set-up.
    gl.clear();
    m_engine->Draw();
    // The colour is full white because no fade is running. The state's scene is drawn inside the
    // first matrix pair; the second pair is empty because this state does not record its 2-D
    // drawing.
    const std::vector<std::string> expected = {"InitFrame(0.25,0.5,0.75)", "SetColour(1,1,1,1)", "PushMatrix()",
        "s:Draw", "PopMatrix()", "PushMatrix()", "PopMatrix()"};
    EXPECT_EQ(gl, expected);
}

TEST_F(SingleEngineTest, LetterboxNarrowsThreeDimensionalViewport)
{
    m_engine->ChangeState("a", 1);
    m_engine->SetViewport(800, 600);
    m_engine->SetLetterbox(true);
    std::vector<std::string>& gl = m_engine.GlCalls();
    gl.clear();
    m_engine->Draw();
    // The picture is 800 by 533 between bars of 33 and 34 lines; the
    // letterbox takes an eighth of it off at the top and at the bottom.
    const std::vector<std::string> expected = {"InitFrame(1,1,1)", "ClearRect(0,0,800,33,0,0,0)",
        "ClearRect(0,566,800,34,0,0,0)", "SetColour(1,1,1,1)", "Viewport(0,99,800,400)",
        "SetPerspectiveProjection(45,1.8)", "PushMatrix()", "PopMatrix()", "Viewport(0,33,800,533)",
        "SetPerspectiveProjection(45,1.5)", "PushMatrix()", "PopMatrix()"};
    // An 800 wide picture at 3:2 is 533 high, and the 67 lines left over are split into 33 and 34.
    // The letterbox starts at 99, which is 33 plus 66, and keeps about three quarters of 533,
    // which is 400. The full picture is put back before the second matrix pair, so the 2-D layer
    // is not cut.
    EXPECT_EQ(gl, expected);

    m_engine->SetLetterbox(false);
    gl.clear();
    m_engine->Draw();
    // A match at position 0 means that the entry begins with the word. Without the letterbox a
    // frame sets no viewport and relies on the one from SetViewport.
    EXPECT_EQ(std::count_if(gl.begin(), gl.end(), [](const std::string& call) { return call.rfind("Viewport", 0) == 0; }), 0);
}

TEST_F(SingleEngineTest, ViewportHeightZeroIsStoredAsOne)
{
    // The width for a height of 1 is 1.5, logged as 2, and (640 - 2) / 2 gives the left edge of
    // 319.
    m_engine->SetViewport(640, 0);
    EXPECT_EQ(m_engine->GetWindowWidth(), 640);
    EXPECT_EQ(m_engine->GetWindowHeight(), 1);
    // The picture of a window 1 high: 2 wide, in the middle.
    EXPECT_EQ(m_engine.GlCalls(), std::vector<std::string>{"Viewport(319,0,2,1)"});
}

TEST_F(SingleEngineTest, FrameClearsTheBarsBesideAWideWindowsPictureBlack)
{
    m_engine->SetClearColour(0.25f, 0.5f, 0.75f);
    std::vector<std::string>& gl = m_engine.GlCalls();
    gl.clear();
    // At a height of 600 the picture is 900 wide. The remaining 380 are shared as 190 on each
    // side, so the right bar starts at 190 + 900 = 1090.
    m_engine->SetViewport(1280, 600);
    m_engine->Draw();
    // The bars are cleared after InitFrame, otherwise the frame's own clear colour would cover
    // them.
    const std::vector<std::string> expected = {"Viewport(190,0,900,600)", "InitFrame(0.25,0.5,0.75)",
        "ClearRect(0,0,190,600,0,0,0)", "ClearRect(1090,0,190,600,0,0,0)", "SetColour(1,1,1,1)", "PushMatrix()",
        "PopMatrix()", "PushMatrix()", "PopMatrix()"};
    EXPECT_EQ(gl, expected);
    // A 3:2 window has no bars.
    m_engine->SetViewport(900, 600);
    // Cleared after the resize, so that only the frame itself is examined.
    gl.clear();
    m_engine->Draw();
    EXPECT_EQ(std::count_if(gl.begin(), gl.end(), [](const std::string& call) { return call.rfind("ClearRect", 0) == 0; }), 0);
}

TEST_F(SingleEngineTest, NewWindowSizeReachesEveryStateOnce)
{
    m_engine->ChangeState("a", 1);
    m_log.clear();
    m_engine->SetViewport(800, 600);
    EXPECT_EQ(Count("a:OnResize(800,600)"), 1);
    // b is not current, yet it is told too, so a state already knows the size when it is switched
    // to.
    EXPECT_EQ(Count("b:OnResize(800,600)"), 1);

    // The running states put the whole-window viewport back after each
    // player screen: the same size again is no resize.
    m_log.clear();
    m_engine->SetViewport(800, 600);
    EXPECT_TRUE(m_log.empty());

    m_engine->SetViewport(640, 0);
    // States are given the stored height of 1, not the 0 that was passed in.
    EXPECT_EQ(Count("a:OnResize(640,1)"), 1);
}

TEST_F(SingleEngineTest, FadeColourFollowsLevel)
{
    m_engine->ChangeState("a", 1);
    m_engine->ChangeState("b", 0);
    std::vector<std::string>& gl = m_engine.GlCalls();
    // Time and Draw are enough to move the fade; no Update is needed.
    m_engine->SetTime(m_engine->GetElapsedTime() + 0.04);
    gl.clear();
    m_engine->Draw();
    ASSERT_GE(gl.size(), 2u);
    // At 0.5 per second a frame of 0.04 takes 0.02 off the full level of 1, which leaves 0.98.
    // Entry 0 is the InitFrame call.
    EXPECT_EQ(gl[1], "SetColour(0.98,0.98,0.98,1)");

    m_engine->ChangeState("c", 2);
    m_engine->SetTime(m_engine->GetElapsedTime() + 0.04);
    gl.clear();
    m_engine->Draw();
    ASSERT_GE(gl.size(), 2u);
    // The fade in starts from black and not from the level the fade out had reached: 0 + 0.02
    // gives 0.02.
    EXPECT_EQ(gl[1], "SetColour(0.02,0.02,0.02,1)");
}

TEST_F(SingleEngineTest, ColourStackMultipliesAndRestores)
{
    std::vector<std::string>& gl = m_engine.GlCalls();
    m_engine->PushColour(0.5f, 1.0f, 1.0f, 1.0f);
    m_engine->PushColour(0.5f, 0.5f, 1.0f, 0.5f);
    // Takes no account of the colours below it, but it becomes the base of the next push: 0.1 *
    // 0.5 = 0.05.
    m_engine->PushColourAbsolute(0.1f, 0.2f, 0.3f, 0.4f);
    m_engine->PushColour(0.5f, 0.5f, 0.5f, 0.5f);
    // Five pops for four pushes. Each pop sends the colour that is now on top, and the last one
    // finds the stack empty and sends white again.
    for (int i = 0; i < 5; ++i)
        m_engine->PopColour();
    const std::vector<std::string> expected = {"SetColour(0.5,1,1,1)", "SetColour(0.25,0.5,1,0.5)",
        "SetColour(0.1,0.2,0.3,0.4)", "SetColour(0.05,0.1,0.15,0.2)", "SetColour(0.1,0.2,0.3,0.4)",
        "SetColour(0.25,0.5,1,0.5)", "SetColour(0.5,1,1,1)", "SetColour(1,1,1,1)", "SetColour(1,1,1,1)"};
    EXPECT_EQ(gl, expected);
}

TEST_F(SingleEngineTest, ShakeMovesSceneWithinShrinkingSize)
{
    m_engine->ChangeState("a", 1);
    m_engine->GetScreenShake().Start(1.0f, 2.0f);
    std::vector<std::string>& gl = m_engine.GlCalls();
    // The largest move of the first twelve frames, where the size is still
    // 1.92 down to 1.04.
    float earlyMove = 0.0f;
    // 24 frames of 0.04 seconds stay within the one-second shake.
    for (int frame = 0; frame < 24; ++frame) {
        gl.clear();
        m_engine->SetTime(m_engine->GetElapsedTime() + 0.04);
        m_engine->Draw();
        auto translate = std::find_if(gl.begin(), gl.end(), [](const std::string& c) { return c.rfind("Translate", 0) == 0; });
        // A shaken frame must contain a move; the check also guards the use of the iterator below.
        ASSERT_NE(translate, gl.end());
        // z starts at 1 so that the later check for 0 can only pass on a value that was read from
        // the call.
        float x = 0, y = 0, z = 1;
        ASSERT_EQ(std::sscanf(translate->c_str(), "Translate(%f,%f,%f)", &x, &y, &z), 3);
        // The size falls in a straight line from 2 to 0 over one second: 1.92 in the first frame
        // and 0.08 in the last of the 24.
        const float limit = 2.0f * (1.0f - 0.04f * (frame + 1));
        // The small allowance covers rounding, in the arithmetic and in the numbers printed to the
        // list.
        EXPECT_LE(std::abs(x), limit + 1e-5f);
        EXPECT_LE(std::abs(y), limit + 1e-5f);
        EXPECT_EQ(z, 0.0f);
        if (frame < 12)
            earlyMove = std::max({earlyMove, std::abs(x), std::abs(y)});
    }
    // The scene does move, and early on by far more than the 0.08 the last
    // frame allows: 24 random draws all below 0.3 would be a chance of
    // about 1 in 10^16.
    EXPECT_GT(earlyMove, 0.3f);
    // Past its duration the shake stops.
    for (int frame = 0; frame < 30; ++frame)
        Frame(0.04);
    // The first loop used 0.96 seconds and the thirty frames add 1.2 more, well past the duration
    // of one second.
    EXPECT_FALSE(m_engine->GetScreenShake().IsActive());
    gl.clear();
    Frame(0.04);
    EXPECT_EQ(std::count_if(gl.begin(), gl.end(), [](const std::string& c) { return c.rfind("Translate", 0) == 0; }), 0);
}

TEST_F(SingleEngineTest, InitRendererSwitchesLightingByConfiguration)
{
    const struct { const char* lighting; std::vector<std::string> calls; } kCases[] = {
        {"y", {"Init()", "SetPerspectiveProjection(45,1.5)", "Enable(2)"}},
        // Init clears the flags, so lighting is already off.
        {"n", {"Init()", "SetPerspectiveProjection(45,1.5)"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lighting);
        m_engine->SetConfigValue("lighting", c.lighting);
        // Drops the calls of the round before, since both rounds use the same engine.
        m_engine.GlCalls().clear();
        m_engine->InitRenderer();
        EXPECT_EQ(m_engine.GlCalls(), c.calls);
    }
}

TEST_F(SingleEngineTest, ReportErrorShowsPrintsAndAppendsToLog)
{
    const std::string logName = m_engine.Dir() + "/Tovu Kolbrin/errors.txt";
    // The clock may tick while the errors are written, so the time is taken before and after, and
    // a line may carry either one.
    const std::string before = Time::Now().ToString();
    testing::internal::CaptureStdout();
    m_engine->ReportError("First trouble.");
    m_engine->ReportError("Second trouble.");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "First trouble.\nSecond trouble.\n");
    const std::string after = Time::Now().ToString();
    EXPECT_EQ(m_text, (std::vector<std::string>{"First trouble.", "Second trouble."}));

    std::ifstream log(logName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // The size is asserted before the lines are indexed. Two lines also show that the second
    // report was added to the first and did not replace it.
    ASSERT_EQ(lines.size(), 2u);
    const char* kMessages[] = {"First trouble.", "Second trouble."};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_TRUE(lines[i] == before + ": " + kMessages[i] || lines[i] == after + ": " + kMessages[i]);
    }
}

TEST_F(SingleEngineTest, ReportErrorWithoutWritableLogStillPrints)
{
    const std::string logName = m_engine.Dir() + "/Tovu Kolbrin/errors.txt";
    // A folder in the log's place cannot be opened for appending.
    MakeDir(logName);
    testing::internal::CaptureStdout();
    m_engine->ReportError("Lost line.");
    // Only the beginning is compared, so that further output after the message is allowed.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Lost line.\n", 0), 0u);
    // rmdir removes only an empty folder, which this one is, as no log could be written in its
    // place.
    rmdir(logName.c_str());
}

// The lines of the log after their time and ": ".
std::vector<std::string> LoggedMessages(const std::string& logName)
{
    // A log that does not exist gives an empty list, because the first getline already fails.
    std::ifstream log(logName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        const size_t at = line.find(": ");
        lines.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    return lines;
}

// Once the program logs reported errors, the data files' and the saves'
// messages (the free ReportError and File's) reach "errors.txt" as well,
// a file's place and message as one line; a failure of the log itself is
// printed only.
TEST_F(SingleEngineTest, ReportedErrorsOfFilesAndSavesReachTheLog)
{
    const std::string logName = m_engine.Dir() + "/Tovu Kolbrin/errors.txt";
    // Reported too early to be logged; the expected list below does not contain it.
    Tovu::ReportError("Before the log is on.");
    m_engine->LogReportedErrors();
    testing::internal::CaptureStdout();
    Tovu::ReportError("The save of ann that could not be read is kept as ann-kept-1.tovu2.");
    File file(false, File::kImplMemory);
    file.OpenRead("ann-prog.txt");
    file.ReportError("Unexpected end of file, wanted integer.");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The save of ann that could not be read is kept as ann-kept-1.tovu2.\n"
              "ann-prog.txt, Line 0: \nUnexpected end of file, wanted integer.\n");
    // On standard output the place and the message stand on two lines; in the log they are joined,
    // so that one error remains one line.
    EXPECT_EQ(LoggedMessages(logName),
              (std::vector<std::string>{"The save of ann that could not be read is kept as ann-kept-1.tovu2.",
                                        "ann-prog.txt, Line 0: Unexpected end of file, wanted integer."}));
    // A log that cannot be opened says so on standard output, not in a loop.
    std::remove(logName.c_str());
    // The log file was removed first, because a folder cannot be made while a file has its name.
    MakeDir(logName);
    testing::internal::CaptureStdout();
    Tovu::ReportError("Lost line.");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Lost line.\nCouldn't write file " + logName, 0), 0u) << printed;
    rmdir(logName.c_str());
    // Reported errors are passed on through a setting outside the engine. It is switched off here
    // so that errors in later tests do not go to this engine's log.
    SetErrorLog(nullptr);
}

// An error met every frame fills the log only up to the run's bound, and
// one line says that the rest is not logged.
TEST_F(SingleEngineTest, ARunLogsAThousandErrorsAndThenSaysSo)
{
    const std::string logName = m_engine.Dir() + "/Tovu Kolbrin/errors.txt";
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 1200; ++frame)
        m_engine->ReportError("Missing value for gravity in game config.");
    // The 1200 printed lines are caught and dropped, to keep them out of the test's own output.
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = LoggedMessages(logName);
    // Of the 1200 errors 1000 are logged. The first one over the bound adds the closing line, and
    // the other 199 add nothing.
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[999], "Missing value for gravity in game config.");
    EXPECT_EQ(lines[1000], "Too many errors: the rest of this run's are not logged.");
}

TEST(ScreenShake, ShrinksLinearlyAndStopsAfterDuration)
{
    ScreenShake shake;
    shake.Reset();
    // A value that a running shake would not give, used to see whether Advance has written to it.
    float d = -1.0f;
    EXPECT_FALSE(shake.Advance(0.1f, d));
    shake.Start(1.0f, 2.0f);
    // A step of 0 shows the full size at the start, 2.0; half of the duration later it is 2.0 *
    // 0.5 = 1.0.
    ASSERT_TRUE(shake.Advance(0.0f, d));
    EXPECT_FLOAT_EQ(d, 2.0f);
    ASSERT_TRUE(shake.Advance(0.5f, d));
    EXPECT_FLOAT_EQ(d, 1.0f);
    // Exactly at its duration the shake still counts as running, with size 0. The next step,
    // however small, ends it.
    ASSERT_TRUE(shake.Advance(0.5f, d));
    EXPECT_FLOAT_EQ(d, 0.0f);
    EXPECT_FALSE(shake.Advance(0.01f, d));
    EXPECT_FALSE(shake.IsActive());
}

int s_hookRuns = 0;
// Total of hooks added by this process. Hooks are not taken away, so a second round of the test
// adds to it: 12, then 24.
int s_hooksAdded = 0;

void CountConstruction(SingleEngine&)
{
    ++s_hookRuns;
}

TEST(SingleEngineConstruction, EveryHookRunsWhenTheEngineIsMade)
{
    // The hooks stay for the rest of the process; they only count.
    FreshEngine engine;
    // Hooks added by an earlier round of this test in the same process
    // run too.
    s_hookRuns = 0;
    for (int i = 0; i < 12; ++i)
        SingleEngine::AddConstructionHook(&CountConstruction);
    s_hooksAdded += 12;
    // Declaring the FreshEngine has not made the engine yet, which leaves time to add hooks.
    EXPECT_EQ(s_hookRuns, 0);
    // The first use makes the engine and so runs the hooks; the time it returns does not matter.
    engine->GetElapsedTime();
    EXPECT_EQ(s_hookRuns, s_hooksAdded);
}

TEST(ScreenShake, ShakeOfNoLengthMovesNothing)
{
    ScreenShake shake;
    shake.Start(0.0f, 2.0f);
    float d = -1.0f;
    // With a duration of 0 the shake is over before it begins, even for a step of 0, and the size
    // passed in is left as it was.
    EXPECT_FALSE(shake.Advance(0.0f, d));
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(d, -1.0f);
}

}
