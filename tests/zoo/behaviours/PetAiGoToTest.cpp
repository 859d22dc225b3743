#include "zoo/behaviours/PetAiGoTo.h"

#include "foundation/math/Angle.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/WallPoly.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/Room.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestVisibleObject.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 32;
constexpr int kPetId = 5000;

// A wall 3 high standing on the ground from (x0, z0) to (x1, z1) that stops
// spheres from either side.
void AddWall(HeightWallSet& set, float x0, float z0, float x1, float z1)
{
    const VertexBase a(x0, 0, z0);
    const VertexBase b(x1, 0, z1);
    const VertexBase c(x1, 3, z1);
    const VertexBase d(x0, 3, z0);
    auto add = [&set](const VertexBase& p, const VertexBase& q, const VertexBase& r) {
        WallPoly wall;
        wall.SetVertex(p, 0);
        wall.SetVertex(q, 1);
        wall.SetVertex(r, 2);
        set.AddPoly(wall);
    };
    add(a, b, c);
    add(a, c, d);
    add(a, c, b);
    add(a, d, c);
}

// Walls on all four sides, half a side from the centre.
void AddBox(HeightWallSet& set, float half)
{
    AddWall(set, -half, half, half, half);
    AddWall(set, half, half, half, -half);
    AddWall(set, half, -half, -half, -half);
    AddWall(set, -half, -half, -half, half);
}

// Flat ground at y = 0 over the whole zoo, facing up.
void AddFloor(HeightWallSet& set)
{
    const VertexBase corners[4] = {{-100, 0, -100}, {-100, 0, 100}, {100, 0, -100}, {100, 0, 100}};
    WallPoly first;
    first.SetVertex(corners[0], 0);
    first.SetVertex(corners[1], 1);
    first.SetVertex(corners[2], 2);
    set.AddPoly(first);
    WallPoly second;
    second.SetVertex(corners[2], 0);
    second.SetVertex(corners[1], 1);
    second.SetVertex(corners[3], 2);
    set.AddPoly(second);
}

class PetAiGoToTest : public testing::Test {
protected:
    PetAiGoToTest() { std::srand(7); }

    // A hatched herbivore (or carnivore) of size 0.6 at the place, facing
    // +z, standing still.
    Pet* AddHatched(int id, float x, float z, bool isCarnivore = false, float size = 0.6f)
    {
        Pet* pet = nullptr;
        Printed([&] {
            pet = m_world.AddPet(id, x, 0, z, isCarnivore);
            pet->SetStage(1);
            pet->SetSize(size);
        });
        pet->SetFalling(false);
        pet->SetForwardVel(0);
        AddFloor(*pet->GetHeights());
        return pet;
    }

    void Step(Pet* pet) { m_printed += Printed([&] { m_world.Step(kFrame, {pet}); }); }

    // A fruit of "fruit1.comp" (written by the test) lying at the point.
    PetFood* AddFruit(int id, const VertexBase& where)
    {
        PetFood* food = new PetFood;
        food->SetId(id);
        m_world.Add(food);
        SharedPtr<SolidComponent> look = SolidComponent::LoadSolid("fruit1.comp");
        EXPECT_TRUE(look);
        if (look) {
            look->SetName("fruit1.comp");
            food->SetSolid(look);
        }
        Orientation at;
        at.SetVertex(where);
        food->SetOrientation(at);
        return food;
    }

    template <class T>
    T* Switch(Pet* pet, const char* name, GameObject* target)
    {
        m_printed += Printed([&] { pet->SwitchBehaviour(name, target); });
        return dynamic_cast<T*>(pet->GetBehaviour());
    }

    ZooTestWorld m_world;
    std::string m_printed;
};

TEST_F(PetAiGoToTest, AGoalBehindThePetIsFacedOnTheSpotFirst)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* target = AddHatched(kPetId + 1, 0, -8);
    PetAiFollow2* follow = Switch<PetAiFollow2>(pet, "ai-follow2", target);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->IsTurning());
    EXPECT_FLOAT_EQ(follow->GetGoalHeading(), 180);
    int frames = 0;
    while (follow->IsTurning() && frames < 400) {
        Step(pet);
        ++frames;
        EXPECT_FLOAT_EQ(pet->GetForwardVel(), 0);
        EXPECT_FLOAT_EQ(pet->GetPosition().z, 0);
    }
    ASSERT_FALSE(follow->IsTurning());
    EXPECT_GT(frames, 1);
    EXPECT_LT(std::fabs(AngleDifference(180, pet->GetOrientation()->GetYRot())), 5);
    Step(pet);
    EXPECT_FLOAT_EQ(pet->GetForwardVel(), pet->GetRunSpeed());
    EXPECT_LT(pet->GetPosition().z, 0);
}

