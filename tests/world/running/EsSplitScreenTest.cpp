/*
 * Checks how a split screen state shares out drawing and input: a viewport and camera for each
 * player's screen, and each input passed on to every control style or key map. A test state stands
 * in for the player's scene and overlay and logs the current index with the camera that GetCamera
 * answers at that moment, so a wrong pairing shows in the log. Renderer calls, control styles and
 * the state write into the same list, which most tests empty after the set-up and compare whole.
 */
#include "world/running/EsSplitScreen.h"

#include "world/controls/Keymap.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"
#include "tests/support/RunningTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Draws nothing itself: its scene and overlay write which player they were
// drawn for and whose camera the state then answers with.
class TestSplitScreen : public EsSplitScreen {
public:
    // The list is borrowed and has to outlive the state.
    explicit TestSplitScreen(std::vector<std::string>* log) : m_log(log) {}

    void DrawPlayerScene() override { m_log->push_back("scene:" + Current()); }
    void DrawPlayerOverlay() override { m_log->push_back("overlay:" + Current()); }
    void OnTimeout() override { m_log->push_back("state:OnTimeout"); }

    // The current index and the name of the camera GetCamera gives.
    std::string Current()
    {
        const SharedPtr<GameObject> camera = GetCamera();
        std::string name = "none";
        // The camera is looked up by address among those added here, independent of the current
        // index, so "0,cam1" would reveal a mismatch. A null camera matches none and leaves
        // "none".
        for (size_t i = 0; i < m_cameras.size(); ++i) {
            if (m_cameras[i] == camera.GetPtr())
                name = "cam" + std::to_string(i);
        }
        return std::to_string(GetCurrentPlayer()) + "," + name;
    }

    // Adds a screen with the fractions and a camera of its own.
    void AddScreen(float y0, float x0, float y1, float x1)
    {
        // The order is top-level y before x, as SetRect takes it: (0, 0.51, 1, 1) is the
        // right-hand part at full height.
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetRect(y0, x0, y1, x1);
        // Named by the number of cameras so far, before this one is stored: the first is "cam0",
        // as its screen has index 0.
        ProbeCamera* camera = new ProbeCamera(m_log, "cam" + std::to_string(m_cameras.size()));
        m_cameras.push_back(camera);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }

private:
    std::vector<std::string>* m_log;
    // Kept for comparing addresses; the cameras themselves are handed to the screens.
    std::vector<GameObject*> m_cameras;
};

class EsSplitScreenTest : public testing::Test {
protected:
    // The log comes from m_engine, so m_engine has to be declared before m_state: members are
    // built in the order of their declaration.
    EsSplitScreenTest() : m_state(new TestSplitScreen(&m_engine.GlCalls()))
    {
        // The window's 3:2 picture is 640 by 427, above a bar of 26 lines.
        m_engine->SetViewport(640, 480);
        m_engine.GlCalls().clear();
    }

    std::vector<std::string>& Log() { return m_engine.GlCalls(); }
    // Two control styles, "a" and "b", writing into the log.
    void AddTwoControlStyles()
    {
        m_state->AddControlStyle(SharedPtr<ControlStyle>(new ProbeControlStyle(&Log(), "a")));
        m_state->AddControlStyle(SharedPtr<ControlStyle>(new ProbeControlStyle(&Log(), "b")));
    }

    FreshEngine m_engine;
    SharedPtr<TestSplitScreen> m_state;
};

TEST_F(EsSplitScreenTest, DrawsEachScreenInItsOwnViewportWithItsOwnCameraThenTheWholeWindowAgain)
{
    m_state->AddScreen(0, 0, 1, 0.49f);
    m_state->AddScreen(0, 0.51f, 1, 1);
    Log().clear();
    m_state->Draw();
    // 0.49 of 640 is 313.6 and 0.51 of 640 is 326.4, both cut to whole pixels: 313 wide, the
    // second screen starting at 326. The whole window's viewport comes back after each screen, not
    // just at the end.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "PushMatrix()", "Viewport(0,26,313,427)", "scene:0,cam0", "PopMatrix()",
                         "Viewport(0,26,640,427)",
                         "PushMatrix()", "Viewport(326,26,313,427)", "scene:1,cam1", "PopMatrix()",
                         "Viewport(0,26,640,427)"}));
}

