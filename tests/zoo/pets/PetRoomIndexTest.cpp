#include "zoo/pets/PetRoomIndex.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kRoom = 0;

// The room index against a walk over the registry's room: a crowd of pets
// of many sizes spread over more than the grid, with takeables among them,
// moved, resized, sent to another room, taken out and added while the
// searches go on.
class PetRoomIndexTest : public testing::Test {
protected:
    PetRoomIndexTest() : m_random(1234) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

    VertexBase AnyPlace() { return VertexBase(Uniform(-120, 120), Uniform(-2, 2), Uniform(-120, 120)); }

    Pet* AddPet(int id)
    {
        Pet* pet = nullptr;
        const VertexBase at = AnyPlace();
        Printed([&] {
            pet = m_world.AddPet(id, at.x, at.y, at.z, id % 7 == 0);
            if (id % 3 != 0)
                pet->SetStage(1);
            pet->SetSize(Uniform(0.3f, 1.2f));
        });
        m_pets.push_back(pet);
        return pet;
    }

    // A fruit drawn as one solid, at some place.
    PetFood* AddFruit(int id)
    {
        PetFood* fruit = new PetFood;
        fruit->SetId(id);
        m_world.Add(fruit);
        SharedPtr<SolidComponent> look = SolidComponent::LoadSolid("fruit1.comp");
        EXPECT_TRUE(look);
        fruit->SetSolid(look);
        Place(fruit, AnyPlace());
        m_fruits.push_back(fruit);
        return fruit;
    }

    void Place(GameObject* object, const VertexBase& at)
    {
        Orientation o = *object->GetOrientation();
        o.SetVertex(at);
        object->SetOrientation(o);
    }

    // The objects of the room whose spheres meet the sphere, by a walk over
    // the room in id order.
    std::vector<GameObject*> Walk(const BoundingSphere& sphere)
    {
        std::vector<GameObject*> found;
        for (const auto& entry : m_world.Engine()->GetGameObjectsInRoom(0, kRoom)) {
            const BoundingSphere* theirs = entry.second->GetBoundingSphere();
            if (theirs && sphere.Intersects(*theirs))
                found.push_back(entry.second.GetPtr());
        }
        return found;
    }

    // The nearest hatched herbivore by a walk in id order, the first found
    // winning a tie.
    Pet* WalkNearest(const VertexBase& point)
    {
        Pet* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& entry : m_world.Engine()->GetGameObjectsInRoom(0, kRoom)) {
            Pet* pet = dynamic_cast<Veg*>(entry.second.GetPtr());
            if (!pet || pet->IsEgg())
                continue;
            const float distance = (pet->GetPosition() - point).Length();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = pet;
            }
        }
        return best;
    }

    static bool IsHatchedVeg(Pet* pet, void*) { return dynamic_cast<Veg*>(pet) && !pet->IsEgg(); }

    // Both searches from a hundred places agree with the walks.
    void ExpectSameAsWalks()
    {
        for (int i = 0; i < 100; ++i) {
            const VertexBase centre = AnyPlace();
            const BoundingSphere sphere(centre.x, centre.y, centre.z, Uniform(0.1f, 6));
            const std::vector<GameObject*> expected = Walk(sphere);
            const std::vector<GameObject*>& found = PetRoomIndex::FindObjectsMeeting(0, kRoom, sphere);
            ASSERT_EQ(found, expected) << i;
            const VertexBase point = AnyPlace();
            ASSERT_EQ(PetRoomIndex::FindNearestPet(0, kRoom, point, &IsHatchedVeg, nullptr), WalkNearest(point))
                << i;
        }
    }

    ZooTestWorld m_world;
    std::mt19937 m_random;
    std::vector<Pet*> m_pets;
    std::vector<PetFood*> m_fruits;
};

