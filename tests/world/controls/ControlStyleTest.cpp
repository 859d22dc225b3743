/*
 * Checks how control styles turn input into player movement, first for plain turning and then for
 * a joystick. The stick callbacks set a deflection, and a later Update combines it with the
 * camera's direction to set the player's facing, heading, speed and acceleration. The player moves
 * when a test then advances the engine's clock and calls Move. Speeds and the stick threshold come
 * from the engine's configuration, which a style reads when it is built and in part again at
 * Reset, so configuration lines have to be loaded before either.
 */
#include "world/controls/ControlStyleJoystick.h"
#include "world/controls/ControlStyleMovePlayerBase.h"

#include "world/cameras/Camera.h"
#include "engine/core/SingleEngine.h"
#include "world/running/PlayerAction.h"
#include "tests/support/RecordingState.h"
#include "tests/support/WorldTestConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// The player: a free-moving object without collision.
class TestPlayer : public FreeMovingGameObject {
public:
    void Draw() override {}
    const BoundingSphere* GetBoundingSphere() override { return nullptr; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "test_player"; }
    bool Save(File*) override { return true; }

    // Changes the facing but not the heading, which is the direction of travel. A test that needs
    // both to agree sets the heading as well.
    void FaceY(float degrees)
    {
        Orientation turned = *GetOrientation();
        turned.SetYRot(degrees);
        SetOrientation(turned);
    }
};

class TestCamera : public Camera {
public:
    void SetView() override {}
    void Draw() override {}

    void FaceY(float degrees)
    {
        Orientation turned = *GetOrientation();
        turned.SetYRot(degrees);
        SetOrientation(turned);
    }
};

class CountingAction : public PlayerAction {
public:
    void Do(bool down) override { calls.push_back(down); }
    std::vector<bool> calls;
};

// A fresh engine with the built-in configuration plus the given lines, and
// a time step the tests choose (up to 1 second).
class ControlStyleTest : public testing::Test {
protected:
    void SetUp() override { LoadConfig(""); }

    // A failed assertion here ends this helper but not a test body that called it.
    void LoadConfig(const std::string& lines) { ASSERT_TRUE(LoadWorldTestConfig(m_engine, lines)); }
    // The engine takes an absolute time, so the step is added to what has already elapsed.
    void SetTimeStep(float step) { m_engine->SetTime(m_engine->GetElapsedTime() + step); }

    // Declared first, so the engine exists before the player and the camera are made and is
    // destroyed after them.
    FreshEngine m_engine;
    SharedPtr<TestPlayer> m_player{new TestPlayer};
    SharedPtr<TestCamera> m_camera{new TestCamera};
};

TEST_F(ControlStyleTest, RunActionDoesTheActionOnPressesOnly)
{
    ControlStyle style;
    style.RunAction(true);   // without an action: nothing to do
    SharedPtr<CountingAction> action(new CountingAction);
    style.SetAction(action.GetPtr());
    style.RunAction(true);
    style.RunAction(false);
    style.RunAction(true);
    EXPECT_EQ(action->calls, (std::vector<bool>{true, true}));
}

TEST_F(ControlStyleTest, MovePlayerStyleReadsItsSpeedsAtEveryReset)
{
    ControlStyleMovePlayerBase style;
    EXPECT_FLOAT_EQ(style.GetRunSpeed(), 12.0f);
    EXPECT_FLOAT_EQ(style.GetWalkSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(style.GetWalkAcceleration(), 1.0f);
    EXPECT_FLOAT_EQ(style.GetTurnSpeed(), 200.0f);

    LoadConfig("player_fwd_vel_run 20\nplayer_fwd_vel_walk 6\nplayer_walk_accel 2.5\nplayer_rot_vel 90\n");
    // Loading new configuration lines does not reach a style that already exists; it keeps 12
    // until Reset.
    EXPECT_FLOAT_EQ(style.GetRunSpeed(), 12.0f);
    style.Reset();
    EXPECT_FLOAT_EQ(style.GetRunSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(style.GetWalkSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(style.GetWalkAcceleration(), 2.5f);
    EXPECT_FLOAT_EQ(style.GetTurnSpeed(), 90.0f);
}

TEST_F(ControlStyleTest, TurnTurnsTheFacingAndTheWayThePlayerGoes)
{
    ControlStyleMovePlayerBase style;
    style.Turn(10);   // no player yet: nothing happens
    style.SetPlayer(m_player.GetPtr());
    m_player->FaceY(10);
    style.Turn(80);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 90.0f);
    // The heading takes over the new facing, 10 + 80, although FaceY set the facing alone.
    EXPECT_FLOAT_EQ(m_player->GetHeading(), 90.0f);

    // Heading 90 goes along +x.
    m_player->SetForwardVel(2);
    SetTimeStep(0.5f);
    m_player->Move();
    // Speed 2 for half a second covers 1, all of it along x.
    EXPECT_NEAR(m_player->GetOrientation()->GetX(), 1.0f, 1e-5);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 0.0f, 1e-5);

    // Turn changes the facing at once, while SetTurn gives the player a turning speed.
    style.SetTurn(45);
    EXPECT_FLOAT_EQ(m_player->GetTurnVel(), 45.0f);
}

TEST_F(ControlStyleTest, TurnLeavesAFallingPlayerAlone)
{
    ControlStyleMovePlayerBase style;
    style.SetPlayer(m_player.GetPtr());
    m_player->FaceY(10);
    m_player->SetHeading(10);
    m_player->SetFalling(true);
    style.Turn(80);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 10.0f);
    EXPECT_FLOAT_EQ(m_player->GetHeading(), 10.0f);
}

