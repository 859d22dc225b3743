/*
 * Checks how things in the keeper's way fade and come back, and how a house opens to the camera. A
 * touch by a keeper inside an occluder's box makes a plain occluder translucent, while a house
 * storey switches the camera to its top view and fades the storeys linked above it. Frame plays
 * this in order, and most checks count its frames, as opacity moves with time and not at once. The
 * list of all occluders is shared by the program, so the reload test compares it with its size
 * beforehand.
 */
#include "zoo/houses/Occluder.h"

#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorkers.h"
#include "world/running/EsSplitScreen.h"
#include "world/running/PlayerScreen.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Opacity changes by 1 a second, so by 0.03 a frame: 30 frames take it from 1 down to 0.1.
constexpr float kFrame = 0.03f;

// A plain occluder, as a tree is one.
class TestOccluder : public Occluder {
public:
    const char* GetTypeName() override { return "test-occluder"; }
};

// The zoo-play state with one player screen and its camera.
class ZooState : public EsSplitScreen {
public:
    void AddScreenWith(Camera* camera)
    {
        SharedPtr<PlayerScreen> screen(new PlayerScreen);
        screen->SetCamera(camera);
        AddPlayerScreen(screen);
    }
    // Draws nothing, so the draws the tests count are those that Frame asks for.
    void DrawPlayerScene() override {}
};

class OccluderTest : public testing::Test {
protected:
    OccluderTest()
    {
        m_zoo = new ZooState;
        Engine()->RegisterEngineState(kZooPlayStateName, m_zoo);
        Engine()->ChangeState(kZooPlayStateName, 1);
        m_camera = new PetCamera;
        // Keeps the camera alive for the whole test; m_camera is only a plain pointer to the same
        // object.
        m_heldCamera = SharedPtr<GameObject>(m_camera);
        m_zoo->AddScreenWith(m_camera);
    }

    SingleEngine* Engine() const { return m_world.Engine(); }

    // An occluder of the kind drawn as a probe that logs its draws as
    // "<name>:Draw", its occlusion box the given one, in room 0 with the id.
    template <class T>
    T* Add(int id, const std::string& name, const BoundingBox& box)
    {
        // Id, solid and box are set before the world gets the occluder. The world then holds it,
        // and the returned pointer is borrowed.
        T* occluder = new T;
        occluder->SetId(id);
        occluder->SetSolid(SharedPtr<SolidComponent>(new ProbeNode(&m_log, name)));
        occluder->SetBox(box);
        m_world.Add(occluder);
        return occluder;
    }

    void PlaceKeeper(float x, float y, float z)
    {
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        m_world.keeper->SetOrientation(at);
    }

    // One frame of the zoo as the zoo-play state runs it: every occluder
    // heads for opaque, the keeper's touches are told, the time moves on by
    // 0.03 seconds and the occluders are drawn.
    void Frame(const std::vector<Occluder*>& occluders, bool isTouching)
    {
        // Top view and translucency are asked for anew by each frame's touches. Without these two
        // resets a tree would stay faded, and the camera above, after the keeper had left.
        m_camera->SetTopView(false);
        Occluder::SetAllOpaque();
        if (isTouching) {
            for (Occluder* occluder : occluders)
                occluder->OnPlayerCollision(m_world.keeper);
        }
        m_world.Step(kFrame, {});
        for (Occluder* occluder : occluders)
            occluder->Draw();
    }

    // Counts since the log was last cleared. Whole entries are compared, so a name that merely
    // begins with another is not counted with it.
    int Draws(const std::string& name) const
    {
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), name + ":Draw"));
    }

    ZooTestWorld m_world;
    ZooState* m_zoo = nullptr;
    PetCamera* m_camera = nullptr;
    SharedPtr<GameObject> m_heldCamera;
    std::vector<std::string> m_log;
};

TEST_F(OccluderTest, AnOccluderInTheWayFadesToATenthInNineTenthsOfASecondAndBack)
{
    Occluder* tree = Add<TestOccluder>(300, "tree", BoundingBox(-0.5f, 0.5f, 0, 1, -15, -1));
    EXPECT_TRUE(tree->IsDrawLast());
    // Inside the tree's box, which reaches from z -15 to -1. Later the keeper stands at z 5,
    // outside it, and the tree recovers although Frame still reports the touch.
    PlaceKeeper(0, 0, -5);
    const struct {
        int frames;
        float alpha;
    } kFading[] = {{1, 0.97f}, {15, 0.55f}, {30, 0.1f}, {40, 0.1f}};
    // Runs on from case to case, so the counts in the table are totals: 1 frame, then 14, 15 and
    // 10 more. The last case shows that the fading stops at 0.1.
    int frames = 0;
    for (const auto& c : kFading) {
        for (; frames < c.frames; ++frames)
            Frame({tree}, true);
        EXPECT_NEAR(tree->GetAlpha(), c.alpha, 1e-4f) << c.frames;
    }
    EXPECT_TRUE(tree->IsTranslucent());
    // Away from it, back in the same time.
    PlaceKeeper(0, 0, 5);
    const struct {
        int frames;
        float alpha;
    } kRecovering[] = {{15, 0.55f}, {30, 1.0f}, {40, 1.0f}};
    frames = 0;
    for (const auto& c : kRecovering) {
        for (; frames < c.frames; ++frames)
            Frame({tree}, true);
        EXPECT_NEAR(tree->GetAlpha(), c.alpha, 1e-4f) << c.frames;
    }
    EXPECT_FALSE(tree->IsTranslucent());
    // 40 frames of fading and 40 of recovery: even at a tenth the tree is drawn in each frame.
    EXPECT_EQ(Draws("tree"), 80);
}