TEST_F(PetAiGoToTest, AWallAheadSlowsThePetAndItVeersToTheAvoidSide)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* threat = AddHatched(kPetId + 1, 0, -3);
    AddWall(*pet->GetHeights(), -5, 1.5f, 5, 1.5f);
    PetAiFlee2* flee = Switch<PetAiFlee2>(pet, "ai-flee2", threat);
    ASSERT_NE(flee, nullptr);
    ASSERT_FALSE(flee->IsTurning());
    Step(pet);
    EXPECT_TRUE(flee->IsAvoiding());
    EXPECT_FLOAT_EQ(pet->GetForwardVel(), 0.5f * pet->GetRunSpeed());
    // Turning at "avoid-turn-degs" (90) a second towards the + side.
    EXPECT_NEAR(pet->GetHeadingInterpolator().GetTarget(), 90 * kFrame, 1e-3);
}

TEST_F(PetAiGoToTest, AtAWallTheFreeSideIsFoundAndAllBlockedTurnsAbout)
{
    const struct {
        const char* what;
        void (*walls)(HeightWallSet&);
        float side;
        bool isTurning;
    } kCases[] = {
        {"open on both sides: the + side", [](HeightWallSet& s) { AddWall(s, -0.05f, 1.5f, 0.05f, 1.5f); }, 1, false},
        {"open only on the - side", [](HeightWallSet& s) { AddWall(s, -0.1f, 1.5f, 5, 1.5f); }, -1, false},
        {"only 55 degrees to the - side is free",
         [](HeightWallSet& s) {
             AddWall(s, -0.9f, 1.5f, 5, 1.5f);
             AddWall(s, 1.2f, 1.5f, 1.2f, -3);
         },
         -1, false},
        {"walls at every probe", [](HeightWallSet& s) { AddBox(s, 1.5f); }, 0, true},
    };
    int id = kPetId;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Pet* pet = AddHatched(id, 0, 0);
        Pet* threat = AddHatched(id + 1, 0, -3);
        id += 2;
        c.walls(*pet->GetHeights());
        PetAiFlee2* flee = Switch<PetAiFlee2>(pet, "ai-flee2", threat);
        ASSERT_NE(flee, nullptr);
        flee->OnAvoidTimeUp();
        EXPECT_EQ(flee->GetAvoidSide(), c.side);
        EXPECT_EQ(flee->IsTurning(), c.isTurning);
        if (!c.isTurning)
            continue;
        EXPECT_FLOAT_EQ(flee->GetGoalHeading(), 180);
        EXPECT_FLOAT_EQ(pet->GetHeadingInterpolator().GetTarget(), 180);
        // It does not move while it turns about.
        for (int frame = 0; frame < 10; ++frame) {
            Step(pet);
            EXPECT_FLOAT_EQ(pet->GetForwardVel(), 0);
        }
        EXPECT_FLOAT_EQ(pet->GetPosition().z, 0);
    }
}

TEST_F(PetAiGoToTest, AFollowerThatArrivesDecidesAtOnce)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* target = AddHatched(kPetId + 1, 0, 3);
    PetAiFollow2* follow = Switch<PetAiFollow2>(pet, "ai-follow2", target);
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->GetArriveDistance(), 2);
    // Arrival is within 0.8 of the arrive distance: 1.6.
    Orientation near;
    near.SetVertex(VertexBase(0, 0, 1.65f));
    target->SetOrientation(near);
    Step(pet);
    EXPECT_FALSE(pet->IsDecisionPending());
    near.SetVertex(VertexBase(0, 0, 1.55f));
    target->SetOrientation(near);
    Step(pet);
    EXPECT_TRUE(pet->IsDecisionPending());
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetNamedBehaviour("pet-ai-decide").GetPtr());
    ASSERT_NE(decide, nullptr);
    EXPECT_FLOAT_EQ(decide->GetDelay(), 0);
}

