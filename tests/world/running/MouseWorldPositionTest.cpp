#include "world/running/MouseWorldPosition.h"

#include "engine/core/SingleEngine.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

TEST(MouseWorldPosition, IsTheRenderersPointUnderTheLastRecordedMousePosition)
{
    FreshEngine engine;
    const int oldX = MouseX;
    const int oldY = MouseY;
    SharedPtr<TovuGLRecorder> gl = TovuGLRecorder::Install();
    gl->SetMouseWorld(VertexBase(2.5f, 0.02f, -7));
    engine->OnMousePos(120, 45);
    const VertexBase point = GetMouseWorldPosition();
    EXPECT_EQ(gl->Calls(), std::vector<std::string>{"MouseToWorld(120,45)"});
    EXPECT_FLOAT_EQ(point.x, 2.5f);
    EXPECT_FLOAT_EQ(point.y, 0.02f);
    EXPECT_FLOAT_EQ(point.z, -7);
    MouseX = oldX;
    MouseY = oldY;
}

// In a 640 by 480 window the picture, and the viewport, is 640 by 427 above
// a bar of 26 lines: the renderer counts the row from 427 lines up, so the
// mouse's row 45 of the window is its row -8 (window row 435 from the
// bottom either way).
TEST(MouseWorldPosition, GoesThroughThePictureBetweenTheBars)
{
    FreshEngine engine;
    const int oldX = MouseX;
    const int oldY = MouseY;
    SharedPtr<TovuGLRecorder> gl = TovuGLRecorder::Install();
    engine->SetViewport(640, 480);
    engine->OnMousePos(120, 45);
    gl->Calls().clear();
    GetMouseWorldPosition();
    EXPECT_EQ(gl->Calls(), std::vector<std::string>{"MouseToWorld(120,-8)"});
    MouseX = oldX;
    MouseY = oldY;
}

}
}
