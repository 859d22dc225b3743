#include "zoo/camera/PetCamera.h"

#include "foundation/math/Orientation.h"
#include "engine/messages/Message.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/support/TovuGLRecorder.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A frame of 1/32 s: exact in binary, so the rates add up to exact values,
// and below the engine's largest step.
constexpr double kFrame = 1.0 / 32;

class PetCameraTest : public testing::Test {
protected:
    PetCameraTest()
    {
        PetCamera::ResetSharedSettings();
        m_target = new TestVisibleObject(7);
        m_target->PlaceAt(0, 0, 0);
        m_world.Add(m_target);
        m_camera = SharedPtr<PetCamera>(new PetCamera);
        Orientation eye;
        eye.SetVertex(VertexBase(0, 10, 20));
        eye.SetYRot(180);
        m_camera->SetOrientation(eye);
        m_camera->SetTarget(SharedPtr<GameObject>(m_target));
    }
    ~PetCameraTest() override { PetCamera::ResetSharedSettings(); }

    // n frames of the camera alone.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_time += kFrame;
            m_world.Engine()->SetTime(m_time);
            m_camera->Update();
        }
    }
    void Frame()
    {
        m_time += kFrame;
        m_world.Engine()->SetTime(m_time);
    }
    VertexBase Eye() { return m_camera->GetOrientation()->GetVertex(); }

    ZooTestWorld m_world;
    TestVisibleObject* m_target = nullptr;
    SharedPtr<PetCamera> m_camera;
    double m_time = 0;
};

void ExpectVertex(const VertexBase& actual, const VertexBase& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(PetCameraTest, IdsRunUpwardsFromTheConfiguredFirst)
{
    EXPECT_EQ(PetCamera::NewCameraId(), 40000);
    EXPECT_EQ(PetCamera::NewCameraId(), 40001);
    EXPECT_EQ(PetCamera::NewCameraId(), 40002);
}

TEST_F(PetCameraTest, StartsAtTheConfiguredHeightAndDistanceInNoRoom)
{
    EXPECT_FLOAT_EQ(m_camera->GetHeight(), 12.0f);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 11.5f);
    EXPECT_FLOAT_EQ(m_camera->GetLookUp(), 0);
    EXPECT_FALSE(m_camera->IsTopView());
    EXPECT_FALSE(m_camera->IsFirstPerson());
    EXPECT_EQ(m_camera->GetBlendMode(), 2);
    // The room pass over the objects never reaches it.
    EXPECT_EQ(m_camera->GetRoomId(), -1);
}

TEST_F(PetCameraTest, HeightSinksToTheMinimumAtOneUnitASecond)
{
    const struct { int frames; float height; } kSteps[] = {
        {32, 11.0f}, {32, 10.0f}, {64, 8.0f}, {96, 8.0f},
    };
    for (const auto& step : kSteps) {
        Run(step.frames);
        EXPECT_FLOAT_EQ(m_camera->GetHeight(), step.height);
        EXPECT_FLOAT_EQ(m_camera->GetDistance(), 11.5f);
    }
}

TEST_F(PetCameraTest, TopViewClimbsAtTwentyAndTheDistanceShrinksToAHalfAtFive)
{
    Run(4 * 32);
    ASSERT_FLOAT_EQ(m_camera->GetHeight(), 8.0f);
    // Set again before each frame, as the objects that want it do.
    const struct { int frames; float height, distance; } kSteps[] = {
        {3, 9.875f, 11.03125f}, {4, 12.0f, 10.40625f}, {25, 12.0f, 6.5f}, {32, 12.0f, 1.5f},
        {8, 12.0f, 0.5f}, {10, 12.0f, 0.5f},
    };
    for (const auto& step : kSteps) {
        for (int i = 0; i < step.frames; ++i) {
            m_camera->SetTopView(true);
            Run(1);
        }
        EXPECT_FLOAT_EQ(m_camera->GetHeight(), step.height);
        EXPECT_FLOAT_EQ(m_camera->GetDistance(), step.distance);
    }
    // Without it the view goes back: the distance at 5 a second up to
    // 11.5, the height at 1 a second.
    m_camera->SetTopView(false);
    Run(32);
    EXPECT_FLOAT_EQ(m_camera->GetHeight(), 11.0f);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 5.5f);
    Run(64);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 11.5f);
}

TEST_F(PetCameraTest, LookUpFallsFromTwentyToNothingInTwoSeconds)
{
    m_camera->SetLookUp(20);
    Run(1);
    // The point looked at is as high as the look-up was, plus one.
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().y, 21.0f);
    EXPECT_FLOAT_EQ(m_camera->GetLookUp(), 19.6875f);
    Run(31);
    EXPECT_FLOAT_EQ(m_camera->GetLookUp(), 10.0f);
    Run(32);
    EXPECT_FLOAT_EQ(m_camera->GetLookUp(), 0);
    Run(1);
    EXPECT_FLOAT_EQ(m_camera->GetLookUp(), 0);
    EXPECT_FLOAT_EQ(m_camera->GetLookAt().y, 1.0f);
}

TEST_F(PetCameraTest, TheEyeGlidesTowardsTheFollowPointAndLooksAtTheTarget)
{
    m_target->PlaceAt(2, 0, -3);
    Run(1);
    // The follow point is (2, 11.96875, 8.5); the eye goes 5/32 of the way.
    ExpectVertex(Eye(), {0.3125f, 10.307617f, 18.203125f});
    ExpectVertex(m_camera->GetLookAt(), {2, 1, -3});
    // Its own rotations stay.
    EXPECT_FLOAT_EQ(m_camera->GetOrientation()->GetYRot(), 180);
    // Settled after a while: 8 above and 11.5 behind.
    Run(10 * 32);
    ExpectVertex(Eye(), {2, 8, 8.5f});
}

