/*
 * Checks where a camera that can follow an object looks, and how a mouse drag moves its eye. Each
 * test places the eye, sometimes gives a target, drives the camera through Update, SetView, Draw
 * or mouse events, and reads back the look-at point, the orientation or the recorded GL calls. The
 * target is a shared object that a test may move after handing it over, so Update has to run
 * before the look-at is compared.
 */
#include "world/cameras/SimpleTargetCamera.h"

#include "foundation/core/SharedPtr.h"
#include "tests/support/RecordingState.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

class SimpleTargetCameraTest : public testing::Test {
protected:
    // Replaces the whole orientation, so a camera turned earlier faces yRot afterwards, which is 0
    // when none is given.
    static void PlaceEye(Camera& camera, float x, float y, float z, float yRot = 0)
    {
        Orientation eye;
        eye.SetVertex(VertexBase(x, y, z));
        eye.SetYRot(yRot);
        camera.SetOrientation(eye);
    }
    static void ExpectVertex(const VertexBase& actual, const VertexBase& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    }
    static SharedPtr<TestVisibleObject> TargetAt(float x, float y, float z)
    {
        SharedPtr<TestVisibleObject> target(new TestVisibleObject);
        target->PlaceAt(x, y, z);
        return target;
    }
    // A drag of (dx, dy) window pixels, dy counted up the screen, with or
    // without Control at the press.
    static void Drag(Camera& camera, bool ctrl, int dx, int dy)
    {
        // Releasing first and moving with the button up makes the press start from (200, 200)
        // whatever the mouse did before. Window y grows downwards, hence the minus for dy.
        camera.OnMouseButton(false, false, false);
        camera.OnMousePos(200, 200);
        camera.OnMouseButton(true, ctrl, false);
        camera.OnMousePos(200 + dx, 200 - dy);
        camera.OnMouseButton(false, false, false);
    }

    FreshEngine m_engine;
};

TEST_F(SimpleTargetCameraTest, WithoutATargetLooksOneAheadAlongMinusZ)
{
    SimpleTargetCamera camera;
    EXPECT_TRUE(camera.IsFollowing());
    PlaceEye(camera, 2, 3, 4);
    camera.Update();
    ExpectVertex(camera.GetLookAt(), {2, 3, 3});
}

TEST_F(SimpleTargetCameraTest, FollowingLooksAtTheTargetWhereverItGoes)
{
    SharedPtr<TestVisibleObject> target = TargetAt(5, 1, 7);
    SimpleTargetCamera camera;
    PlaceEye(camera, 0, 4, 0);
    camera.SetTarget(target);
    EXPECT_EQ(camera.GetTarget().GetPtr(), target.GetPtr());
    camera.Update();
    ExpectVertex(camera.GetLookAt(), {5, 1, 7});
    target->orientation.SetVertex(VertexBase(-3, 0, 2));
    camera.Update();
    ExpectVertex(camera.GetLookAt(), {-3, 0, 2});
}

TEST_F(SimpleTargetCameraTest, FollowingOffKeepsTheLookAtUntilANewTarget)
{
    SharedPtr<TestVisibleObject> target = TargetAt(5, 1, 7);
    SimpleTargetCamera camera;
    camera.SetTarget(target);
    camera.Update();
    camera.SetFollowing(false);
    target->orientation.SetVertex(VertexBase(9, 9, 9));
    // The eye moves as well: one ahead of it would now be (1, 1, 0) and the target is at (9, 9,
    // 9), so (5, 1, 7) can only be the point kept from the earlier Update.
    PlaceEye(camera, 1, 1, 1);
    camera.Update();
    ExpectVertex(camera.GetLookAt(), {5, 1, 7});

    // Setting the same target again is enough to turn following back on.
    camera.SetTarget(target);
    EXPECT_TRUE(camera.IsFollowing());
    camera.Update();
    ExpectVertex(camera.GetLookAt(), {9, 9, 9});
}

TEST_F(SimpleTargetCameraTest, ViewForTheSkyIsOnlyTheTurnAboutTheVertical)
{
    SimpleTargetCamera camera;
    PlaceEye(camera, 5, 6, 7, 30);
    camera.SetView();
    ASSERT_EQ(m_engine.GlCalls().size(), 1u);
    EXPECT_EQ(m_engine.GlCalls()[0], "RotateY(-30)");

    m_engine.GlCalls().clear();
    camera.SetTarget(TargetAt(1, 2, 3));
    camera.Update();
    camera.Draw();
    ASSERT_EQ(m_engine.GlCalls().size(), 1u);
    EXPECT_EQ(m_engine.GlCalls()[0], "LookAt(5,6,7,1,2,3,0,1,0)");
}

struct SwingCase {
    bool hasTarget;
    VertexBase targetAt;
    VertexBase eye;
    int dx;
    int dy;
    VertexBase swungEye;
    float swungYRot;
};

TEST_F(SimpleTargetCameraTest, ControlDragSwingsTheEyeAboutTheTargetAndRaisesIt)
{
    // One pixel across turns the eye by one degree about the centre, and one pixel up raises it by
    // a quarter. In the first row the eye is 10 away, so 10 pixels put it at x = 10 sin 10 = 1.736
    // and z = 10 cos 10 = 9.848. In the third a quarter turn takes x, z from (5, 0) to (0, -5),
    // and 8 pixels lift it from 1 to 3.
    const SwingCase cases[] = {
        {true, {0, 0, 0}, {0, 2, 10}, 10, 0, {1.7364818f, 2, 9.8480775f}, 10},
        {true, {5, 0, 5}, {5, 2, 15}, 10, 0, {6.7364818f, 2, 14.8480775f}, 10},
        {true, {0, 0, 0}, {5, 1, 0}, 90, 8, {0, 3, -5}, 90},
        // Without a target the origin is the centre.
        {false, {}, {0, 2, 10}, -10, -4, {-1.7364818f, 1, 9.8480775f}, -10},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << "," << c.dy);
        SimpleTargetCamera camera;
        if (c.hasTarget)
            camera.SetTarget(TargetAt(c.targetAt.x, c.targetAt.y, c.targetAt.z));
        PlaceEye(camera, c.eye.x, c.eye.y, c.eye.z);
        Drag(camera, true, c.dx, c.dy);
        ExpectVertex(camera.GetPosition(), c.swungEye);
        EXPECT_FLOAT_EQ(camera.GetOrientation()->GetYRot(), c.swungYRot);
    }
}

TEST_F(SimpleTargetCameraTest, DragWithoutControlLeavesTheEye)
{
    SimpleTargetCamera camera;
    camera.SetTarget(TargetAt(0, 0, 0));
    PlaceEye(camera, 0, 2, 10);
    Drag(camera, false, 10, 8);
    // The string covers the whole orientation, so a changed turn would show up as well as a
    // changed position.
    EXPECT_EQ(camera.GetOrientation()->ToString(), "0.000000|2.000000|10.000000|0.000000|0.000000|0.000000");
}

}
}
