// A platform turning in a running level, drawn for real on a hidden
// window: the engine runs its frames (time, drawing, update) and the
// platform carries the object standing on it round a quarter turn.
#include "world/objects/Platform.h"

#include "world/cameras/SimpleCamera.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/running/EngineRunningBase.h"
#include "world/running/PlayerScreen.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/TestWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kLevelId = 3;
constexpr int kPlatformId = 10;
constexpr int kRiderId = 20;
constexpr int kBesideId = 21;
// 1/32 s a frame: 32 frames make the second of a quarter turn.
constexpr double kFrameSeconds = 1.0 / 32;

// An untextured slab from -4 to 4 on x and z at height 0, solid, facing up.
std::vector<LeafVertex> Slab()
{
    return {{-4, 0, -4, 0, 0}, {-4, 0, 4, 0, 1}, {4, 0, -4, 1, 0},
            {4, 0, -4, 1, 0},  {-4, 0, 4, 0, 1}, {4, 0, 4, 1, 1}};
}

// A level square of side 1 about the origin, 0.5 up: what the rider shows,
// drawn red.
std::vector<LeafVertex> Tile()
{
    return {{-0.5f, 0.5f, -0.5f, 0, 0}, {-0.5f, 0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, -0.5f, 1, 0},
            {0.5f, 0.5f, -0.5f, 1, 0},  {-0.5f, 0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 0.5f, 1, 1}};
}

struct Rgb {
    int r, g, b;
};

bool IsRed(const Rgb& p)
{
    return p.r > 200 && p.g < 40 && p.b < 40;
}

