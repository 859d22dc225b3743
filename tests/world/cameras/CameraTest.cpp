/*
 * Checks what a camera base class does with mouse events, its own placement and an attached
 * object. A minimal subclass stands in for a real camera and logs the drags that the base reports,
 * and a helper fixes the starting mouse position. Button and position events go in through the
 * public handlers, and the base turns them into drags measured from the previous position. Nothing
 * here draws, so the tests run without an engine.
 */
#include "world/cameras/Camera.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Tovu {
namespace {

// The smallest concrete camera: it keeps the drags it is told of.
class DragLogCamera : public Camera {
public:
    void Draw() override {}
    void SetView() override {}
    void OnMouseDrag(int dx, int dy) override { drags.emplace_back(dx, dy); }

    std::vector<std::pair<int, int>> drags;
};

using Drags = std::vector<std::pair<int, int>>;

// Puts the camera's last mouse position at (x, y) with the button up, so a
// test starts from a known place whether or not the process has seen a
// mouse event before.
void RestMouseAt(Camera& camera, int x, int y)
{
    // The button has to go up first: with it still held, the move to (x, y) could itself be taken
    // for a drag and land in the log.
    camera.OnMouseButton(false, false, false);
    camera.OnMousePos(x, y);
}

// One move from (100, 100) with the button held, and the drags it should log.
struct DragCase {
    int toX;
    int toY;
    bool isDrag;
    Drags drags;
};

TEST(CameraTest, MoveWithTheButtonHeldIsADragOnlyBeyondOnePixel)
{
    // One axis beyond the limit is enough, and the other axis then goes along unfiltered: (99,
    // 103) gives dx -1 with dy 100 - 103 = -3. One pixel on both axes at once, as in (101, 101),
    // is still no drag.
    const DragCase cases[] = {
        {101, 100, false, {}},
        {101, 101, false, {}},
        {99, 99, false, {}},
        {102, 100, true, {{2, 0}}},
        // Up the screen is a positive dy.
        {100, 98, true, {{0, 2}}},
        {99, 103, true, {{-1, -3}}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.toX << "," << c.toY);
        DragLogCamera camera;
        RestMouseAt(camera, 100, 100);
        camera.OnMouseButton(true, false, false);
        camera.OnMousePos(c.toX, c.toY);
        EXPECT_EQ(camera.IsDragging(), c.isDrag);
        EXPECT_EQ(camera.drags, c.drags);
    }
}

TEST(CameraTest, SlowMovesOfOnePixelEachNeverDrag)
{
    DragLogCamera camera;
    RestMouseAt(camera, 100, 100);
    camera.OnMouseButton(true, false, false);
    // The last position advances even when a move is too small to be a drag, so ten single pixels
    // do not add up. Measured from the press, x = 102 would already count.
    for (int x = 101; x <= 110; ++x)
        camera.OnMousePos(x, 100);
    EXPECT_TRUE(camera.drags.empty());
    EXPECT_FALSE(camera.IsDragging());
}

TEST(CameraTest, DragIsMeasuredFromTheLastPositionAndEndsWithTheButton)
{
    DragLogCamera camera;
    RestMouseAt(camera, 100, 100);
    // With the button up, a move still updates the last position. That is why the first drag below
    // is 155 - 150 = 5 and not 55.
    camera.OnMousePos(150, 150);
    EXPECT_TRUE(camera.drags.empty());

    camera.OnMouseButton(true, false, false);
    camera.OnMousePos(155, 150);
    camera.OnMousePos(155, 160);
    EXPECT_TRUE(camera.IsDragging());
    camera.OnMouseButton(false, false, false);
    // The flag is read only after this move, so the test does not fix whether the release or the
    // move clears it.
    camera.OnMousePos(170, 170);
    EXPECT_FALSE(camera.IsDragging());
    EXPECT_EQ(camera.drags, (Drags{{5, 0}, {0, -10}}));
}

TEST(CameraTest, PressRemembersControlAndReleaseKeepsIt)
{
    DragLogCamera camera;
    camera.OnMouseButton(true, true, false);
    EXPECT_TRUE(camera.IsButtonHeld());
    EXPECT_TRUE(camera.IsModifierHeld());
    // The release passes control as up, yet the modifier stays set: only a press writes it.
    camera.OnMouseButton(false, false, false);
    EXPECT_FALSE(camera.IsButtonHeld());
    EXPECT_TRUE(camera.IsModifierHeld());
    // Shift is not the modifier.
    camera.OnMouseButton(true, false, true);
    EXPECT_FALSE(camera.IsModifierHeld());
}

TEST(CameraTest, ResetControlsLetsGoOfButtonAndModifier)
{
    DragLogCamera camera;
    RestMouseAt(camera, 10, 10);
    camera.OnMouseButton(true, true, false);
    camera.ResetControls();
    EXPECT_FALSE(camera.IsButtonHeld());
    EXPECT_FALSE(camera.IsModifierHeld());
    // Were the button still held, this move would log a drag of (20, -20).
    camera.OnMousePos(30, 30);
    EXPECT_TRUE(camera.drags.empty());
}

TEST(CameraTest, SphereOfRadiusFiveHundredthsFollowsTheEye)
{
    DragLogCamera camera;
    Orientation eye;
    eye.SetVertex(VertexBase(1, 2, 3));
    camera.SetOrientation(eye);
    const BoundingSphere* sphere = camera.GetBoundingSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.05f);
    EXPECT_FLOAT_EQ(sphere->GetCentre().x, 1);
    EXPECT_FLOAT_EQ(sphere->GetCentre().y, 2);
    EXPECT_FLOAT_EQ(sphere->GetCentre().z, 3);