class JoystickTest : public ControlStyleTest {
protected:
    void SetUp() override
    {
        // The configuration has to be loaded before the style is built, because the constructor
        // takes its threshold and speeds from it.
        ControlStyleTest::SetUp();
        m_style = new ControlStyleJoystick;
        m_style->SetPlayer(m_player.GetPtr());
        m_style->SetCamera(m_camera.GetPtr());
    }
    void Stick(float x, float y)
    {
        m_style->OnJoyX(x);
        m_style->OnJoyY(y);
    }

    SharedPtr<ControlStyleJoystick> m_style;
};

TEST_F(JoystickTest, StickPointsThePlayerRelativeToTheCamera)
{
    // The expected turn is the stick's angle, counted from the right towards up, minus 90 plus the
    // camera's turn. Stick right is 0 - 90 = -90, and with the camera at 90 it comes to 0. Stick
    // down is -90 - 90 = -180, not 180. The diagonal is 45 - 90 = -45, and its magnitude of about
    // 0.85 is above the threshold of 0.5.
    const struct {
        float x, y, camera, yRot;
    } kCases[] = {
        {1, 0, 0, -90},  {0, 1, 0, 0},     {-1, 0, 0, 90},  {0, -1, 0, -180},
        {0, 1, 30, 30},  {1, 0, 90, 0},    {0.6f, 0.6f, 0, -45},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " camera " + std::to_string(c.camera));
        // The cases share one player, so each starts from values that Update has to change:
        // standing still, without acceleration and turning at 33.
        m_player->FaceY(15);
        m_player->SetForwardVel(0);
        m_player->SetAcceleration(0);
        m_player->SetTurnVel(33);
        m_camera->FaceY(c.camera);
        Stick(c.x, c.y);
        m_style->Update();
        EXPECT_NEAR(m_player->GetOrientation()->GetYRot(), c.yRot, 1e-4);
        EXPECT_NEAR(m_player->GetHeading(), c.yRot, 1e-4);
        EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 4.0f);
        EXPECT_FLOAT_EQ(m_player->GetAcceleration(), 1.0f);
        EXPECT_FLOAT_EQ(m_player->GetTurnVel(), 0.0f);
    }
}

TEST_F(JoystickTest, PlayerDrivenByTheStickMovesTheStickWay)
{
    // Stick right with the camera at 0: heading -90, along -x. Walking
    // starts at 4 with acceleration 1, so half a second goes 4.5 x 0.5.
    Stick(1, 0);
    m_style->Update();
    SetTimeStep(0.5f);
    m_player->Move();
    EXPECT_NEAR(m_player->GetOrientation()->GetX(), -2.25f, 1e-4);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 0.0f, 1e-4);

    // Stick pushed away with the camera at 90: heading 90, along +x, at
    // 4.5 + 0.5 for half a second.
    m_camera->FaceY(90);
    Stick(0, 1);
    // The player now goes at 4.5, which is above the walking speed of 4, so this Update changes
    // the direction and leaves the speed to grow on.
    m_style->Update();
    SetTimeStep(0.5f);
    m_player->Move();
    // The first leg ended at -2.25, and this one adds 5 x 0.5 = 2.5.
    EXPECT_NEAR(m_player->GetOrientation()->GetX(), 0.25f, 1e-4);
    EXPECT_NEAR(m_player->GetOrientation()->GetZ(), 0.0f, 1e-4);
}

TEST_F(JoystickTest, SmallDeflectionLeavesThePlayerAsItIs)
{
    m_player->FaceY(15);
    m_player->SetHeading(15);
    m_player->SetAcceleration(0.25f);
    // Magnitude 0.4, at 90 degrees from the right: heading 90 - 90.
    Stick(0.0f, 0.4f);
    // The camera turns after the stick was set and still counts, since Update is what reads its
    // direction. The style works out its own heading of 20 even though 0.4 is below the threshold
    // and the player is not touched.
    m_camera->FaceY(20);
    m_style->Update();
    EXPECT_FLOAT_EQ(m_style->GetMagnitude(), 0.4f);
    EXPECT_FLOAT_EQ(m_style->GetHeading(), 20.0f);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 15.0f);
    EXPECT_FLOAT_EQ(m_player->GetHeading(), 15.0f);
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 0.0f);
    EXPECT_FLOAT_EQ(m_player->GetAcceleration(), 0.25f);
}

