/*
 * Checks a camera that sits above an attached object and is turned by mouse drags and keys. Input
 * only sets yaw and pitch speeds; the next update spends them as degrees scaled by the engine's
 * time step, holds the angles within limits, slows the speeds and moves the eye to the object.
 * Drawing then subtracts yaw and pitch from the eye's rotations to find the look-at point and
 * hands it to the renderer, whose recorded calls the tests read. The engine's time must therefore
 * be advanced before each update.
 */
#include "world/cameras/FirstPersonCamera.h"

#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A fresh engine with the built-in configuration ("pet_fp_cam_acc" 5) whose
// time step the tests choose.
class FirstPersonCameraTest : public testing::Test {
protected:
    // The test bodies create their cameras after this has run, so the default settings are in
    // place for them.
    void SetUp() override { SetGameConfigDefaults(); }
    void Step(FirstPersonCamera& camera, float dt)
    {
        m_engine->SetTime(m_engine->GetElapsedTime() + dt);
        // Expected angles are worked out from dt, so a step that the engine altered would spoil
        // them. A failed assertion here leaves only this helper: the update is skipped but the
        // calling test goes on.
        ASSERT_FLOAT_EQ(m_engine->GetDeltaTime(), dt);
        camera.Update();
    }
    static void PlaceEye(Camera& camera, float x, float y, float z, float xRot, float yRot)
    {
        Orientation eye;
        eye.SetVertex(VertexBase(x, y, z));
        eye.SetXRot(xRot);
        eye.SetYRot(yRot);
        camera.SetOrientation(eye);
    }

    FreshEngine m_engine;
};

struct DragSpeedCase {
    int dx;
    int dy;
    float yawSpeed;
    float pitchSpeed;
};

TEST_F(FirstPersonCameraTest, DragSetsSpeedsOfHalfThePixelsCappedAtTwoUpwards)
{
    // Half the pixels become the speed, and only the upper side is capped: 10 gives 5, cut to 2,
    // while -20 gives the full -10. A single pixel on an axis gives 0 and not 0.5, as in (1, 8),
    // where the 8 gives 4, cut to 2.
    const DragSpeedCase cases[] = {
        {10, 0, 2, 0},
        {-20, 0, -10, 0},
        {3, -6, 1.5f, -3},
        {2, 2, 1, 1},
        {1, 8, 0, 2},
        {-1, -1, 0, 0},
    };
    for (const DragSpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << "," << c.dy);
        FirstPersonCamera camera;
        // Both speeds start at 2, so an expected 0 shows that the drag overwrites the old speed
        // even on an axis that did not move.
        camera.OnYawPlus(true);
        camera.OnPitchPlus(true);
        camera.OnMouseDrag(c.dx, c.dy);
        EXPECT_FLOAT_EQ(camera.GetYawSpeed(), c.yawSpeed);
        EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), c.pitchSpeed);
    }
}

TEST_F(FirstPersonCameraTest, MouseMovesWithTheButtonHeldReachTheDrag)
{
    FirstPersonCamera camera;
    // This move, made before the press, sets the point the drag is measured from: 280 - 300 = -20
    // gives -10, and 200 - 196 = 4 gives 2.
    camera.OnMousePos(300, 200);
    camera.OnMouseButton(true, false, false);
    camera.OnMousePos(280, 196);
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), -10);
    EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), 2);
}

TEST_F(FirstPersonCameraTest, DragSpeedIsSpentAndSlowsByFiveEachFrame)
{
    FirstPersonCamera camera;
    camera.OnMouseDrag(-20, 0);
    // dt 0.02: -10 x 60 x 0.02 = -12, then -5 x 60 x 0.02 = -6, then nothing.
    const float yaws[] = {-12, -18, -18};
    // Each frame turns by the old speed first and slows it afterwards: -10 becomes -5, then 0. The
    // slowing stops at 0 and does not carry on to 5, which would swing the view back.
    const float speeds[] = {-5, 0, 0};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Step(camera, 0.02f);
        EXPECT_NEAR(camera.GetYaw(), yaws[frame], 1e-4);
        EXPECT_FLOAT_EQ(camera.GetYawSpeed(), speeds[frame]);
    }
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0);
}

TEST_F(FirstPersonCameraTest, SlowDownSettingBecomesAWholeNumberWithoutOverflow)
{
    // Fractions are cut towards zero, so -2.5 gives -2. Converting a float outside the range of
    // int is undefined in C++, so such settings have to be limited first, and NaN needs a result
    // of its own. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const struct {
        float setting;
        int decay;
    } kCases[] = {
        {5, 5},   {5.9f, 5}, {-2.5f, -2}, {1e20f, 2147483647}, {-1e20f, -2147483647 - 1},
        {INFINITY, 2147483647}, {NAN, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting);
        EXPECT_EQ(FirstPersonCamera::WholeSpeedDecay(c.setting), c.decay);
    }
}