    eye.SetVertex(VertexBase(-4, 5, 6));
    camera.SetOrientation(eye);
    // The sphere is fetched again after the move, so the test does not rely on the earlier pointer
    // showing the new place.
    sphere = camera.GetBoundingSphere();
    EXPECT_FLOAT_EQ(sphere->GetCentre().x, -4);
    EXPECT_FLOAT_EQ(sphere->GetCentre().z, 6);
}

TEST(CameraTest, OrientationIsTheEyeCopiedAsItStands)
{
    DragLogCamera camera;
    Orientation eye;
    eye.SetVertex(VertexBase(7, 8, 9));
    eye.SetXRot(10);
    eye.SetYRot(400);
    camera.SetOrientation(eye);
    ASSERT_NE(camera.GetOrientation(), nullptr);
    // The expected text comes from the eye itself, so whatever it makes of a 400 degree turn, the
    // camera must hold the same.
    EXPECT_EQ(camera.GetOrientation()->ToString(), eye.ToString());
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 8);
    EXPECT_STREQ(camera.GetTypeName(), "cam");
    EXPECT_TRUE(camera.Save(nullptr));
}

struct RotateCase {
    VertexBase eye;
    float yRot;
    float degrees;
    VertexBase centre;
    VertexBase turnedEye;
    float turnedYRot;
};

TEST(CameraTest, RotateAboutSwingsTheEyeRoundTheCentreAndTurnsIt)
{
    // The eye turns in the ground plane: an offset of (0, 10) turned by 10 degrees becomes 10 sin
    // 10 = 1.736 in x and 10 cos 10 = 9.848 in z. The second case has the same offset from a
    // centre at height 7, and the eye stays at height 2, so the centre's height plays no part.
    const RotateCase cases[] = {
        {{0, 2, 10}, 0, 10, {0, 0, 0}, {1.7364818f, 2, 9.8480775f}, 10},
        {{5, 2, 15}, 20, 10, {5, 7, 5}, {6.7364818f, 2, 14.8480775f}, 30},
        {{5, 1, 0}, 0, 90, {0, 0, 0}, {0, 1, -5}, 90},
        // The eye on the axis stays where it is but still turns.
        {{3, 1, 3}, 5, -45, {3, 0, 3}, {3, 1, 3}, -40},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "degrees " << c.degrees << " eye x " << c.eye.x);
        DragLogCamera camera;
        Orientation eye;
        eye.SetVertex(c.eye);
        eye.SetYRot(c.yRot);
        camera.SetOrientation(eye);
        camera.RotateAbout(c.degrees, c.centre);
        const Orientation* turned = camera.GetOrientation();
        EXPECT_NEAR(turned->GetX(), c.turnedEye.x, 1e-4);
        EXPECT_NEAR(turned->GetY(), c.turnedEye.y, 1e-4);
        EXPECT_NEAR(turned->GetZ(), c.turnedEye.z, 1e-4);
        EXPECT_FLOAT_EQ(turned->GetYRot(), c.turnedYRot);
    }
}

TEST(CameraTest, AttachedObjectIsHeldCountedUntilLetGo)
{
    DragLogCamera camera;
    EXPECT_EQ(camera.GetAttachedObject(), nullptr);
    SharedPtr<DragLogCamera> other(new DragLogCamera);
    camera.SetAttachedObject(other.GetPtr());
    EXPECT_EQ(camera.GetAttachedObject(), other.GetPtr());
    // One reference is the test's own and one is the camera's; letting go must bring the count
    // back to 1.
    EXPECT_EQ(other->RefCount(), 2);
    camera.SetAttachedObject(nullptr);
    EXPECT_EQ(camera.GetAttachedObject(), nullptr);
    EXPECT_EQ(other->RefCount(), 1);
}

}
}