TEST_F(EsSplitScreenTest, OverlaysAreDrawnPerScreenAndTheWholeWindowIsSetOnceAfter)
{
    m_state->AddScreen(0, 0, 1, 0.49f);
    m_state->AddScreen(0, 0.51f, 1, 1);
    Log().clear();
    m_state->Draw2d();
    // Unlike the scenes, the overlays are drawn without a matrix push, and no whole-window
    // viewport comes between them.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Viewport(0,26,313,427)", "overlay:0,cam0",
                                               "Viewport(326,26,313,427)", "overlay:1,cam1",
                                               "Viewport(0,26,640,427)"}));
}

TEST_F(EsSplitScreenTest, WithoutScreensDrawTouchesNothingAndOverlaysOnlySetTheViewport)
{
    // With no screens the loop has nothing to run over, so not even the whole-window viewport is
    // set; Draw2d sets it after its loop in any case.
    m_state->Draw();
    EXPECT_EQ(Log(), std::vector<std::string>());
    m_state->Draw2d();
    EXPECT_EQ(Log(), std::vector<std::string>{"Viewport(0,26,640,427)"});
    EXPECT_FALSE(m_state->GetCamera());
}

TEST_F(EsSplitScreenTest, CameraOutsideTheDrawingLoopIsNullNotPastTheEnd)
{
    m_state->AddScreen(0, 0, 1, 0.49f);
    m_state->AddScreen(0, 0.51f, 1, 1);
    // The loop leaves the index at the number of screens.
    m_state->Draw();
    EXPECT_EQ(m_state->GetCurrentPlayer(), 2);
    EXPECT_EQ(m_state->Current(), "2,none");
    EXPECT_FALSE(m_engine->GetCamera());
    // Covers both valid indices, the one just past the end, one far past it and a negative one;
    // the index is stored as given and the camera is null outside 0 and 1.
    const struct { int index; const char* current; } kCases[] = {
        {0, "0,cam0"}, {1, "1,cam1"}, {2, "2,none"}, {5, "5,none"}, {-1, "-1,none"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        m_state->SetCurrentPlayer(c.index);
        EXPECT_EQ(m_state->Current(), c.current);
        EXPECT_EQ(static_cast<bool>(m_state->GetPlayerCamera()), c.index == 0 || c.index == 1);
    }
}

TEST_F(EsSplitScreenTest, ResizeReachesEveryScreen)
{
    m_state->AddScreen(0, 0, 1, 0.49f);
    m_state->AddScreen(0, 0.51f, 1, 1);
    m_state->OnResize(800, 600);
    Log().clear();
    m_state->Draw2d();
    // 0.49 of 800 is 392; 0.51 of 800 is 408; the picture is 533 high,
    // above a bar of 33.
    EXPECT_EQ(Log()[0], "Viewport(0,33,392,533)");
    // Entry 1 is the first screen's overlay, so the second viewport is entry 2.
    EXPECT_EQ(Log()[2], "Viewport(408,33,392,533)");
}

TEST_F(EsSplitScreenTest, UpdateRunsTheBaseThenEveryControlStyleInOrder)
{
    AddTwoControlStyles();
    m_state->SetTimeLimit(0.01f);
    m_engine->SetTime(0.0);
    // The step of 0.02 s is longer than the limit of 0.01 s, so the next Update finds the time
    // used up.
    m_engine->SetTime(0.02);
    m_state->Update();
    EXPECT_EQ(Log(), (std::vector<std::string>{"state:OnTimeout", "a:Update", "b:Update"}));
    // Update counts through the two control styles with the same index that the drawing uses for
    // screens, and leaves it at their number; no screen was added here.
    EXPECT_EQ(m_state->GetCurrentPlayer(), 2);
}

TEST_F(EsSplitScreenTest, EveryInputReachesEveryControlStyleInOrder)
{
    AddTwoControlStyles();
    // Each row holds a call and the text expected after the style's name; flags are logged as 1
    // and 0.
    const struct {
        std::function<void(EsSplitScreen&)> call;
        const char* received;
    } kCases[] = {
        {[](EsSplitScreen& s) { s.OnButton2(true); }, "OnButton2(1)"},
        {[](EsSplitScreen& s) { s.OnButton3(false); }, "OnButton3(0)"},
        {[](EsSplitScreen& s) { s.OnUp(true); }, "OnUp(1)"},
        {[](EsSplitScreen& s) { s.OnDown(false); }, "OnDown(0)"},
        {[](EsSplitScreen& s) { s.OnLeft(true); }, "OnLeft(1)"},
        {[](EsSplitScreen& s) { s.OnRight(true); }, "OnRight(1)"},
        {[](EsSplitScreen& s) { s.OnJoyX(-0.75f); }, "OnJoyX(-0.75)"},
        {[](EsSplitScreen& s) { s.OnJoyY(0.25f); }, "OnJoyY(0.25)"},
        {[](EsSplitScreen& s) { s.OnMousePos(17, 230); }, "OnMousePos(17,230)"},
        {[](EsSplitScreen& s) { s.OnMouseButton(true, true, false); }, "OnMouseButton(1,1,0)"},
        {[](EsSplitScreen& s) { s.OnMouseButton(false, false, true); }, "OnMouseButton(0,0,1)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.received);
        Log().clear();
        c.call(*m_state);
        EXPECT_EQ(Log(), (std::vector<std::string>{std::string("a:") + c.received, std::string("b:") + c.received}));
    }
}

TEST_F(EsSplitScreenTest, EachKeyGoesThroughEveryKeyMapInOrderToItsOwnControlStyle)
{
    SetGameConfigDefaults();
    TestTempDir dir;
    // Makes the bare file names below resolve in the temporary directory. Declared after it, so
    // the root is put back before the directory goes.
    ScopedFileRoot root(dir.Path());
    // The first map binds w to up, the second to the first button.
    dir.Write("first.cfg", "// File version\n11\n0 w\n");
    // A line is an action number and its key: here 4 is the first button and 1 is down.
    dir.Write("second.cfg", "// File version\n11\n4 w\n1 s\n");
    const char* const kFiles[] = {"first.cfg", "second.cfg"};
    const char* const kStyles[] = {"a", "b"};
    for (int i = 0; i < 2; ++i) {
        SharedPtr<Keymap> keymap(new Keymap);
        ASSERT_TRUE(keymap->Load(kFiles[i]));
        // The style is given to its key map and not added to the state, so these calls can come
        // only through the maps.
        keymap->SetControlStyle(new ProbeControlStyle(&Log(), kStyles[i]));
        m_state->AddKeymap(keymap);
    }
    Log().clear();
    m_state->OnKey('w', true);
    m_state->OnKey('s', true);
    m_state->OnKey('w', false);
    // w is bound in both maps and reaches a and b, with different actions; s is bound in the
    // second alone, so just b hears of it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:OnUp(1)", "b:OnButton1(1)", "b:OnDown(1)", "a:OnUp(0)",
                                               "b:OnButton1(0)"}));
}

TEST_F(EsSplitScreenTest, ButtonsTheStateKeepsForItselfReachNoControlStyle)
{
    AddTwoControlStyles();
    // Button 1 does reach a style through a key map, as the key test shows; called on the state
    // itself it is not passed on.
    m_state->OnButton1(true);
    m_state->OnButton4(true);
    m_state->OnButton8(true);
    m_state->OnRightButton(true, false, false);
    m_state->OnMiddleButton(true, false, false);
    m_state->OnDoubleClick();
    EXPECT_EQ(Log(), std::vector<std::string>());
}

TEST_F(EsSplitScreenTest, InputWithoutControlStylesGoesNowhere)
{
    m_state->OnUp(true);
    m_state->OnJoyX(1);
    m_state->OnMousePos(3, 4);
    m_state->OnMouseButton(true, false, false);
    m_state->OnKey('w', true);
    // No time limit was set, so the update has no timeout to report either.
    m_state->Update();
    EXPECT_EQ(Log(), std::vector<std::string>());
}

}
}
