// Pets meeting pets and what else stands in the zoo: the heights a pet
// gathers and its controller's step, frame by frame, without its
// behaviours (each pet is driven at a fixed speed and heading).
#include "zoo/pets/Pet.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/objects/Controller.h"
#include "zoo/pets/PetStats.h"
#include "tests/support/RecordingCharacter.h"
#include "tests/zoo/blocks/BlockTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 32;

class PetContactTest : public testing::Test {
protected:
    // A hatched pet standing at (x, y, z) on the yard, its collision volume
    // the unit cube (1 wide, from its foot to 1 above), its sphere 0.6 about
    // its middle, so that a pet standing on another meets it.
    Pet* AddPet(int id, float x, float y, float z, bool isCarnivore = false)
    {
        Pet* pet = isCarnivore ? static_cast<Pet*>(new Dino) : static_cast<Pet*>(new Veg);
        SharedPtr<GameObject> held(pet);
        pet->SetId(id);
        pet->SetRoomId(0);
        pet->SetSpecies(isCarnivore ? "dino" : "rabbit");
        pet->SetCarnivore(isCarnivore);
        pet->SetStats(SharedPtr<PetStats>(new PetStats));
        SharedPtr<PetStage> egg(new PetStage("egg"));
        egg->AddMesh(Mesh("kn-egg1"));
        pet->AddStage(egg);
        SharedPtr<PetStage> grown(new PetStage("grown"));
        grown->AddMesh(Mesh("rabbit-body"));
        pet->AddStage(grown);
        pet->SetStage(1);
        pet->SetCollisionVolume(SolidComponent::LoadSolid("cube.comp"));
        pet->SetSpheres(0.6f, 0, 0.5f, 0);
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        pet->SetOrientation(at);
        // At rest, whatever speed a new pet starts with.
        pet->SetFalling(false);
        pet->SetForwardVel(0);
        m_zoo.level->AddGameObject(held);
        return pet;
    }

    SharedPtr<Character> Mesh(const std::string& name)
    {
        SharedPtr<Character> mesh(new RecordingCharacter(&m_zoo.world.meshLog, name));
        mesh->SetName(name);
        return mesh;
    }

    // Frames of the pets walking: each at its speed and heading, its heights
    // gathered, then its controller's step.
    void Walk(const std::vector<Pet*>& pets, const std::vector<float>& headings, float speed, float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            m_time += kFrame;
            m_zoo.world.Engine()->SetTime(m_time);
            for (size_t i = 0; i < pets.size(); ++i) {
                pets[i]->SetHeading(headings[i]);
                pets[i]->SetForwardVel(speed);
                pets[i]->RefreshHeights();
                m_control.Update(pets[i]);
            }
        }
    }

    static float GroundDistance(Pet* a, Pet* b)
    {
        const VertexBase pa = a->GetPosition();
        const VertexBase pb = b->GetPosition();
        return std::sqrt((pa.x - pb.x) * (pa.x - pb.x) + (pa.z - pb.z) * (pa.z - pb.z));
    }

    BlockWorld m_zoo;
    CharacterControl m_control;
    double m_time = 0;
};

TEST_F(PetContactTest, TwoPetsWalkingIntoEachOtherStopWhereTheyMeet)
{
    Pet* left = AddPet(5000, -2, 0, 0);
    Pet* right = AddPet(5001, 2, 0, 0);
    // Heading 90 walks towards +x, 270 towards -x.
    float hx = 0;
    float hz = 0;
    left->SetHeading(90);
    left->GetHeadingVector(&hx, &hz);
    ASSERT_NEAR(hx, 1, 1e-4);
    // Four seconds at 2 a second would carry each pet 8 along: through the
    // other and far beyond.
    Walk({left, right}, {90, 270}, 2, 4);
    EXPECT_LT(left->GetPosition().x, right->GetPosition().x);
    // The other's half width (0.5) and most of the walker's sphere (0.6) at
    // the least: they stand where their bodies meet, not inside each other.
    EXPECT_GE(GroundDistance(left, right), 0.9f);
    EXPECT_LE(GroundDistance(left, right), 1.5f);
}

TEST_F(PetContactTest, APetWalkingPastAnotherSlidesRoundItAndGoesOn)
{
    Pet* standing = AddPet(5000, 0, 0, 0);
    // Off the line by a little: it meets the other's side and slides.
    Pet* walker = AddPet(5001, -3, 0, 0.3f);
    Walk({walker}, {90}, 2, 4);
    EXPECT_GT(walker->GetPosition().x, 2.0f);
    EXPECT_NEAR(standing->GetPosition().x, 0, 1e-4);
}

TEST_F(PetContactTest, ACarnivoreWalksIntoItsPreyButNotIntoAnotherCarnivore)
{
    Pet* prey = AddPet(5000, 0, 0, 0);
    Pet* dino = AddPet(5001, -3, 0, 0, true);
    Walk({dino}, {90}, 1, 3);
    EXPECT_GT(dino->GetPosition().x, -0.2f) << "into the herbivore";

    Pet* other = AddPet(5002, 0, 0, 6, true);
    Pet* second = AddPet(5003, -3, 0, 6, true);
    Walk({second}, {90}, 1, 3);
    EXPECT_LT(second->GetPosition().x, -0.9f) << "stopped by the other dinosaur";
    EXPECT_NEAR(prey->GetPosition().x, 0, 1e-4);
    EXPECT_NEAR(other->GetPosition().x, 0, 1e-4);
}