// Arrival was measured between the sphere centres: the pet's sits 1.0 above
// its feet, a fruit's on the ground, and the two never came within 0.6, so
// that a pet following its food circled it until its time ran out.
TEST_F(PetAiGoToTest, APetFollowingFoodOnTheGroundArrivesAndEatsIt)
{
    m_world.Write("fruit.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n-0.5\n0\n-0.5\n0\n0\n0\n"));
    Pet* pet = AddHatched(kPetId, 0, 0);
    // As the pet worker makes it.
    pet->SetSpheres(0.8f * 0.6f, 0, 1.0f, 0);
    pet->SetWanted("fruit1.comp");
    PetFood* food = AddFruit(6000, VertexBase(0, 0, 2));
    ASSERT_TRUE(food->GetSolid());
    ASSERT_LT(food->GetBoundingSphere()->GetCentre().y, 0.1f);
    m_printed += Printed([&] { pet->Follow(food); });
    PetAiFollow2* follow = dynamic_cast<PetAiFollow2*>(pet->GetBehaviour());
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->GetArriveDistance(), 0.75f);
    // Two seconds: long before the follow's five run out.
    for (int frame = 0; frame < 64 && !pet->IsEating(); ++frame)
        Step(pet);
    ASSERT_TRUE(pet->IsEating());
    EXPECT_EQ(food->GetState(), PetFood::kStateEaten);
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 1);
}

// A fruit the pet walks into stops its body: a box 0.6 wide and high
// whose sides the pet's sphere (0.8 round a point 1.0 above its feet) meets
// with its centre about 1.0 from the fruit's in the ground plane. Arrival
// was measured between the centres in the ground plane and the reach
// between the positions through the air, so the pet never arrived at a
// fruit in its way, and one on its back was never within reach: it went
// from following to deciding and back until its time ran out, every time.
TEST_F(PetAiGoToTest, APetFollowingItsFruitEatsItInFrontBesideBehindAndOnItsBack)
{
    std::vector<LeafVertex> box = CubeLeaf();
    for (LeafVertex& v : box) {
        v.x *= 0.6f;
        v.y *= 0.6f;
        v.z *= 0.6f;
    }
    m_world.Write("fruit.leaf", LeafLines("4\n", 2, box, false, 1, 1));
    m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n"));
    const struct {
        const char* where;
        VertexBase at;
    } kCases[] = {
        {"a body length in front", {0, 0, 1.6f}},
        {"two body lengths in front", {0, 0, 3.2f}},
        {"beside", {1.5f, 0, 0.3f}},
        {"behind", {-0.4f, 0, -2.4f}},
        // Lying on the top of the pet's sphere.
        {"on its back", {0, 1.8f, 0}},
    };
    int id = 6000;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        Pet* pet = AddHatched(kPetId + id - 6000, 0, 0, false, 1.0f);
        pet->SetSpheres(0.8f, 0, 1.0f, 0);
        pet->SetWanted("fruit1.comp");
        PetFood* food = AddFruit(id++, c.at);
        ASSERT_TRUE(food->GetSolid());
        ASSERT_NE(food->GetCollisionVolume(), nullptr);
        pet->GetHeights()->Add(*food->GetCollisionVolume());
        m_printed += Printed([&] { pet->Follow(food); });
        // Three seconds: long before the follow's five run out.
        for (int frame = 0; frame < 96 && !pet->IsEating(); ++frame)
            Step(pet);
        EXPECT_TRUE(pet->IsEating());
        EXPECT_EQ(food->GetState(), PetFood::kStateEaten);
        m_world.Engine()->ClearGameObjects();
    }
}

