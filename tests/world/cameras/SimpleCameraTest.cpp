/*
 * Checks a camera with numbered view types that is zoomed by a shift drag and panned by a control
 * drag. Setting the type works out a look-at point from the eye's position; a press takes its
 * starting point from the mouse position the engine recorded, and later moves shift the eye, or
 * the eye and look-at together, by a tenth of the pixels. Drawing passes the stored eye and
 * look-at to the renderer. Tests therefore place the eye before choosing the type, and tell the
 * engine the mouse position before the press.
 */
#include "world/cameras/SimpleCamera.h"

#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

// A fresh engine (with a recording renderer) whose recorded mouse position
// the tests set; the process-wide position is put back afterwards.
class SimpleCameraTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine is built before the
    // mouse position is saved. The destructor body puts the position back before the engine is
    // destroyed.
    SimpleCameraTest() : m_oldMouseX(MouseX), m_oldMouseY(MouseY) {}
    ~SimpleCameraTest() override
    {
        MouseX = m_oldMouseX;
        MouseY = m_oldMouseY;
    }
    static void PlaceEye(Camera& camera, float x, float y, float z)
    {
        Orientation eye;
        eye.SetVertex(VertexBase(x, y, z));
        camera.SetOrientation(eye);
    }
    static void ExpectVertex(const VertexBase& actual, const VertexBase& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5);
        EXPECT_NEAR(actual.y, expected.y, 1e-5);
        EXPECT_NEAR(actual.z, expected.z, 1e-5);
    }

    FreshEngine m_engine;
    int m_oldMouseX;
    int m_oldMouseY;
};

TEST_F(SimpleCameraTest, StartsLookingDown)
{
    SimpleCamera camera;
    EXPECT_EQ(camera.GetViewType(), 1);
    EXPECT_FALSE(camera.IsPanning());
    EXPECT_FALSE(camera.IsZooming());
}

struct ViewTypeCase {
    int type;
    VertexBase lookAt;
};

TEST_F(SimpleCameraTest, ViewTypeAimsTheLookAtOneUnitFromTheEye)
{
    // Type 1 looks down with a slight lean of -0.01 in z, because a look-at transform breaks down
    // when the line of sight is parallel to the up vector (0, 1, 0). Types outside 1 to 5 put the
    // look-at on the eye itself.
    const ViewTypeCase cases[] = {
        {1, {0, 9, -0.01f}}, {2, {0, 10, 1}}, {3, {0, 10, -1}}, {4, {1, 10, 0}},
        {5, {-1, 10, 0}},    {0, {0, 10, 0}}, {6, {0, 10, 0}},  {-1, {0, 10, 0}},
    };
    for (const ViewTypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        SimpleCamera camera;
        // A look-at unlike any expected one shows that even the types outside 1 to 5 overwrite it.
        camera.SetLookAt(VertexBase(7, 7, 7));
        PlaceEye(camera, 0, 10, 0);
        camera.SetViewType(c.type);
        EXPECT_EQ(camera.GetViewType(), c.type);
        ExpectVertex(camera.GetLookAt(), c.lookAt);
    }
}

TEST_F(SimpleCameraTest, DrawLooksFromTheEyeAtTheLookAtWithYUp)
{
    SimpleCamera camera;
    PlaceEye(camera, 0, 10, 0);
    camera.SetViewType(1);
    camera.SetView();
    // Setting the view sends nothing to the renderer for this camera; only drawing does.
    EXPECT_TRUE(m_engine.GlCalls().empty());
    camera.Draw();
    ASSERT_EQ(m_engine.GlCalls().size(), 1u);
    EXPECT_EQ(m_engine.GlCalls()[0], "LookAt(0,10,0,0,9,-0.01,0,1,0)");

    m_engine.GlCalls().clear();
    // Drawing uses the stored point and does not work it out again from the view type, so this one
    // replaces the aim of type 1.
    camera.SetLookAt(VertexBase(3, 4, 5));
    camera.Draw();
    ASSERT_EQ(m_engine.GlCalls().size(), 1u);
    EXPECT_EQ(m_engine.GlCalls()[0], "LookAt(0,10,0,3,4,5,0,1,0)");
}

struct MoveCase {
    int type;
    VertexBase eye;
    VertexBase lookAt;
};