TEST_F(OccluderTest, WithNoLeastOpacityTheStoreyAboveTheKeeperIsNotDrawn)
{
    // Set before the houses are made. With a least opacity of 0 a storey can vanish altogether,
    // where the tree above stops at 0.1.
    Engine()->SetConfigValue("pet-house-min-transluc", "0");
    PetHouse* ground = Add<PetHouse>(400, "ground", BoundingBox(-2, 2, 0, 2, -2, 2));
    PetHouse* upper = Add<PetHouse>(401, "upper", BoundingBox(-2, 2, 2, 4, -2, 2));
    ground->SetNextStoreyId(401);
    EXPECT_EQ(upper->GetMinAlpha(), 0);
    // Inside the ground storey's box but below the upper one's, which begins at height 2. The
    // upper storey fades only through the link from the ground storey.
    PlaceKeeper(0.5f, 0, -0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        Frame({ground, upper}, true);
        EXPECT_TRUE(m_camera->IsTopView());
    }
    // From 1 to 0 takes 34 frames at 0.03 each, so 40 are enough. The storey the keeper stands in
    // keeps its full opacity.
    EXPECT_EQ(upper->GetAlpha(), 0);
    EXPECT_EQ(ground->GetAlpha(), 1);
    m_log.clear();
    Frame({ground, upper}, true);
    EXPECT_EQ(Draws("upper"), 0);
    EXPECT_EQ(Draws("ground"), 1);
    // The keeper walks out: the storey comes back and the camera leaves its
    // top view.
    PlaceKeeper(0, 0, 6);
    Frame({ground, upper}, true);
    EXPECT_FALSE(m_camera->IsTopView());
    // One frame brings back 0.03, and anything above zero is drawn again: the single draw counted
    // since the log was cleared is this one.
    EXPECT_NEAR(upper->GetAlpha(), 0.03f, 1e-4f);
    EXPECT_EQ(Draws("upper"), 1);
}

TEST_F(OccluderTest, AStoreyWithNothingAboveOnlySwitchesTheCameraToTopView)
{
    PetHouse* storey = Add<PetHouse>(400, "storey", BoundingBox(-2, 2, 0, 2, -2, 2));
    // Its box holds the keeper too, but no touch is reported to it, so it has to stay opaque.
    Occluder* tree = Add<TestOccluder>(300, "tree", BoundingBox(-20, 20, -20, 20, -20, 20));
    EXPECT_EQ(storey->GetNextStoreyId(), PetHouse::kNoStorey);
    PlaceKeeper(1, 0, 1);
    storey->OnPlayerCollision(m_world.keeper);
    EXPECT_TRUE(m_camera->IsTopView());
    EXPECT_FALSE(storey->IsTranslucent());
    EXPECT_FALSE(tree->IsTranslucent());
    // A touch without a player has no check after it; the call only has to return.
    storey->OnPlayerCollision(nullptr);
}

// A storey chain comes from a level file: one that loops, or names an
// object that is no occluder, ends there.
TEST_F(OccluderTest, AStoreyChainThatLoopsOrNamesSomethingElseStops)
{
    PetHouse* a = Add<PetHouse>(400, "a", BoundingBox(-2, 2, 0, 2, -2, 2));
    PetHouse* b = Add<PetHouse>(401, "b", BoundingBox(-2, 2, 2, 4, -2, 2));
    PetHouse* c = Add<PetHouse>(402, "c", BoundingBox(-2, 2, 4, 6, -2, 2));
    a->SetNextStoreyId(401);
    b->SetNextStoreyId(402);
    c->SetNextStoreyId(400);
    PlaceKeeper(0, 0, 0);
    // The chain runs from a to b to c and back to a. A touched storey does not fade itself, so a
    // turns translucent only because the loop comes round to it; the call must still end.
    a->OnPlayerCollision(m_world.keeper);
    EXPECT_TRUE(a->IsTranslucent());
    EXPECT_TRUE(b->IsTranslucent());
    EXPECT_TRUE(c->IsTranslucent());
    Occluder::SetAllOpaque();
    EXPECT_FALSE(a->IsTranslucent() || b->IsTranslucent() || c->IsTranslucent());
    // A storey above itself.
    c->SetNextStoreyId(402);
    // SetOpaque works on the storey and on the chain above it, so a storey that names itself must
    // not be followed for ever.
    c->SetOpaque(false);
    EXPECT_TRUE(c->IsTranslucent());
    // The keeper as the next storey: not an occluder.
    c->SetNextStoreyId(PetPlayer::kPlayerId);
    b->SetOpaque(false);
    EXPECT_TRUE(b->IsTranslucent() && c->IsTranslucent());
    EXPECT_EQ(c->GetNextStorey(), nullptr);
    // Clears the top view left by the first touch, so that the check below rests on c alone, whose
    // box begins at height 4.
    m_camera->SetTopView(false);
    PlaceKeeper(0, 4.5f, 0);
    c->OnPlayerCollision(m_world.keeper);
    EXPECT_TRUE(m_camera->IsTopView());
}