TEST_F(JoystickTest, CentredStickBrakesThePlayer)
{
    Stick(1, 0);
    m_style->Update();
    m_camera->FaceY(70);
    Stick(0, 0);
    // A centred stick is not treated like a small deflection: magnitude 0 sets the braking
    // acceleration of -20, whereas 0.4 leaves the acceleration as it was. The camera's direction
    // is still noted.
    m_style->Update();
    EXPECT_FLOAT_EQ(m_style->GetMagnitude(), 0.0f);
    EXPECT_FLOAT_EQ(m_player->GetAcceleration(), -20.0f);
    EXPECT_FLOAT_EQ(m_style->GetLastCameraDirection(), 70.0f);
    // Still facing where it was going.
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), -90.0f);
}

TEST_F(JoystickTest, WalkingNeverSlowsAFasterPlayer)
{
    m_player->SetForwardVel(12);
    m_player->SetAcceleration(0.5f);
    Stick(0, 1);
    m_style->Update();
    // Walking speed 4 and acceleration 1 are given to a player slower than that; at 12 both values
    // stay.
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 12.0f);
    EXPECT_FLOAT_EQ(m_player->GetAcceleration(), 0.5f);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 0.0f);
}

TEST_F(JoystickTest, FallingPlayerIsLeftAlone)
{
    m_player->FaceY(15);
    m_player->SetTurnVel(33);
    m_player->SetAcceleration(0.25f);
    m_player->SetFalling(true);
    // On the ground 1 would steer the player and 0 would brake it; in a fall neither happens.
    for (float x : {1.0f, 0.0f}) {
        Stick(x, 0);
        m_style->Update();
        EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 15.0f);
        EXPECT_FLOAT_EQ(m_player->GetTurnVel(), 33.0f);
        EXPECT_FLOAT_EQ(m_player->GetAcceleration(), 0.25f);
    }
}

TEST_F(JoystickTest, ThresholdAndSpeedsComeFromTheConfiguration)
{
    EXPECT_FLOAT_EQ(m_style->GetThreshold(), 0.5f);
    LoadConfig("joystick_flip 0.3\nplayer_fwd_vel_walk 6\n");
    SharedPtr<ControlStyleJoystick> style(new ControlStyleJoystick);
    style->SetPlayer(m_player.GetPtr());
    m_player->FaceY(15);
    EXPECT_FLOAT_EQ(style->GetThreshold(), 0.3f);
    // 0.4 lies between the configured threshold of 0.3 and the default of 0.5, so the player walks
    // only because the new value was read.
    style->OnJoyY(0.4f);
    style->Update();
    EXPECT_FLOAT_EQ(m_player->GetForwardVel(), 6.0f);
    EXPECT_FLOAT_EQ(m_player->GetOrientation()->GetYRot(), 0.0f);
}

TEST_F(JoystickTest, ResetCentresTheStickButKeepsTheSpeeds)
{
    Stick(1, 0);
    m_style->Update();
    LoadConfig("joystick_flip 0.75\nplayer_fwd_vel_walk 6\n");
    // Reset reads the threshold again but not the speeds, unlike Reset of
    // ControlStyleMovePlayerBase, which picks up the new walking speed.
    m_style->Reset();
    EXPECT_FLOAT_EQ(m_style->GetThreshold(), 0.75f);
    EXPECT_FLOAT_EQ(m_style->GetHeading(), 0.0f);
    EXPECT_FLOAT_EQ(m_style->GetWalkSpeed(), 4.0f);
    // No stick event follows the Reset, so the braking shows that the earlier push to the right is
    // gone.
    m_style->Update();
    EXPECT_FLOAT_EQ(m_player->GetAcceleration(), -20.0f);
}

TEST_F(JoystickTest, ButtonsRunTheActionAndResetTheCamera)
{
    SharedPtr<CountingAction> action(new CountingAction);
    m_style->SetAction(action.GetPtr());
    m_style->OnButton2(true);
    m_style->OnButton2(false);
    EXPECT_EQ(action->calls, (std::vector<bool>{true}));

    // Button 3 resets the camera on the press and on the release alike, while button 2 acts on the
    // press alone. The button and modifier are held first so that there is something to clear.
    for (bool down : {true, false}) {
        m_camera->OnMouseButton(true, true, false);
        ASSERT_TRUE(m_camera->IsButtonHeld());
        ASSERT_TRUE(m_camera->IsModifierHeld());
        testing::internal::CaptureStdout();
        m_style->OnButton3(down);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "GREEN BUTTON for joystick\n");
        EXPECT_FALSE(m_camera->IsButtonHeld());
        EXPECT_FALSE(m_camera->IsModifierHeld());
    }
    EXPECT_EQ(action->calls, (std::vector<bool>{true}));
}

}
}
