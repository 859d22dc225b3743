// The running zoo ("pet-main") drawn for real on a hidden window: an
// explosion set off on the ground of the first level, drawn by an object of
// the room from its own draw as the game's pets and tasks draw theirs,
// changes the pixels around it while it plays and none once it is over.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/SingleEngine.h"
#include "world/effects/ExplosionEffect.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "gameflow/progression/GameProgression.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"
#include "zoo/ambience/Floaters.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Tutorial.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The window has the aspect of the program's perspective (1.5).
constexpr int kWidth = 600;
constexpr int kHeight = 400;
// A frame of 1/32 s adds up exactly in the particles' float ages: after
// frame n of the burst a particle is n/32 s old.
constexpr double kFrameSeconds = 1.0 / 32;
// The keeper falls from 13 above the middle of the ground and bounces
// twice; ten seconds see it at rest on the ground, and the camera settled
// behind it.
constexpr int kLandingFrames = 320;
constexpr int kBurstId = 50;
constexpr int kKeeperId = 1;
constexpr int kPencilId = 231;

// Level ground east of the keeper (who stands at the origin), in front of
// the zoo camera settled behind him at (0, 8, 11.5) looking at (0, 1, 0):
// seen from the camera the point lies 4 to the right, 2.934 below the line
// of sight and 10.566 along it, so the 45-degree view of aspect 1.5 shows
// it at x = 300 + 300 x 4 / (10.566 x 0.41421 x 1.5) = 483 and
// y = 200 - 200 x 2.934 / (10.566 x 0.41421) = 66 pixels (from the bottom
// left). The region is the square of 60 pixels about it.
const VertexBase kBurstPoint(4, 0, 4);
constexpr int kRegionLeft = 453;
constexpr int kRegionBottom = 36;
constexpr int kRegionSide = 60;

// The keeper stands at the origin, seen on the middle column (x = 300) at
// some 14 pixels a unit: the strip of columns 270 to 329 holds it and its
// shadow, which move as it breathes.
constexpr int kKeeperLeft = 270;
constexpr int kKeeperWidth = 60;

// What a frame showed: the region about the burst point, and the whole
// picture but for the keeper's strip.
struct Seen {
    std::vector<unsigned char> region;
    std::vector<unsigned char> awayFromKeeper;
};

// An object of the room that draws an explosion effect from its draw, as
// the game's pets and tasks draw theirs: the effect plays once it is reset.
class BurstObject : public TestVisibleObject {
public:
    BurstObject() : TestVisibleObject(kBurstId)
    {
        PlaceAt(kBurstPoint.x, kBurstPoint.y, kBurstPoint.z, 1.0f);
        // An effect casts no shadow.
        SetShadowSize(0);
    }
    void Draw() override { effect.Draw(); }

    ExplosionEffect effect;
};

// A fresh engine drawing through OpenGL into a 600 by 400 window, a fresh
// level server, the build's data archive with its characters and fonts
// loaded, as the start-up loading leaves them, and "pet-main" playing
// "level0.tovu2".
class EsPetMainExplosion : public PetMainDrawnTest {
protected:
    EsPetMainExplosion() : PetMainDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        // The keeper falls from above the middle of the ground, away from
        // the burst, in place of its start place.
        const SharedPtr<GameObject> keeper = m_engine->GetGameObject(kKeeperId);
        ASSERT_TRUE(keeper);
        Orientation above;
        above.SetVertex(VertexBase(0, 13, 0));
        keeper->SetOrientation(above);
        // The floaters circle all the time: unseen, they leave the picture
        // still but for the burst.
        Floaters* floaters = Singleton<Floaters>::Instance();
        for (int i = 0; i < Floaters::kNumFloaters; ++i)
            floaters->GetFloater(i).SetAlpha(0);
        // So does the level's pencil, which turns all the time: it leaves
        // the zoo.
        ASSERT_TRUE(m_engine->GetGameObject(kPencilId));
        m_engine->EraseGameObject(kPencilId);
        // The mouse rests in the middle of the window, off the escape
        // button, which grows under the mouse once the welcome is put away.
        m_engine->OnMousePos(kWidth / 2, kHeight / 2);
        m_engine->SetTime(0.0);
    }
    void TearDown() override
    {
        EndPetMain();
        // The state's frames count the pets.
        Singleton<GameProgression>::Destroy();
    }

    // One frame of the program at the fixed step: the engine's time, its
    // drawing, its update. Answers what the drawing showed (RunFrames runs
    // frames unread).
    Seen RunFrame()
    {
        const std::vector<unsigned char> pixels = RunFrameRead();
        Seen seen;
        for (int y = kRegionBottom; y < kRegionBottom + kRegionSide; ++y) {
            const auto row = pixels.begin() + (ptrdiff_t(y) * kWidth + kRegionLeft) * 3;
            seen.region.insert(seen.region.end(), row, row + kRegionSide * 3);
        }
        for (int y = 0; y < kHeight; ++y) {
            const auto row = pixels.begin() + ptrdiff_t(y) * kWidth * 3;
            seen.awayFromKeeper.insert(seen.awayFromKeeper.end(), row, row + kKeeperLeft * 3);
            seen.awayFromKeeper.insert(seen.awayFromKeeper.end(), row + (kKeeperLeft + kKeeperWidth) * 3,
                                       row + kWidth * 3);
        }
        return seen;
    }
};