TEST_F(FirstPersonCameraTest, KeyPressTurnsTheViewOnceByTwoDegreesPerSixtieth)
{
    FirstPersonCamera camera;
    camera.OnPitchMinus(true);
    EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), -2);
    // The turn is -2 x 60 x 0.02 = -2.4 degrees. The slowing of 5 is more than the speed of 2, so
    // a key press is used up in one frame and the next step adds nothing.
    Step(camera, 0.02f);
    EXPECT_NEAR(camera.GetPitch(), -2.4f, 1e-5);
    EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), 0);
    Step(camera, 0.02f);
    EXPECT_NEAR(camera.GetPitch(), -2.4f, 1e-5);

    camera.OnYawPlus(true);
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), 2);
    // A release before the next update drops the speed, so the press turns nothing.
    camera.OnYawPlus(false);
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), 0);
    camera.OnYawMinus(true);
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), -2);
    camera.OnPitchPlus(true);
    EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), 2);
}

struct HoldCase {
    // A member pointer lets one loop drive all four key handlers.
    void (FirstPersonCamera::*key)(bool);
    float pitch;
    float yaw;
};

TEST_F(FirstPersonCameraTest, PitchAndYawStayWithinTheirLimitsHoweverLongAKeyIsHeld)
{
    const HoldCase cases[] = {
        {&FirstPersonCamera::OnPitchPlus, 87, 0},
        {&FirstPersonCamera::OnPitchMinus, -87, 0},
        {&FirstPersonCamera::OnYawPlus, 0, 90},
        {&FirstPersonCamera::OnYawMinus, 0, -90},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
        FirstPersonCamera camera;
        // A held key repeats its press every frame.
        for (int frame = 0; frame < 200; ++frame) {
            (camera.*c.key)(true);
            // Each frame adds 2 x 60 x 0.03 = 3.6 degrees. After 24 frames the angle is 86.4, and
            // the 25th would make it 90, which pitch cuts to 87. Without limits, 200 frames would
            // reach 720.
            Step(camera, 0.03f);
        }
        EXPECT_FLOAT_EQ(camera.GetPitch(), c.pitch);
        EXPECT_FLOAT_EQ(camera.GetYaw(), c.yaw);
    }
}

TEST_F(FirstPersonCameraTest, EyeSitsOneAboveTheAttachedObjectFacingItsWay)
{
    SharedPtr<TestVisibleObject> object(new TestVisibleObject);
    object->PlaceAt(1, 2, 3);
    object->orientation.SetYRot(30);

    FirstPersonCamera camera;
    camera.SetAttachedObject(object.GetPtr());
    Step(camera, 0.02f);
    const Orientation* eye = camera.GetOrientation();
    EXPECT_FLOAT_EQ(eye->GetX(), 1);
    EXPECT_FLOAT_EQ(eye->GetY(), 3);
    EXPECT_FLOAT_EQ(eye->GetZ(), 3);
    EXPECT_FLOAT_EQ(eye->GetYRot(), 30);
    EXPECT_FLOAT_EQ(camera.GetViewHeading(), 30);
    // The object stays where it was.
    EXPECT_FLOAT_EQ(object->GetOrientation()->GetY(), 2);
}

TEST_F(FirstPersonCameraTest, TheAttachedObjectStaysFollowedWhenEveryoneElseLetsItGo)
{
    SharedPtr<TestVisibleObject> object(new TestVisibleObject);
    object->PlaceAt(1, 2, 3);
    FirstPersonCamera camera;
    camera.SetAttachedObject(object.GetPtr());
    // From here the camera holds the only reference. If it kept a plain pointer, the step below
    // would read a destroyed object.
    object = nullptr;
    Step(camera, 0.02f);
    EXPECT_FLOAT_EQ(camera.GetOrientation()->GetY(), 3);
    ASSERT_NE(camera.GetAttachedObject(), nullptr);
    // Attaching another, or none, lets the object go.
    camera.SetAttachedObject(nullptr);
    EXPECT_EQ(camera.GetAttachedObject(), nullptr);
}

