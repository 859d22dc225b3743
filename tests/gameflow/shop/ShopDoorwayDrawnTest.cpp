// The shop front of the first zoo in the running zoo ("pet-main"), drawn
// for real on a hidden window and played as a player plays: clicks on the
// ground walk the keeper, the action key turns the tutorial's pages. He
// walks along the path past the shop and into its wall without opening
// it, then into its doorway, which fades the zoo out to the shop; back in
// the zoo he opens it again only after stepping out of the doorway. A
// state of the test's stands in the shop's place, so that only the
// doorway's part is played. The pictures go into the build folder.
#include "gameflow/shop/ShopDoorway.h"

#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "world/objects/VisibleGameObject.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/gameflow/states/ZooKeeperDrawnTest.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;
// The keeper falls from its start place (5, 2, 10) onto the ground; within
// ten seconds it is at rest, the camera settled behind it.
constexpr int kLandingFrames = 320;
// The level's shop front and its door; the front's doorway at x -5.5
// faces the east-west path from z 1.5, the door's sphere in its porch.
constexpr int kShopFrontId = 271;
constexpr int kShopDoorId = 272;
constexpr float kDoorX = -5.5f;

// As the other drawn tests of the running zoo: a fresh engine drawing
// through OpenGL into a 600 by 400 window, the build's data archive, and
// "pet-main" loaded and current, playing "level0.tovu2"; the keeper has
// landed at its start place and the welcome's notes are closed. "pet-shop"
// is a state that logs what it is told.
class ShopDoorwayDrawn : public ZooKeeperDrawnTest {
protected:
    ShopDoorwayDrawn() : ZooKeeperDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(BasicShadow::Init());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_engine->RegisterEngineState(kShopStateName, m_shop = new RecordingState(&m_log, "shop"));
        m_isFrameOutputHidden = true;
        ASSERT_NO_FATAL_FAILURE(FindKeeper());
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(kWidth / 2, kHeight / 2);
        RunUntilLanded();
        ASSERT_FALSE(m_keeper->IsFalling());
        CloseNotes();
    }
    void TearDown() override
    {
        EndPetMain();
    }

    // Frames until the keeper stands on the ground and the camera has
    // stopped moving: its eye glides towards its place behind him and the
    // point it looks at sinks from the sky to his head. At most
    // kLandingFrames.
    void RunUntilLanded()
    {
        std::vector<float> view = CameraView();
        for (int frame = 0; frame < kLandingFrames; ++frame) {
            RunFrames(1);
            const std::vector<float> before = view;
            view = CameraView();
            if (!m_keeper->IsFalling() && view == before)
                return;
        }
    }
    // The camera's eye and the point it looks at.
    std::vector<float> CameraView() const
    {
        const SharedPtr<Camera> camera = m_state->GetCamera(0);
        const VertexBase eye = camera->GetOrientation()->GetVertex();
        const VertexBase& at = camera->GetLookAt();
        return {eye.x, eye.y, eye.z, at.x, at.y, at.z};
    }

    bool IsShopCurrent() const { return m_engine->GetCurrentState().GetPtr() == m_shop; }

    // Frames until the shop is the current state, at most four seconds;
    // whether it became so.
    bool RunUntilTheShop()
    {
        for (int frame = 0; frame < 128 && !IsShopCurrent(); ++frame)
            RunFrames(1);
        return IsShopCurrent();
    }

    // Walks to each point in turn, the camera settling behind him after
    // each, so that the next point shows in the window.
    void WalkVia(const std::vector<VertexBase>& points)
    {
        for (const VertexBase& point : points) {
            ASSERT_NO_FATAL_FAILURE(WalkTo(point));
            RunFrames(32);
        }
    }

    // The pixels the object adds to the frame as it stands, which is saved
    // under the name.
    int PixelsAdded(VisibleGameObject* object, const std::string& pictureName)
    {
        const std::vector<unsigned char> with = DrawFrame(pictureName);
        const int state = object->GetState();
        object->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        object->SetState(state);
        return int(ChangedPixels(with, without, kWidth).size());
    }

    RecordingState* m_shop = nullptr;  // owned by the engine
    std::vector<std::string> m_log;
};

TEST_F(ShopDoorwayDrawn, TheKeeperOpensTheShopByWalkingIntoItsDoorwayOncePerVisit)
{
    ShopDoorway* door = dynamic_cast<ShopDoorway*>(m_engine->GetGameObject(kShopDoorId).GetPtr());
    ASSERT_NE(door, nullptr);
    VisibleGameObject* front =
        dynamic_cast<VisibleGameObject*>(m_engine->GetGameObject(kShopFrontId).GetPtr());
    ASSERT_NE(front, nullptr);

    // North from the start to the path, then west along it to stand in
    // front of the shop, past it and back: the shop stays shut. Seen from
    // the path, the shop front takes some 120 by 120 pixels of the window.
    ASSERT_NO_FATAL_FAILURE(
        WalkVia({VertexBase(5, 0, 5), VertexBase(1, 0, 5), VertexBase(-3, 0, 5), VertexBase(kDoorX, 0, 5)}));
    EXPECT_GT(PixelsAdded(front, "zoo-shop-front.png"), 8000);
    ASSERT_NO_FATAL_FAILURE(WalkVia({VertexBase(-10, 0, 5), VertexBase(kDoorX, 0, 5)}));
    EXPECT_FALSE(IsShopCurrent());
    EXPECT_EQ(door->GetEntrant(), nullptr);

    // Into the front wall beside the doorway: the wall stops him short of
    // it (its face at z 1.5, his radius 0.4) and the shop stays shut.
    ASSERT_NO_FATAL_FAILURE(WalkVia({VertexBase(kDoorX - 1.5f, 0, 0.5f)}));
    EXPECT_GT(m_keeper->GetPosition().z, 1.8f);
    RunFrames(32);
    EXPECT_FALSE(IsShopCurrent());

    // Into the doorway: the zoo fades out and the shop opens.
    ASSERT_NO_FATAL_FAILURE(WalkVia({VertexBase(kDoorX, 0, 5)}));
    ClickGround(VertexBase(kDoorX, 0, 1.1f));
    ASSERT_TRUE(RunUntilTheShop());
    EXPECT_EQ(door->GetEntrant(), m_keeper);

    // Back in the zoo, standing where he was: the doorway does not open
    // the shop again while he stays in it.
    m_engine->ChangeState(kZooPlayStateName, 1);
    m_log.clear();
    RunFrames(96);
    EXPECT_FALSE(IsShopCurrent());
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "shop:SetActive(1)"), 0);

    // Out to the path and in again: it opens the shop once more.
    ASSERT_NO_FATAL_FAILURE(WalkVia({VertexBase(kDoorX, 0, 5)}));
    EXPECT_EQ(door->GetEntrant(), nullptr);
    ClickGround(VertexBase(kDoorX, 0, 1.1f));
    EXPECT_TRUE(RunUntilTheShop());
}

}
}