// The eye starts at (0, 10, 0); the mouse goes from (50, 50), where the
// engine last saw it at the press, to (60, 70).
TEST_F(SimpleCameraTest, ShiftDragZoomsAlongTheViewAxisByATenthOfTheVerticalMove)
{
    // The vertical move of 20 gives 2 units; the horizontal 10 is ignored. Opposite views share a
    // direction: types 2 and 3 both add 2 to z. The look-at stays put, so the eye can pass it, as
    // in type 2, where it goes to z = 2 beyond the look-at at 1.
    const MoveCase cases[] = {
        {0, {0, 8, 0}, {0, 10, 0}},   {1, {0, 8, 0}, {0, 9, -0.01f}}, {2, {0, 10, 2}, {0, 10, 1}},
        {3, {0, 10, 2}, {0, 10, -1}}, {4, {2, 10, 0}, {1, 10, 0}},    {5, {2, 10, 0}, {-1, 10, 0}},
        {6, {0, 10, 0}, {0, 10, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.type);
        SimpleCamera camera;
        PlaceEye(camera, 0, 10, 0);
        camera.SetViewType(c.type);
        m_engine->OnMousePos(50, 50);
        camera.OnMouseButton(true, false, true);
        EXPECT_TRUE(camera.IsZooming());
        camera.OnMousePos(60, 70);
        ExpectVertex(camera.GetPosition(), c.eye);
        ExpectVertex(camera.GetLookAt(), c.lookAt);
    }
}

TEST_F(SimpleCameraTest, ControlDragPansEyeAndLookAtTogether)
{
    // The move of (10, 20) gives 1 along x and 2 along a second axis: z for types 0, 1, 4 and 5, y
    // for types 2 and 3. Eye and look-at shift by the same amount, which keeps the viewing
    // direction. Type 7 does not pan.
    const MoveCase cases[] = {
        {0, {1, 10, 2}, {1, 10, 2}},  {1, {1, 10, 2}, {1, 9, 1.99f}}, {4, {1, 10, 2}, {2, 10, 2}},
        {5, {1, 10, 2}, {0, 10, 2}},  {2, {1, 12, 0}, {1, 12, 1}},    {3, {1, 12, 0}, {1, 12, -1}},
        {7, {0, 10, 0}, {0, 10, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.type);
        SimpleCamera camera;
        PlaceEye(camera, 0, 10, 0);
        camera.SetViewType(c.type);
        m_engine->OnMousePos(50, 50);
        camera.OnMouseButton(true, true, false);
        EXPECT_TRUE(camera.IsPanning());
        camera.OnMousePos(60, 70);
        ExpectVertex(camera.GetPosition(), c.eye);
        ExpectVertex(camera.GetLookAt(), c.lookAt);
    }
}

TEST_F(SimpleCameraTest, EachMoveCountsFromTheLastOne)
{
    SimpleCamera camera;
    PlaceEye(camera, 0, 10, 0);
    camera.SetViewType(1);
    m_engine->OnMousePos(100, 100);
    camera.OnMouseButton(true, true, false);
    camera.OnMousePos(110, 100);
    // Only the 10 pixels upwards since the last move count, giving -1 in z. Measured from the
    // press, the sideways 10 would be added again and x would end at 2.
    camera.OnMousePos(110, 90);
    ExpectVertex(camera.GetPosition(), {1, 10, -1});
    ExpectVertex(camera.GetLookAt(), {1, 9, -1.01f});
}

TEST_F(SimpleCameraTest, ShiftWinsOverControl)
{
    SimpleCamera camera;
    PlaceEye(camera, 0, 10, 0);
    camera.SetViewType(1);
    m_engine->OnMousePos(0, 0);
    camera.OnMouseButton(true, true, true);
    EXPECT_TRUE(camera.IsZooming());
    EXPECT_FALSE(camera.IsPanning());
    // Zooming takes only the vertical 10, so the eye drops by 1. A pan would have moved it to (3,
    // 10, 1).
    camera.OnMousePos(30, 10);
    ExpectVertex(camera.GetPosition(), {0, 9, 0});
}

TEST_F(SimpleCameraTest, PlainPressAndReleaseStopZoomAndPan)
{
    SimpleCamera camera;
    PlaceEye(camera, 0, 10, 0);
    camera.SetViewType(1);
    m_engine->OnMousePos(0, 0);

    camera.OnMouseButton(true, true, false);
    // Control is still down here, so it is the release of the button that ends the pan.
    camera.OnMouseButton(false, true, false);
    EXPECT_FALSE(camera.IsPanning());
    camera.OnMousePos(40, 40);

    camera.OnMouseButton(true, false, true);
    // A second press without shift ends the zoom, with no release in between.
    camera.OnMouseButton(true, false, false);
    EXPECT_FALSE(camera.IsZooming());
    camera.OnMousePos(80, 80);

    // Had either move counted, the eye would be at least 4 units away from its start.
    ExpectVertex(camera.GetPosition(), {0, 10, 0});
    ExpectVertex(camera.GetLookAt(), {0, 9, -0.01f});
}

}
}
