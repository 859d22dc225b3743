// The keeper in the running zoo ("pet-main"), drawn for real on a
// hidden window: a click on the ground walks the zookeeper there (its place
// in the picture moves towards the click and comes to rest near it), and
// the egg it stops at gets the arrow over it. The pictures go into the
// build folder.
#include "gameflow/states/EsPetMain.h"

#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "foundation/math/Orientation.h"
#include "scene/characters/Character.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/text/FontManager.h"
#include "world/cameras/Camera.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooCameraProjection.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr double kFrameSeconds = 1.0 / 32;
// The keeper falls from its start place (5, 2, 10) onto the ground; ten
// seconds see it at rest, the camera settled behind it.
constexpr int kLandingFrames = 320;
constexpr int kEggId = 60;

float PixelDistance(const Pixel& a, const Pixel& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where the point shows in this test's window.
Pixel Project(const VertexBase& point)
{
    return ProjectToWindow(point, kWidth, kHeight);
}

// An egg-shaped takeable of the type "test-egg": the shipped egg mesh, and a
// sphere of radius 0.8 about its middle, which the keeper touches as it
// arrives.
class TestEgg : public PetTakeableMesh {
public:
    TestEgg()
    {
        SetId(kEggId);
        if (SharedPtr<Character> mesh = Singleton<SingleCharacterManager>::Instance()->GetCharacter("kn-egg1"))
            AddCharacter(mesh);
    }
    const char* GetTypeName() override { return "test-egg"; }
};

// As the explosion test of the running zoo: a fresh engine drawing
// through OpenGL into a 600 by 400 window, the build's data archive, and
// "pet-main" loaded and current, playing "level0.tovu2". What the running
// zoo prints while its frames run is kept off the test's output.
class EsPetMainKeeperDrawn : public PetMainDrawnTest {
protected:
    EsPetMainKeeperDrawn() : PetMainDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        // The fonts of the escape button.
        Printed([] { ASSERT_TRUE(Singleton<FontManager>::Instance()->Init()); });
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_isFrameOutputHidden = true;
        m_keeper = dynamic_cast<PetPlayer*>(m_engine->GetGameObject(PetPlayer::kPlayerId).GetPtr());
        m_engine->SetTime(0.0);
    }
    void TearDown() override
    {
        EndPetMain();
    }

    // A round patch of the window.
    struct Patch {
        Pixel centre;
        float radius = 0;
    };

    // The middle of the pixels that differ between the two pictures, as a
    // window pixel, leaving out those in any of the patches; how many count
    // goes into count.
    static Pixel MiddleOfChanges(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                 int* count, const std::vector<Patch>& leftOut = {})
    {
        double sumX = 0;
        double sumY = 0;
        int changed = 0;
        for (const FramePixel& pixel : ChangedPixels(a, b, kWidth)) {
            // The picture's rows run from the bottom.
            Pixel here;
            here.x = float(pixel.x);
            here.y = float(kHeight - 1 - pixel.y);
            bool isLeftOut = false;
            for (const Patch& patch : leftOut)
                isLeftOut = isLeftOut || PixelDistance(here, patch.centre) < patch.radius;
            if (isLeftOut)
                continue;
            ++changed;
            sumX += here.x;
            sumY += here.y;
        }
        *count = changed;
        Pixel middle;
        if (changed > 0) {
            middle.x = float(sumX / changed);
            middle.y = float(sumY / changed);
        }
        return middle;
    }

    // Where the keeper shows: the middle of what it (and its shadow) adds
    // to the picture, leaving out what it draws elsewhere: the sign over
    // its destination while it walks (some 12 pixels tall) and the arrow
    // over the object at hand (as tall, 2 higher up). The frame with the
    // keeper is saved when named.
    Pixel KeeperInWindow(const std::string& pictureName = "")
    {
        std::vector<Patch> elsewhere;
        if (m_keeper->IsWalking())
            elsewhere.push_back({Project(m_keeper->GetDestination() + VertexBase(0, 1.4f, 0)), 12});
        if (PetTakeable* atHand = m_keeper->GetObjectAtHand())
            elsewhere.push_back({Project(atHand->GetPosition() + VertexBase(0, 2.4f, 0)), 12});
        const std::vector<unsigned char> with = DrawFrame(pictureName);
        m_keeper->SetState(GameObject::kStateHidden);
        const std::vector<unsigned char> without = DrawFrame();
        m_keeper->SetState(0);
        int changed = 0;
        const Pixel middle = MiddleOfChanges(with, without, &changed, elsewhere);
        EXPECT_GT(changed, 100);
        return middle;
    }

    PetPlayer* m_keeper = nullptr;
};