TEST_F(PetContactTest, APetLandsOnTopOfAPetOrABlockAndOnTheGroundBesideThem)
{
    struct Case {
        const char* what;
        bool isBlockBelow;
        float x;
        float expectedY;
        float dropY;
    };
    // The cube is 1 high; the pet is dropped from 1.4 over its middle, and
    // over the ground 2 to the side; from 9 it comes down at 40 a second,
    // more than the block's height a frame.
    const Case cases[] = {
        {"on a pet", false, 0, 1, 1.4f},
        {"on a block", true, 0, 1, 1.4f},
        {"beside a pet", false, 2, 0, 1.4f},
        {"beside a block", true, 2, 0, 1.4f},
        {"on a block from high", true, 0, 1, 9},
    };
    int id = 5000;
    // Each case 4 further along z, all within the play bounds.
    float z = -8;
    for (const Case& c : cases) {
        if (c.isBlockBelow)
            ASSERT_NE(m_zoo.AddCube(200 + id, 0, z), nullptr);
        else
            AddPet(id++, 0, 0, z);
        Pet* dropped = AddPet(id++, c.x, c.dropY, z);
        dropped->SetFalling(true);
        Walk({dropped}, {0}, 0, 2);
        EXPECT_NEAR(dropped->GetPosition().y, c.expectedY, 1e-3) << c.what;
        EXPECT_FALSE(dropped->IsFalling()) << c.what;
        z += 4;
    }
}

TEST_F(PetContactTest, APetThatSteppedOntoAnotherGathersWhatItsWidenedSphereMeets)
{
    // A pet standing within another's round comes up onto its top (1 high)
    // in one frame of 1/32 s, which leaves it a speed of 32 upwards. A block
    // stands 6 away, beyond the pet's sphere (0.6) but within that sphere
    // widened by the speed.
    AddPet(5000, 0, 0, 0);
    Pet* climber = AddPet(5001, 0.2f, 0, 0);
    ASSERT_NE(m_zoo.AddCube(300, 6, 0), nullptr);
    Walk({climber}, {0}, 0, kFrame / 2);
    ASSERT_NEAR(climber->GetPosition().y, 1, 1e-3);
    ASSERT_NEAR(climber->GetVerticalVel(), 32, 1e-2);

    // The next frame gathers with the collision sphere, widened by the
    // step's speed, as every moving object does: what a pet knows of its
    // surroundings (where its walls ahead are looked for, its band of
    // floors searched) is the same in a crowd as alone. Over the block's
    // place it knows the block's top.
    m_time += kFrame;
    m_zoo.world.Engine()->SetTime(m_time);
    ASSERT_GT(climber->GetCollisionSphere()->GetRadius(), 19);
    climber->RefreshHeights();
    const HeightPoly* floor = climber->GetHeights()->GetHeightPolyBelow(6, 5, 0);
    ASSERT_NE(floor, nullptr);
    EXPECT_NEAR(floor->GetY(6, 0), 1, 1e-3);
    // Still on the other's top.
    EXPECT_NEAR(climber->GetPosition().y, 1, 1e-3);
}

TEST_F(PetContactTest, APetAmongPetsKeepsNoPolygonOfTheirs)
{
    Pet* middle = AddPet(5000, 0, 0, 0);
    // Their spheres (0.6) meet the pet's; their cubes stand 0.45 from its
    // middle.
    AddPet(5001, 0.95f, 0, 0);
    AddPet(5002, -0.95f, 0, 0);
    AddPet(5003, 0, 0, 0.95f);
    middle->RefreshHeights();
    // The yard's ground (two floors) and each neighbour's contact shape:
    // a wall facing the pet and a top it could come over, where a copy of
    // their cubes would be 12 triangles each.
    EXPECT_EQ(middle->GetHeights()->GetNumHeightPolys(), 2 + 3);
    EXPECT_EQ(middle->GetHeights()->GetNumWallPolys(), 3);
    for (int i = 0; i < 3; ++i) {
        const WallPoly& wall = middle->GetHeights()->GetWallPoly(i);
        // Facing the pet at the origin: the origin lies in front.
        EXPECT_EQ(wall.GetSide(VertexBase(0, 0.5f, 0)), 0) << i;
    }
}

TEST_F(PetContactTest, WhatAPetGatheredOfAnObjectLastsUntilItGathersAgain)
{
    // The cube stands 1.1 from the pet's middle, its sphere within reach of
    // the pet's: the pet gathers its top (1 high).
    Pet* pet = AddPet(5000, 0, 0, 0);
    PetBlock* block = m_zoo.AddCube(300, 1.1f, 0);
    ASSERT_NE(block, nullptr);
    pet->RefreshHeights();
    const HeightPoly* top = pet->GetHeights()->GetHeightPolyBelow(1.1f, 5, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->GetY(1.1f, 0), 1, 1e-3);

    // The block leaves the zoo, and nothing else holds it: the pet still
    // stands among what it gathered (its shadow may be drawn on it) ...
    m_zoo.level->RemoveGameObject(block);
    m_zoo.world.Engine()->EraseGameObject(300);
    top = pet->GetHeights()->GetHeightPolyBelow(1.1f, 5, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->GetY(1.1f, 0), 1, 1e-3);
    WallPolys walls;
    EXPECT_TRUE(pet->GetHeights()->GetWallsHit(BoundingSphere(0, 0.5f, 0, 0.6f), BoundingSphere(0.3f, 0.5f, 0, 0.6f),
                                               walls));

    // ... until it gathers again.
    pet->RefreshHeights();
    top = pet->GetHeights()->GetHeightPolyBelow(1.1f, 5, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->GetY(1.1f, 0), 0, 1e-3);
}

}
}
