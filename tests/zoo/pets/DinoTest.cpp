#include "zoo/pets/Pet.h"

#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/WallPoly.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "zoo/behaviours/PetAiGoTo.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 32;
constexpr int kDinoId = 5100;

// A wall across the ground from (x0, z0) to (x1, z1), seen from both sides.
void AddWall(HeightWallSet& set, float x0, float z0, float x1, float z1)
{
    const VertexBase a(x0, -1, z0);
    const VertexBase b(x1, -1, z1);
    const VertexBase c(x1, 3, z1);
    const VertexBase d(x0, 3, z0);
    const VertexBase tris[4][3] = {{a, b, c}, {a, c, d}, {a, c, b}, {a, d, c}};
    for (const auto& tri : tris) {
        WallPoly wall;
        for (int i = 0; i < 3; ++i)
            wall.SetVertex(tri[i], i);
        set.AddPoly(wall);
    }
}

// The prey search of a dinosaur in room 0, the level's current room.
class DinoTest : public testing::Test {
protected:
    DinoTest()
    {
        m_world.level->AddRoom(SharedPtr<Room>(new Room(0)));
        m_dino = static_cast<Dino*>(AddPet(kDinoId, 0, 0, true, 1.0f));
        m_dino->ReDecide(100);
    }

    Pet* AddPet(int id, float x, float z, bool isCarnivore = false, float size = 0.6f)
    {
        Pet* pet = nullptr;
        Printed([&] {
            pet = m_world.AddPet(id, x, 0, z, isCarnivore);
            pet->SetStage(1);
            pet->SetSize(size);
        });
        pet->SetFalling(false);
        pet->SetForwardVel(0);
        return pet;
    }

    // One frame's search; answers the object the dinosaur then chases,
    // null when it chases nothing.
    GameObject* Hunt()
    {
        m_world.Engine()->SetTime(m_time += kFrame);
        Printed([&] { m_dino->HuntPrey(); });
        PetAiDinoFollow* chase = dynamic_cast<PetAiDinoFollow*>(m_dino->GetBehaviour());
        return chase ? chase->GetTarget().GetPtr() : nullptr;
    }

    // Searches for a second; answers the chased object.
    GameObject* HuntForASecond()
    {
        GameObject* chased = nullptr;
        for (int frame = 0; frame < 32; ++frame)
            chased = Hunt();
        return chased;
    }

    ZooTestWorld m_world;
    Dino* m_dino = nullptr;
    double m_time = 0;
};

// The decision kept the herbivore it chose after the switch, and the chase
// and the flight hold each other: clearing the zoo mid-chase left both.
TEST_F(DinoTest, ClearingTheZooMidChaseFreesTheDinosaurAndTheHerbivoreFleeingFromIt)
{
    Pet* prey = AddPet(kDinoId + 1, 0, 6);
    // The dinosaur notices the herbivore, decides on it and chases it.
    m_dino->UpdateNearby(prey);
    Printed([&] {
        for (int frame = 0; frame < 2; ++frame)
            m_world.Step(kFrame, {m_dino});
    });
    PetAiDinoFollow* chase = dynamic_cast<PetAiDinoFollow*>(m_dino->GetBehaviour());
    ASSERT_NE(chase, nullptr);
    ASSERT_EQ(chase->GetTarget().GetPtr(), prey);
    prey->SwitchBehaviour("ai-flee2", m_dino);
    ASSERT_EQ(prey->GetBehaviour()->GetTarget().GetPtr(), m_dino);

    const SharedPtr<GameObject> dino(m_dino);
    const SharedPtr<GameObject> herbivore(prey);
    m_world.Engine()->ClearGameObjects();
    m_world.level = SharedPtr<Level>();
    Singleton<LevelServeOnFly>::Destroy();
    EXPECT_EQ(dino->RefCount(), 1);
    EXPECT_EQ(herbivore->RefCount(), 1);
}

TEST_F(DinoTest, TheSearchRunsOnceASecond)
{
    Pet* prey = AddPet(5000, 0, 5);
    for (int frame = 1; frame < 32; ++frame)
        ASSERT_EQ(Hunt(), nullptr) << frame;
    EXPECT_EQ(Hunt(), prey);
    EXPECT_FLOAT_EQ(m_dino->GetPreySearchTimer(), 0);
    EXPECT_TRUE(m_dino->IsNearby(5000));
}

TEST_F(DinoTest, TheNearestVisibleHatchedHerbivoreIsChosen)
{
    Pet* egg = nullptr;
    Printed([&] { egg = m_world.AddPet(5000, 1, 0, 0); });
    Pet* dying = AddPet(5001, 0, 2);
    dying->SetState(Pet::kStateBeingEaten);
    Pet* gone = AddPet(5002, -2.5f, 0);
    gone->SetState(GameObject::kStateHidden);
    AddPet(5003, 0, -3);
    AddWall(*m_dino->GetHeights(), -2, -1.5f, 2, -1.5f);
    AddPet(5004, 1.5f, 0, true, 0.5f);
    Pet* visible = AddPet(5005, 6, 0);
    AddPet(5006, 0, 8);
    ASSERT_TRUE(egg->IsEgg());
    EXPECT_EQ(HuntForASecond(), visible);
}

TEST_F(DinoTest, WithoutVisiblePreyTheDinosaurGoesOnAsItWas)
{
    AddPet(5000, 0, -3);
    AddWall(*m_dino->GetHeights(), -2, -1.5f, 2, -1.5f);
    EXPECT_EQ(HuntForASecond(), nullptr);
    EXPECT_EQ(dynamic_cast<PetAiDinoFollow*>(m_dino->GetBehaviour()), nullptr);
}

TEST_F(DinoTest, ANearerVisibleHerbivoreWinsAtTheNextSearch)
{
    Pet* far = AddPet(5000, 0, 9);
    Pet* other = AddPet(5001, -12, 0);
    ASSERT_EQ(HuntForASecond(), far);
    Orientation nearer;
    nearer.SetVertex(VertexBase(-4, 0, 0));
    other->SetOrientation(nearer);
    // Between searches the chase keeps its target.
    for (int frame = 1; frame < 32; ++frame)
        ASSERT_EQ(Hunt(), far) << frame;
    EXPECT_EQ(Hunt(), other);
}

TEST_F(DinoTest, AtTheSameDistanceTheLowerIdWins)
{
    AddPet(5003, 0, 5);
    Pet* first = AddPet(5001, 5, 0);
    AddPet(5002, 0, -5);
    EXPECT_EQ(HuntForASecond(), first);
}

}
}