TEST_F(EsPetMainKeeperDrawn, AClickOnTheGroundWalksTheKeeperThereAndTheEggItReachesGetsTheArrow)
{
    ASSERT_NE(m_keeper, nullptr) << "the level's keeper is the zookeeper";
    RunFrames(kLandingFrames);
    ASSERT_FALSE(m_keeper->IsFalling());
    // A new zoo's welcome (and the note on building behind it) shows in
    // the tutorial box, where a press turns the page and walks nobody: it
    // is put away. The mouse rests in the middle of the window, off the
    // escape button, which grows under the mouse.
    ASSERT_TRUE(Singleton<Tutorial>::Instance()->IsVisible());
    Singleton<Tutorial>::Instance()->Clear();
    m_engine->OnMousePos(kWidth / 2, kHeight / 2);
    const VertexBase start = m_keeper->GetPosition();
    EXPECT_NEAR(start.x, 5, 1e-3);
    EXPECT_NEAR(start.z, 10, 1e-3);
    const Pixel before = KeeperInWindow("zoo-keeper-before-click.png");

    // The egg waits on the ground where the keeper is sent, (-3, 0, 6),
    // some nine units away.
    const VertexBase target(-3, 0, 6);
    PetTakeable::ActivateType("test-egg");
    TestEgg* egg = new TestEgg;
    egg->SetRoomId(m_state->GetLevel()->GetRoomId());
    Orientation at;
    at.SetVertex(target + VertexBase(0.6f, 0, 0.3f));
    egg->SetOrientation(at);
    m_state->GetLevel()->AddGameObject(SharedPtr<GameObject>(egg));

    // The mouse moved over the target's pixel (a drawing sees it there, off
    // the escape button), then the press and its release.
    const Pixel click = Project(target);
    m_engine->OnMousePos(int(std::lround(click.x)), int(std::lround(click.y)));
    DrawFrame();
    m_engine->OnMouseButton(true, false, false);
    RunFrames(1);
    m_engine->OnMouseButton(false, false, false);
    EXPECT_TRUE(m_keeper->IsWalking());
    // The point read under the mouse is the target, to within a pixel's
    // width of ground (some 0.07 there).
    EXPECT_NEAR(m_keeper->GetDestination().x, target.x, 0.15f);
    EXPECT_NEAR(m_keeper->GetDestination().y, target.y, 0.05f);
    EXPECT_NEAR(m_keeper->GetDestination().z, target.z, 0.15f);

    // On its way, frame by frame nearer to the target in the picture, while
    // the camera follows him.
    float lastDistance = PixelDistance(before, click);
    for (int leg = 0; leg < 4; ++leg) {
        RunFrames(12);
        const Pixel now = KeeperInWindow(leg == 1 ? "zoo-keeper-walking.png" : "");
        const float distance = PixelDistance(now, Project(target));
        EXPECT_LT(distance, lastDistance - 10) << "leg " << leg;
        lastDistance = distance;
    }
    RunFrames(40);
    EXPECT_FALSE(m_keeper->IsWalking());
    const VertexBase arrived = m_keeper->GetPosition();
    EXPECT_LT(std::hypot(arrived.x - m_keeper->GetDestination().x, arrived.z - m_keeper->GetDestination().z), 0.5f);
    const Pixel there = KeeperInWindow("zoo-keeper-arrived.png");
    EXPECT_LT(PixelDistance(there, Project(target)), 30);
    RunFrames(20);
    const VertexBase later = m_keeper->GetPosition();
    EXPECT_LT(std::hypot(later.x - arrived.x, later.z - arrived.z), 1e-3f);

    // The egg it stands at is at hand, with the arrow over it: the picture
    // without the arrow (the type no longer activated) differs above the
    // egg only.
    ASSERT_EQ(m_keeper->GetObjectAtHand(), egg);
    const std::vector<unsigned char> withArrow = DrawFrame("zoo-keeper-arrow.png");
    PetTakeable::ClearActivatedTypes();
    const std::vector<unsigned char> withoutArrow = DrawFrame();
    int changed = 0;
    const Pixel arrow = MiddleOfChanges(withArrow, withoutArrow, &changed);
    EXPECT_GT(changed, 40);
    const Pixel overEgg = Project(egg->GetPosition() + VertexBase(0, 2.3f, 0));
    EXPECT_LT(PixelDistance(arrow, overEgg), 15) << arrow.x << ", " << arrow.y;
}

}
}