TEST_F(OccluderTest, AnOccluderWithoutASphereOfItsOwnTakesTheOneRoundItsBox)
{
    Occluder* occluder = new TestOccluder;
    SharedPtr<GameObject> held(occluder);
    occluder->SetSolid(SharedPtr<SolidComponent>(new ProbeNode(&m_log, "flat", 0)));
    occluder->SetBox(BoundingBox(0, 2, 0, 2, 0, 4));
    const BoundingSphere* sphere = occluder->GetBoundingSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetCentre().x, 1);
    EXPECT_FLOAT_EQ(sphere->GetCentre().z, 2);
    // The box measures 2 by 2 by 4, so its half sides are 1, 1 and 2 and its corners lie the root
    // of 1 + 1 + 4 = 6 from the centre.
    EXPECT_FLOAT_EQ(sphere->GetRadius(), std::sqrt(6.0f));
}

// A house storey as a level file holds it, for the reloads below.
GameObject* MakeStorey()
{
    return new PetHouse;
}

TEST_F(OccluderTest, AfterTwentyReloadsOfTheDemoTheListHoldsOnlyTheLiveLevelsOccluders)
{
    m_world.Write("light.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    m_world.Write("empty.comp", "// File version\n11\n\n0\n");
    m_world.Write("yard.room", "// File version\n11\n\nlight.lite\nempty.comp\n1\n0\n");
    m_world.Write("wall.leaf", LeafLines("4\n", 2, CubeLeaf(), false, 1, 1));
    std::string storeys;
    for (int i = 0; i < 3; ++i)
        storeys += "game_objects\n" + std::to_string(400 + i) +
                   "\ntest-storey\n0\n// Solid name\nwall.leaf\n// Orientation\n// Translation x, y, z\n0\n" +
                   std::to_string(2 * i) + "\n0\n// Rotation x, y, z\n0\n0\n0\nend\n";
    // Four workers: one adds the room, and three add a storey each, with the ids 400 to 402 at
    // heights 0, 2 and 4.
    m_world.Write("demo.tovu2", FactoryText("4\nadd_room\n1\nyard.room\n" + storeys));
    Singleton<SingleGameObjectFactory>::Instance()->Add("test-storey", &MakeStorey);
    // Other occluders may already be in the shared list, so only the difference counts.
    const size_t before = Occluder::GetAll().size();
    {
        Singleton<LevelServeOnFly>::Destroy();
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        for (int visit = 0; visit < 20; ++visit) {
            // Makes the next load build the level again instead of handing back the one kept from
            // the visit before.
            server->ClearCache();
            int result = 2;
            // A result of 2 means that the load goes on, 1 that it is done. The limit of 100 steps
            // turns a load that never ends into a failure, not a hang.
            for (int step = 0; step < 100 && result == 2; ++step)
                result = server->Load("demo.tovu2", false, 0, false);
            ASSERT_EQ(result, 1);
        }
        const std::vector<Occluder*>& all = Occluder::GetAll();
        // 20 visits make 60 storeys, and only the last 3 may be left. Each occluder has to leave
        // the list when it is destroyed, or the list would hold dead pointers.
        EXPECT_EQ(all.size(), before + 3);
        Level* live = server->GetLevel().GetPtr();
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [live](Occluder* o) { return o->GetLevel() == live; }), 3);
        // Goes through the whole list, so it would run into any pointer left by an earlier visit.
        Occluder::SetAllOpaque();
        // The storeys are let go by both the engine and the level server before the list is
        // compared with its old size.
        Engine()->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
    }
    EXPECT_EQ(Occluder::GetAll().size(), before);
    // The factory outlives the test, so the maker is taken out of it again.
    Singleton<SingleGameObjectFactory>::Instance()->Add("test-storey", nullptr);
}

}
}