TEST_F(PetCameraTest, BlendsIntoFirstPersonInOneSecondAndBack)
{
    Orientation at;
    at.SetVertex(VertexBase(3, 0, 4));
    at.SetYRot(30);
    m_target->orientation = at;
    m_camera->SetFirstPerson(true);
    EXPECT_EQ(m_camera->GetBlendMode(), 0);
    Run(8);
    // A quarter of the way from the follow point to the target, facing
    // the target's way.
    ExpectVertex(Eye(), {3, 9, 12.625f});
    EXPECT_FLOAT_EQ(m_camera->GetOrientation()->GetYRot(), 30);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    Run(24);
    ExpectVertex(Eye(), {3, 0, 4});
    EXPECT_FALSE(m_camera->IsFirstPerson());
    Run(1);
    EXPECT_TRUE(m_camera->IsFirstPerson());
    EXPECT_EQ(m_camera->GetBlendMode(), 2);
    // The first-person eye: on the target, raised by 2, turned round.
    const Orientation* head = m_camera->GetFirstPersonCamera().GetOrientation();
    ExpectVertex(head->GetVertex(), {3, 2, 4});
    EXPECT_FLOAT_EQ(head->GetYRot(), 180);

    // Switching on again once there changes nothing.
    m_camera->SetFirstPerson(true);
    EXPECT_EQ(m_camera->GetBlendMode(), 2);
    EXPECT_TRUE(m_camera->IsFirstPerson());

    m_camera->SetFirstPerson(false);
    EXPECT_EQ(m_camera->GetBlendMode(), 1);
    Run(8);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    ExpectVertex(Eye(), {3, 3, 6.875f});
    Run(25);
    EXPECT_EQ(m_camera->GetBlendMode(), 2);
    EXPECT_FALSE(m_camera->IsFirstPerson());
}

TEST_F(PetCameraTest, ASecondSwitchMidBlendStartsTheBlendAgain)
{
    m_camera->SetFirstPerson(true);
    Run(16);
    m_camera->SetFirstPerson(true);
    // Without the restart the blend would have ended after 17 more frames.
    Run(20);
    EXPECT_FALSE(m_camera->IsFirstPerson());
    EXPECT_EQ(m_camera->GetBlendMode(), 0);
    Run(13);
    EXPECT_TRUE(m_camera->IsFirstPerson());
}

TEST_F(PetCameraTest, AMessageCodeNamingAnObjectMakesItTheTarget)
{
    TestVisibleObject* other = m_world.Add(new TestVisibleObject(12));
    other->PlaceAt(5, 0, 5);
    Message message("follow", 0, 0, 40000, 12);
    m_camera->ReceiveMessage(&message);
    EXPECT_EQ(m_camera->GetTarget().GetPtr(), other);

    // A code naming nothing keeps the target, which the next update uses.
    Message nothing("follow", 0, 0, 40000, 999);
    m_camera->ReceiveMessage(&nothing);
    EXPECT_EQ(m_camera->GetTarget().GetPtr(), other);
    Run(1);
    ExpectVertex(m_camera->GetLookAt(), {5, 1, 5});
}

TEST_F(PetCameraTest, PitchAndYawKeysMoveTheFollowPointPressedOrReleased)
{
    Frame();
    const struct { void (PetCamera::*key)(bool); bool down; float height, distance; } kKeys[] = {
        {&PetCamera::OnPitchMinus, false, 15.125f, 11.5f},
        {&PetCamera::OnPitchMinus, true, 18.25f, 11.5f},
        {&PetCamera::OnPitchPlus, false, 17.625f, 11.5f},
        {&PetCamera::OnYawMinus, true, 17.625f, 11.34375f},
        {&PetCamera::OnYawPlus, false, 17.625f, 11.5f},
    };
    for (const auto& k : kKeys) {
        (m_camera.GetPtr()->*k.key)(k.down);
        EXPECT_FLOAT_EQ(m_camera->GetHeight(), k.height);
        EXPECT_FLOAT_EQ(m_camera->GetDistance(), k.distance);
    }
}

TEST_F(PetCameraTest, InFirstPersonTheKeysMouseAndDrawingGoToTheFirstPersonCamera)
{
    const SharedPtr<TovuGLRecorder> gl = TovuGLRecorder::Install();
    m_camera->Update();
    gl->ClearCalls();
    m_camera->Draw();
    EXPECT_EQ(gl->Calls().size(), 1u);
    EXPECT_EQ(gl->Calls()[0].rfind("LookAt(0,10,20,0,1,0,", 0), 0u) << gl->Calls()[0];

    m_camera->SetFirstPerson(true);
    Run(33);
    ASSERT_TRUE(m_camera->IsFirstPerson());
    FirstPersonCamera& head = m_camera->GetFirstPersonCamera();
    m_camera->OnPitchMinus(true);
    m_camera->OnYawPlus(true);
    EXPECT_NE(head.GetPitchSpeed(), 0);
    EXPECT_NE(head.GetYawSpeed(), 0);
    EXPECT_FLOAT_EQ(m_camera->GetHeight(), 12.0f);
    EXPECT_FLOAT_EQ(m_camera->GetDistance(), 11.5f);
    m_camera->OnMouseButton(true, false, false);
    EXPECT_TRUE(head.IsButtonHeld());
    EXPECT_FALSE(m_camera->IsButtonHeld());
    m_camera->OnMouseButton(false, false, false);

    // Drawn from the first-person eye, on the target raised by 2.
    gl->ClearCalls();
    m_camera->Draw();
    ASSERT_EQ(gl->Calls().size(), 1u);
    EXPECT_EQ(gl->Calls()[0].rfind("LookAt(0,2,0,", 0), 0u) << gl->Calls()[0];
}

}
}