// A fruit at rest kept the floors it gathered when it landed: one that
// landed on a pet's back stayed in the air where the back had been once the
// pet walked off, since a walking pet tells nobody it moved. Here the pet's
// body is a box 1.6 wide and 1.8 high, the ground the floor of another
// object at height 0, and each frame every object gathers what it touches
// and runs its update, as the running level does.
TEST_F(PetAiGoToTest, AFruitOnThePetsBackFallsWhenThePetWalksOffAndIsEatenOnTheGround)
{
    std::vector<LeafVertex> fruitBox = CubeLeaf();
    std::vector<LeafVertex> body = CubeLeaf();
    for (LeafVertex& v : fruitBox) {
        v.x *= 0.6f;
        v.y *= 0.6f;
        v.z *= 0.6f;
    }
    for (LeafVertex& v : body) {
        v.x *= 1.6f;
        v.y *= 1.8f;
        v.z *= 1.6f;
    }
    m_world.Write("fruit.leaf", LeafLines("4\n", 2, fruitBox, false, 1, 1));
    m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n"));
    m_world.Write("body.leaf", LeafLines("4\n", 2, body, false, 1, 1));
    m_world.level->AddRoom(SharedPtr<Room>(new Room(0)));
    TestVisibleObject* ground = m_world.Add(new TestVisibleObject(900));
    ground->PlaceAt(0, 0, 0, 100);
    AddFloorSquare(ground->CollisionVolume(), -40, 40, -40, 40, 0);
    Pet* pet = AddHatched(kPetId, 0, 0, false, 1.0f);
    pet->SetSpheres(0.8f, 0, 1.0f, 0);
    pet->SetCollisionVolume(SolidComponent::LoadSolid("body.leaf"));
    ASSERT_GT(pet->GetCollisionVolume()->GetNumHeightPolys(), 0);
    PetFood* food = AddFruit(6000, VertexBase(0.2f, 2.6f, 0.1f));
    ASSERT_TRUE(food->GetSolid());
    // Until it is asked for the fruit the pet is moved by the test, and
    // only gathers.
    bool isPetRunning = false;
    auto runFrame = [&] {
        m_printed += Printed([&] {
            m_world.Step(kFrame, {});
            pet->RefreshHeights();
            if (isPetRunning)
                pet->Update();
            food->RefreshHeights();
            food->Update();
        });
    };
    // Let go above the pet's back, it comes to rest on it.
    m_printed += Printed([&] { food->Drop(); });
    for (int frame = 0; frame < 96 && (food->IsFalling() || food->GetState() != 0); ++frame)
        runFrame();
    ASSERT_FALSE(food->IsFalling());
    EXPECT_NEAR(food->GetPosition().y, 1.8f, 0.01f);

    // The pet walks off, 3 units along +x in a second; the fruit falls onto
    // the ground and, bouncing, comes to rest there within four seconds (at
    // the built-in gravity of 3).
    for (int step = 1; step <= 32; ++step) {
        Orientation walked = *pet->GetOrientation();
        walked.SetVertex(VertexBase(3.0f * step / 32, 0, 0));
        pet->SetOrientation(walked);
        runFrame();
    }
    for (int frame = 0; frame < 128 && (food->IsFalling() || food->GetPosition().y > 0.01f); ++frame)
        runFrame();
    EXPECT_FALSE(food->IsFalling());
    EXPECT_NEAR(food->GetPosition().y, 0, 0.01f);
    EXPECT_NEAR(food->GetPosition().x, 0.2f, 0.01f);

    // Asking for it, the pet turns back and eats it there.
    pet->SetWanted("fruit1.comp");
    m_printed += Printed([&] { pet->Follow(food); });
    isPetRunning = true;
    for (int frame = 0; frame < 96 && !pet->IsEating(); ++frame)
        runFrame();
    EXPECT_TRUE(pet->IsEating());
    EXPECT_EQ(food->GetState(), PetFood::kStateEaten);
}

// Food the keeper carries is followed, but never taken out of his hands,
// however near the pet comes.
TEST_F(PetAiGoToTest, CarriedFoodIsFollowedNotEaten)
{
    m_world.Write("fruit.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n"));
    Pet* pet = AddHatched(kPetId, 0, 0, false, 1.0f);
    pet->SetSpheres(0.8f, 0, 1.0f, 0);
    pet->SetWanted("fruit1.comp");
    PetFood* food = AddFruit(6000, VertexBase(0, 1.8f, 0.5f));
    ASSERT_TRUE(food->GetSolid());
    food->SetState(PetTakeable::kStateCarried);
    pet->UpdateNearby(food);
    pet->ReDecide(0);
    m_printed += Printed([&] { pet->SwitchBehaviour("pet-ai-decide", nullptr); });
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    ASSERT_FALSE(decide->GetCandidates().empty());
    EXPECT_STREQ(decide->GetCandidates().front().behaviourName, "ai-follow2");
}