// A running level of one outdoor room over empty scenery, read through the
// level server with "platform" registered for its record: platform 10
// turns the slab about y under "shm_rotate" with period 4 and multiplier
// 90, so the angle is 90 sin(2 pi t / 4): 0 at the start, 90 after one
// second. A walker (20) under the characters' controller stands on the
// slab at (2, 0, 0) and shows a red tile; another (21) stands beside the
// slab at (6, 0, 0), over nothing. The running state is current,
// with one screen over the 600 by 400 window seen from (0, 6, 6) looking
// at (0, 0, -1); the frame is cleared to blue and drawn through OpenGL.
class PlatformRunning : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsReady());
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        Controller::LoadSettings();
        Singleton<SingleGameObjectFactory>::Instance()->Add("platform",
                                                            []() -> GameObject* { return new Platform; });
        m_files.Write("slab.leaf", LeafLines("4\n", 2, Slab(), false, 1, 1));
        m_files.Write("tile.leaf", LeafLines("4\n", 2, Tile(), false, 0, 1));
        m_files.Write("tile.attr", DataFile("colour\n1\n0\n0\n1\ntile.leaf\n"));
        m_files.Write("turntable.move", DataFile("slab.leaf\n0\n0\n0\n0\n0\n0\nshm_rotate\n"
                                                 "0\n0\n0\n0\n"
                                                 "4\n0\n90\n0\n"
                                                 "0\n0\n0\n0\n"));
        m_files.Write("ride.tovu2",
                      FactoryText("2\nadd_room\n1\nyard.room\n"
                                  "game_objects\n10\nplatform\n0\n// Solid name\nturntable.move\n"
                                  "// Reset to stationary ?\n1\nend\n"));
        m_context.StartDrawing();
        Engine()->SetViewport(kWidth, kHeight);
        Engine()->SetClearColour(0, 0, 1);

        int result = 2;
        const std::string printed = Printed([&] {
            for (int i = 0; result == 2 && i < 10; ++i)
                result = Singleton<LevelServeOnFly>::Instance()->Load("ride.tovu2", false, kLevelId, false);
        });
        ASSERT_EQ(result, 1) << printed;
        Level* level = Singleton<LevelServeOnFly>::Instance()->GetLevel().GetPtr();
        ASSERT_NE(level, nullptr);
        m_platform = dynamic_cast<Platform*>(Engine()->GetGameObject(kPlatformId).GetPtr());
        ASSERT_NE(m_platform, nullptr);

        m_rider = AddWalker(level, kRiderId, 2);
        m_rider->SetLook(SolidComponent::LoadSolid("tile.attr"));
        m_beside = AddWalker(level, kBesideId, 6);

        m_running = new EngineRunningBase;
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetRect(0, 0, 1, 1);
        SimpleCamera* camera = new SimpleCamera;
        Orientation eye;
        eye.SetVertex(VertexBase(0, 6, 6));
        camera->SetOrientation(eye);
        camera->SetLookAt(VertexBase(0, 0, -1));
        screen->SetCamera(camera);
        m_running->AddPlayerScreen(screen);
        Engine()->RegisterEngineState("running", m_running.GetPtr());
        Engine()->ChangeState("running", 1);
        // The start of the game enters the room, which resets the platform
        // (with a time step of 0, at the start of its motion) and stands
        // the walker on it.
        Engine()->SetTime(0.0);
        Engine()->StartGame(false);
    }
    void TearDown() override
    {
        Singleton<LevelServeOnFly>::Destroy();
        ClearSceneCaches();
        Singleton<SingleGameObjectFactory>::Instance()->Add("platform", nullptr);
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLRecorder));
    }

    SingleEngine* Engine() const { return m_files.Engine(); }

    // A walker of the room at (x, 0, 0) under the characters' controller.
    static TestWalker* AddWalker(Level* level, int id, float x)
    {
        TestWalker* walker = new TestWalker(id);
        walker->SetRoomId(0);
        walker->SetController(SharedPtr<Controller>(new CharacterControl));
        walker->PlaceAt(x, 0, 0);
        level->AddGameObject(SharedPtr<GameObject>(walker));
        return walker;
    }

    // The program's frame at the fixed step: the engine's time, its drawing
    // (read back into m_pixels), its update.
    void RunFrame()
    {
        m_time += kFrameSeconds;
        Engine()->SetTime(m_time);
        Draw();
        Engine()->Update();
    }
    void Draw()
    {
        Engine()->Draw();
        m_pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        TovuGL::GetScreenshot(m_pixels.data(), kWidth, kHeight);
    }
    // x from the left, y from the bottom.
    Rgb PixelAt(int x, int y) const
    {
        const unsigned char* p = &m_pixels[(size_t(y) * kWidth + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }

    TestGLContext m_context{kWidth, kHeight};
    LevelFiles m_files;
    Platform* m_platform = nullptr;
    TestWalker* m_rider = nullptr;
    TestWalker* m_beside = nullptr;
    SharedPtr<EngineRunningBase> m_running;
    std::vector<unsigned char> m_pixels;
    double m_time = 0.0;
};

// Where the camera shows the middle of the tile: from (0, 6, 6) looking at
// (0, 0, -1), the tile over (2, 0, 0) lies 2 to the right, 0.271 below the
// line of sight and 8.135 along it, which the 45-degree view of aspect 1.5
// puts at x = 300 + 300 x 2 / (8.135 x 0.41421 x 1.5) = 419,
// y = 200 - 200 x 0.271 / (8.135 x 0.41421) = 184; over (0, 0, -2) it lies
// on the middle column, 1.030 above the line of sight and 9.653 along it:
// x = 300, y = 200 + 200 x 1.030 / (9.653 x 0.41421) = 252.
constexpr int kStartX = 419;
constexpr int kStartY = 184;
constexpr int kEndX = 300;
constexpr int kEndY = 252;

TEST_F(PlatformRunning, CarriesTheWalkerStandingOnItRoundAQuarterTurn)
{
    ASSERT_EQ(m_rider->GetPlatform(), m_platform);
    // Its sphere meets the platform's, but no floor of the slab lies under it.
    EXPECT_EQ(m_beside->GetPlatform(), nullptr);
    EXPECT_EQ(m_platform->GetState(), 6);

    // Each row: after frame n (t = n / 32) the angle a = 90 sin(pi t / 2)
    // and the walker at (2 cos a, 0, -2 sin a), turned by a: 4.416 degrees
    // after the first frame, 63.640 at t = 0.5, 90 at t = 1.
    const struct {
        int frame;
        float x, z, yRot;
    } kSteps[] = {
        {1, 1.99406f, -0.15400f, 4.41609f},
        {16, 0.88803f, -1.79204f, 63.63961f},
        {32, 0, -2, 90},
    };
    int frame = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.frame);
        while (frame < step.frame) {
            RunFrame();
            ++frame;
            if (frame == 1) {
                // The first frame drew the start: the red tile over (2, 0, 0).
                EXPECT_TRUE(IsRed(PixelAt(kStartX, kStartY)));
                EXPECT_FALSE(IsRed(PixelAt(kEndX, kEndY)));
            }
        }
        const Orientation* at = m_rider->GetOrientation();
        EXPECT_NEAR(at->GetX(), step.x, 1e-3);
        EXPECT_NEAR(at->GetZ(), step.z, 1e-3);
        EXPECT_NEAR(at->GetYRot(), step.yRot, 1e-3);
        // Still standing on the slab: at its height, not falling, on it.
        EXPECT_NEAR(at->GetY(), 0, 1e-4);
        EXPECT_FALSE(m_rider->IsFalling());
        EXPECT_EQ(m_rider->GetPlatform(), m_platform);
    }
    EXPECT_NEAR(m_platform->GetMovingSolid()->GetSolid()->GetOrientation().GetYRot(), 90, 1e-3);
    // The room has no ground of its own: off the slab an object falls. Its
    // first update finds no floor under it and starts the fall; in each of
    // the 31 after, the speed grows by gravity 3 x 1/32 and the object
    // sinks by speed x 1/32: 3 / 1024 x (1 + 2 + ... + 31) = 1.453125.
    EXPECT_TRUE(m_beside->IsFalling());
    EXPECT_NEAR(m_beside->GetOrientation()->GetY(), -1.453125f, 1e-5);

    // The next drawing shows the tile moved over (0, 0, -2).
    Draw();
    EXPECT_FALSE(IsRed(PixelAt(kStartX, kStartY)));
    EXPECT_TRUE(IsRed(PixelAt(kEndX, kEndY)));
}

}
}
