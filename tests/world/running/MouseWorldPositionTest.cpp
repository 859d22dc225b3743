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

}
}