TEST_F(PetAiGoToTest, AChasingDinosaurThatArrivesEatsThePetAtOnce)
{
    Pet* dino = AddHatched(kPetId + 1, 0, 0, true, 0.8f);
    Pet* prey = AddHatched(kPetId, 0, 2.5f);
    PetAiDinoFollow* chase = Switch<PetAiDinoFollow>(dino, "dino-follow", prey);
    ASSERT_NE(chase, nullptr);
    EXPECT_FLOAT_EQ(chase->GetArriveDistance(), 2);
    Step(dino);
    EXPECT_EQ(m_printed.find("is close enough"), std::string::npos);
    Orientation near;
    near.SetVertex(VertexBase(0, 0, 1.5f));
    prey->SetOrientation(near);
    m_printed.clear();
    Step(dino);
    EXPECT_TRUE(dino->IsEating());
    EXPECT_EQ(prey->GetState(), Pet::kStateBeingEaten);
    EXPECT_EQ(m_printed.substr(0, m_printed.find("!\n") + 2),
              "Pet 5001 rabbit-arms is close enough to target.\n"
              "Pet 5001 rabbit-arms - target is a pet, so eat it now!\n");
    // What the "eaten-die" message does in a running zoo: gone, the pet
    // lets go of its eater.
    prey->SetState(GameObject::kStateHidden);
}

TEST_F(PetAiGoToTest, AChaseNearItsGoalWithAClearLineSkipsTheWallProbe)
{
    Pet* dino = AddHatched(kPetId + 1, 0, 0, true, 0.8f);
    Pet* prey = AddHatched(kPetId, 0, 1.8f);
    Switch<PetAiDinoFollow>(dino, "dino-follow", prey);
    m_printed.clear();
    Step(dino);
    EXPECT_EQ(m_printed, "Pet 5001 rabbit-arms very close, Don't use avoidance!\n");
}

TEST_F(PetAiGoToTest, AForagerWalksForSevenSeconds)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    PetAiForage2* forage = Switch<PetAiForage2>(pet, "ai-forage2", nullptr);
    ASSERT_NE(forage, nullptr);
    EXPECT_FLOAT_EQ(forage->GetTimeLimit(), 7);
    EXPECT_FLOAT_EQ(forage->GetSpeed(), pet->GetWalkSpeed());
    const VertexBase goal = forage->GetGoal();
    EXPECT_NEAR((goal - pet->GetPosition()).Length(), 10, 1e-4);
    for (int frame = 0; frame < 400 && forage->IsTurning(); ++frame)
        Step(pet);
    ASSERT_FALSE(forage->IsTurning());
    // 7 seconds of walking: the limit passes at the 225th frame.
    for (int frame = 0; frame < 224; ++frame) {
        Step(pet);
        ASSERT_FALSE(pet->IsDecisionPending()) << frame;
    }
    EXPECT_FLOAT_EQ(pet->GetForwardVel(), pet->GetWalkSpeed());
    Step(pet);
    EXPECT_TRUE(pet->IsDecisionPending());
}

TEST_F(PetAiGoToTest, AForagerWithNoGoalInSightDecidesAgainAfterASecond)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    AddBox(*pet->GetHeights(), 3);
    PetAiForage2* forage = Switch<PetAiForage2>(pet, "ai-forage2", nullptr);
    ASSERT_NE(forage, nullptr);
    EXPECT_TRUE(pet->IsDecisionPending());
    Step(pet);
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    EXPECT_FLOAT_EQ(decide->GetDelay(), 1);
}

// Fleeing ran to the centre of the threat, so that the herbivores ran at
// the dinosaur that had just eaten one of them.
TEST_F(PetAiGoToTest, AFleeingPetRunsAwayFromItsThreat)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* threat = AddHatched(kPetId + 1, 3, 0, true, 1.0f);
    PetAiFlee2* flee = Switch<PetAiFlee2>(pet, "ai-flee2", threat);
    ASSERT_NE(flee, nullptr);
    EXPECT_NEAR(flee->GetGoal().x, -PetAiFlee2::kFleeDistance, 1e-4);
    EXPECT_NEAR(flee->GetGoal().z, 0, 1e-4);
    const float before = (pet->GetPosition() - threat->GetPosition()).Length();
    for (int frame = 0; frame < 96; ++frame)
        Step(pet);
    const float after = (pet->GetPosition() - threat->GetPosition()).Length();
    EXPECT_GT(after, before + 1);
}

TEST_F(PetAiGoToTest, AnObjectNearerThanTheGoalIsABetterTarget)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* target = AddHatched(kPetId + 1, 0, 5);
    Pet* nearer = AddHatched(kPetId + 2, 3, 0);
    Pet* farther = AddHatched(kPetId + 3, 0, -7);
    PetAiFollow2* follow = Switch<PetAiFollow2>(pet, "ai-follow2", target);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->IsBetterTarget(nearer));
    EXPECT_FALSE(follow->IsBetterTarget(farther));
}

}
}