TEST_F(FirstPersonCameraTest, WithoutAnAttachedObjectOrItsPlacementTheEyeStays)
{
    SharedPtr<TestVisibleObject> unplaced(new TestVisibleObject);
    // The second object is never given a place, so there is nothing for the eye to follow.
    GameObject* const attached[] = {nullptr, unplaced.GetPtr()};
    for (GameObject* object : attached) {
        SCOPED_TRACE(object ? "object without a placement" : "no object");
        FirstPersonCamera camera;
        camera.SetAttachedObject(object);
        // The eye is placed after attaching and just before the step, so the update is the only
        // thing that could still move it.
        PlaceEye(camera, 4, 5, 6, 0, 45);
        Step(camera, 0.02f);
        EXPECT_EQ(camera.GetOrientation()->ToString(),
                  "4.000000|5.000000|6.000000|0.000000|45.000000|0.000000");
    }
}

struct LookCase {
    float xRot;
    float yRot;
    VertexBase lookAt;
};

TEST_F(FirstPersonCameraTest, DrawLooksOneAheadAlongTheHeadingAndStoresTheLookAt)
{
    // The eye is at (1, 3, 3). Pitch changes the height alone: at 30 degrees y rises by sin 30 =
    // 0.5 while z still goes the full unit to 4, not to 3 + cos 30 = 3.87.
    const LookCase cases[] = {
        {0, 0, {1, 3, 4}},
        {0, 90, {2, 3, 3}},
        {0, 180, {1, 3, 2}},
        {30, 0, {1, 3.5f, 4}},
        {-90, 270, {0, 2, 3}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotations " << c.xRot << "," << c.yRot);
        m_engine.GlCalls().clear();
        FirstPersonCamera camera;
        PlaceEye(camera, 1, 3, 3, c.xRot, c.yRot);
        camera.Draw();
        EXPECT_NEAR(camera.GetLookAt().x, c.lookAt.x, 1e-5);
        EXPECT_NEAR(camera.GetLookAt().y, c.lookAt.y, 1e-5);
        EXPECT_NEAR(camera.GetLookAt().z, c.lookAt.z, 1e-5);
        ASSERT_EQ(m_engine.GlCalls().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix, which is the eye. The next check finds the up vector, and the look-at itself is
        // compared as numbers above.
        EXPECT_EQ(m_engine.GlCalls()[0].rfind("LookAt(1,3,3,", 0), 0u) << m_engine.GlCalls()[0];
        EXPECT_NE(m_engine.GlCalls()[0].find(",0,1,0)"), std::string::npos) << m_engine.GlCalls()[0];
    }
}

TEST_F(FirstPersonCameraTest, YawAndPitchTurnTheLookAtAgainstTheEye)
{
    FirstPersonCamera camera;
    PlaceEye(camera, 1, 3, 3, 0, 0);
    // 100 frames of 3.6 degrees are ample to bring both angles to their limits.
    for (int frame = 0; frame < 100; ++frame) {
        camera.OnYawPlus(true);
        camera.OnPitchMinus(true);
        Step(camera, 0.03f);
    }
    ASSERT_FLOAT_EQ(camera.GetYaw(), 90);
    ASSERT_FLOAT_EQ(camera.GetPitch(), -87);
    EXPECT_FLOAT_EQ(camera.GetViewHeading(), -90);
    m_engine.GlCalls().clear();
    camera.SetView();
    // Heading 0 - 90 - 90 = -180 degrees: one unit along -x; pitch 0 + 87.
    EXPECT_NEAR(camera.GetLookAt().x, 0, 1e-5);
    // Pitch is subtracted too, so -87 lifts the view: 3 + sin 87 = 3.99863.
    EXPECT_NEAR(camera.GetLookAt().y, 3.9986295f, 1e-5);
    EXPECT_NEAR(camera.GetLookAt().z, 3, 1e-5);
    ASSERT_EQ(m_engine.GlCalls().size(), 1u);
    EXPECT_EQ(m_engine.GlCalls()[0].rfind("LookAt(1,3,3,", 0), 0u) << m_engine.GlCalls()[0];
}

TEST_F(FirstPersonCameraTest, ResetControlsZeroesTheTurnButKeepsTheMouseFlags)
{
    FirstPersonCamera camera;
    camera.OnMouseButton(true, true, false);
    camera.OnYawPlus(true);
    camera.OnPitchPlus(true);
    Step(camera, 0.02f);
    // The step has left yaw and pitch at 2.4 but used up the speeds, so the drag sets them again.
    // All four values are then nonzero when the reset comes.
    camera.OnMouseDrag(-20, -20);
    camera.ResetControls();
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0);
    EXPECT_FLOAT_EQ(camera.GetYaw(), 0);
    EXPECT_FLOAT_EQ(camera.GetPitchSpeed(), 0);
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), 0);
    // The base camera's reset clears these two flags; this camera's reset leaves them as they are.
    EXPECT_TRUE(camera.IsButtonHeld());
    EXPECT_TRUE(camera.IsModifierHeld());
}

}
}