TEST_F(PetRoomIndexTest, SearchesAnswerAsAWalkOverTheRoomWould)
{
    for (int id = 5000; id < 5400; ++id)
        AddPet(id);
    for (int id = 100; id < 130; ++id) {
        TestTakeable* object = m_world.Add(new TestTakeable(id, &m_world.meshLog));
        Place(object, AnyPlace());
    }
    m_world.Write("fruit.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
    m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n-0.5\n0\n-0.5\n0\n0\n0\n"));
    for (int id = 6000; id < 6040; ++id)
        AddFruit(id);
    ExpectSameAsWalks();

    // Pets walk and grow; the keeper and the fruit move.
    for (int round = 0; round < 3; ++round) {
        for (Pet* pet : m_pets) {
            const VertexBase at = pet->GetPosition();
            Place(pet, at + VertexBase(Uniform(-3, 3), 0, Uniform(-3, 3)));
            if (pet->GetId() % 5 == 0)
                Printed([&] { pet->SetSize(Uniform(0.3f, 1.2f)); });
        }
        Place(m_world.keeper, AnyPlace());
        for (size_t i = round; i < m_fruits.size(); i += 2)
            Place(m_fruits[i], m_fruits[i]->GetPosition() + VertexBase(Uniform(-3, 3), 0, Uniform(-3, 3)));
        ExpectSameAsWalks();
    }

    // Some leave the room, some leave the game, new ones come.
    for (size_t i = 0; i < m_pets.size(); i += 9)
        m_world.Engine()->SetGameObjectRoom(m_pets[i]->GetId(), kRoom + 1);
    for (size_t i = 4; i < m_pets.size(); i += 11)
        m_world.Engine()->EraseGameObject(m_pets[i]->GetId());
    for (size_t i = 0; i < m_fruits.size(); i += 5)
        m_world.Engine()->EraseGameObject(m_fruits[i]->GetId());
    ExpectSameAsWalks();
    for (size_t i = 1; i < m_fruits.size(); i += 3)
        Place(m_fruits[i], AnyPlace());
    ExpectSameAsWalks();
    for (int id = 5400; id < 5450; ++id)
        AddPet(id);
    for (size_t i = 0; i < m_pets.size(); i += 9)
        Place(m_pets[i], AnyPlace());
    ExpectSameAsWalks();
}

TEST_F(PetRoomIndexTest, APetThatGoesLeavesNothingBehindInTheIndex)
{
    Pet* pet = AddPet(5000);
    const BoundingSphere everywhere(0, 0, 0, 500);
    ASSERT_EQ(PetRoomIndex::FindObjectsMeeting(0, kRoom, everywhere).size(), 2u);
    // Out of the registry and the level: the pet is deleted.
    m_world.Engine()->EraseGameObject(5000);
    m_world.level->RemoveGameObject(pet);
    m_pets.clear();
    // A new pet moving about reaches the index, which must not touch the
    // old one's place.
    Pet* other = AddPet(5001);
    Place(other, VertexBase(1, 0, 1));
    const std::vector<GameObject*>& found = PetRoomIndex::FindObjectsMeeting(0, kRoom, everywhere);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1], other);
}

// The registry holds one level at a time, and a room of the next level
// takes over the grid of the last level's room: both answer as walks over
// the registry would whenever they are asked about, whatever moved between.
TEST_F(PetRoomIndexTest, ARoomOfAnotherLevelTakesOverAGridAndBothStillAnswerAsWalks)
{
    for (int id = 5000; id < 5040; ++id)
        AddPet(id);
    ExpectSameAsWalks();
    // Pets of another level's room (level 1, room 2).
    std::vector<Pet*> others;
    for (int id = 5100; id < 5120; ++id) {
        Pet* pet = AddPet(id);
        others.push_back(pet);
        m_world.Engine()->AddGameObject(1, 2, SharedPtr<GameObject>(pet));
    }
    const BoundingSphere everywhere(0, 0, 0, 500);
    const std::vector<GameObject*> found = PetRoomIndex::FindObjectsMeeting(1, 2, everywhere);
    EXPECT_EQ(found, std::vector<GameObject*>(others.begin(), others.end()));
    // The first level's pets move meanwhile, and its room is asked again.
    for (Pet* pet : m_pets)
        Place(pet, AnyPlace());
    ExpectSameAsWalks();
    for (Pet* pet : others)
        Place(pet, VertexBase(600, 0, 600));
    EXPECT_TRUE(PetRoomIndex::FindObjectsMeeting(1, 2, everywhere).empty());
}

TEST_F(PetRoomIndexTest, ANearestSearchFromNoPlaceFindsNothing)
{
    // A placement read from a damaged record may hold "nan": no pet is at
    // any distance from such a point, as a walk over the room finds, and
    // the search must end.
    for (int id = 5000; id < 5010; ++id)
        AddPet(id);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const VertexBase points[] = {{nan, 0, 0}, {0, 0, nan}, {nan, nan, nan}, {inf, 0, 0}, {0, 0, -inf}};
    for (const VertexBase& point : points) {
        EXPECT_EQ(WalkNearest(point), nullptr);
        EXPECT_EQ(PetRoomIndex::FindNearestPet(0, kRoom, point, &IsHatchedVeg, nullptr), nullptr);
    }
}

}
}