TEST_F(EsPetMainExplosion, TheBurstChangesThePixelsAroundItForAWhileAndThenNone)
{
    Level* level = m_state->GetLevel();
    // The point is on level ground.
    HeightWallSet ground;
    const BoundingSphere around(kBurstPoint.x, 0, kBurstPoint.z, 2);
    level->GetCurrentRoom()->GetCollisionPolys(&ground, &around);
    float height = -1000;
    ASSERT_TRUE(ground.GetMaxHeight(kBurstPoint.x, kBurstPoint.z, height));
    EXPECT_NEAR(height, 0, 1e-4);

    BurstObject* burst = new BurstObject;
    Printed([&] { ASSERT_TRUE(burst->effect.Load("pet-stars-explode.txt")); });
    m_engine->AddGameObject(level->GetId(), level->GetRoomId(), SharedPtr<GameObject>(burst));

    // The keeper lands; the new zoo's welcome (and the note on building
    // behind it), typing itself into the tutorial box, is put away; then
    // the picture is still.
    RunFrames(kLandingFrames);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_TRUE(tutorial->IsVisible());
    tutorial->Clear();
    FreeMovingGameObject* keeper =
        dynamic_cast<FreeMovingGameObject*>(m_engine->GetGameObject(kKeeperId).GetPtr());
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->IsFalling());
    EXPECT_NEAR(keeper->GetOrientation()->GetY(), 0, 1e-4);
    const Seen still = RunFrame();
    RunFrames(32);
    const Seen later = RunFrame();
    ASSERT_EQ(later.region, still.region);
    ASSERT_EQ(later.awayFromKeeper, still.awayFromKeeper);
    // The region shows the ground: no pixel of the clear colour (0.55,
    // 0.75, 0.95), the sky's blue.
    int skyPixels = 0;
    for (size_t i = 0; i < still.region.size(); i += 3)
        skyPixels += std::abs(still.region[i] - 140) <= 2 && std::abs(still.region[i + 1] - 191) <= 2 &&
                             std::abs(still.region[i + 2] - 242) <= 2
                         ? 1
                         : 0;
    EXPECT_EQ(skyPixels, 0);

    std::srand(5);
    burst->effect.Reset(kBurstPoint);
    // Frame n of the burst finds the particles n/32 s old: frame 193 is the
    // first past their 6 s life, still drawn; 194 finds none running. The
    // stars start in the region and spread over the picture.
    for (int frame = 1; frame <= 193; ++frame) {
        SCOPED_TRACE(frame);
        const Seen seen = RunFrame();
        if (frame == 1 || frame == 16) {
            EXPECT_NE(seen.region, still.region);
        }
        ASSERT_NE(seen.awayFromKeeper, still.awayFromKeeper);
    }
    EXPECT_FALSE(burst->effect.IsFinished());
    for (int frame = 194; frame <= 224; ++frame) {
        SCOPED_TRACE(frame);
        const Seen seen = RunFrame();
        ASSERT_EQ(seen.region, still.region);
        ASSERT_EQ(seen.awayFromKeeper, still.awayFromKeeper);
    }
    EXPECT_TRUE(burst->effect.IsFinished());
    for (const ExplosionEffect::Particle& particle : burst->effect.GetParticles())
        EXPECT_TRUE(particle.isFinished);
}

}
}
