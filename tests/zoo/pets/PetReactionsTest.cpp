#include "zoo/pets/Pet.h"

#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "world/objects/Portal.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/behaviours/PetAiGoTo.h"
#include "zoo/food/PetFood.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kPetId = 5000;
constexpr int kObjectId = 6000;

// A portal that only notes the ids of the objects that touch it.
class TouchedPortal : public Portal {
public:
    void OnObjectCollision(GameObject* other) override { touched.push_back(other ? other->GetId() : 0); }
    std::vector<int> touched;
};

// How a pet reacts to what happens around it: a meal of a dinosaur, food
// placed, a gate changed, the keeper coming into the room with something,
// and what it touches. The zoo is being played, so messages reach their
// objects.
class PetReactionsTest : public testing::Test {
protected:
    PetReactionsTest()
    {
        PetTakeable::ActivateType("pet");
        m_world.Engine()->RegisterEngineState(kZooPlayStateName, new RecordingState(&m_log, "zoo"));
        m_world.Engine()->RegisterEngineState(kGameOverStateName, new RecordingState(&m_log, "over"));
        m_world.Engine()->ChangeState(kZooPlayStateName, 1);
        m_world.Write("fruit.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        m_world.Write("fruit1.comp", DataFile("1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n"));
    }

    // A pet at the place, facing +z and standing still: hatched (its
    // first decision taken, none pending) or still an egg.
    Pet* AddPet(int id, float x, float z, bool isCarnivore = false, bool isHatched = true)
    {
        Pet* pet = nullptr;
        Printed([&] {
            pet = m_world.AddPet(id, x, 0, z, isCarnivore);
            if (isHatched)
                pet->SetStage(1);
        });
        pet->SetFalling(false);
        pet->SetForwardVel(0);
        return pet;
    }

    PetFood* AddFood(int id, float x, float z)
    {
        PetFood* food = new PetFood;
        food->SetId(id);
        SharedPtr<SolidComponent> look = SolidComponent::LoadSolid("fruit1.comp");
        EXPECT_TRUE(look);
        look->SetName("fruit1.comp");
        food->SetSolid(look);
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        food->SetOrientation(at);
        return m_world.Add(food);
    }

    TestTakeable* AddTakeable(int id, float x, float z)
    {
        TestTakeable* object = m_world.Add(new TestTakeable(id, &m_world.meshLog));
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        object->SetOrientation(at);
        return object;
    }

    void Switch(Pet* pet, const char* name, GameObject* target)
    {
        Printed([&] { pet->SwitchBehaviour(name, target); });
    }

    // The name the pet's current behaviour has in its map; "" for none.
    static std::string Current(Pet* pet)
    {
        for (const char* name :
             {"pet-ai-egg", "ai-follow2", "ai-flee2", "pet-ai-eat", "sleep", "pet-ai-eaten", "ai-forage2",
              "pet-ai-lay-egg", "pet-ai-set-task", "pet-ai-avoid", "gotosleep", "wakeup", "turn", "dino-follow",
              "pet-ai-decide"})
            if (pet->GetBehaviour() && pet->GetNamedBehaviour(name).GetPtr() == pet->GetBehaviour())
                return name;
        return "";
    }

    // The target of the pet's current behaviour.
    static GameObject* TargetOf(Pet* pet)
    {
        return pet->GetBehaviour() ? pet->GetBehaviour()->GetTarget().GetPtr() : nullptr;
    }

    ZooTestWorld m_world;
    std::vector<std::string> m_log;
};

TEST_F(PetReactionsTest, ADinosaursMealSendsTheHatchedHerbivoresOfItsRoomFleeingFromIt)
{
    Pet* dino = AddPet(kPetId, 0, 0, true);
    Pet* prey = AddPet(kPetId + 1, 0, 1.5f);
    Pet* close = AddPet(kPetId + 2, 3, 0);
    Pet* distant = AddPet(kPetId + 3, -40, 25);
    Pet* following = AddPet(kPetId + 4, 0, -6);
    Switch(following, "ai-follow2", close);
    Pet* egg = AddPet(kPetId + 5, 2, 2, false, false);
    Pet* otherDino = AddPet(kPetId + 6, -3, 0, true);
    Pet* elsewhere = AddPet(kPetId + 7, 1, 1);
    m_world.Engine()->SetGameObjectRoom(kPetId + 7, 1);

    // The chase ends at the prey: the dinosaur eats it.
    Switch(dino, "pet-ai-eat", prey);
    ASSERT_EQ(prey->GetEatenBy().GetPtr(), dino);

    for (Pet* herbivore : {close, distant, following}) {
        SCOPED_TRACE(herbivore->GetId());
        EXPECT_EQ(Current(herbivore), "ai-flee2");
        EXPECT_EQ(TargetOf(herbivore), dino);
    }
    // An egg sees nothing, a dinosaur fears nothing, and the other room
    // heard nothing.
    EXPECT_EQ(Current(egg), "pet-ai-egg");
    EXPECT_TRUE(egg->IsEgg());
    EXPECT_EQ(Current(otherDino), "pet-ai-decide");
    EXPECT_EQ(Current(elsewhere), "pet-ai-decide");
    EXPECT_EQ(Current(dino), "pet-ai-eat");
    EXPECT_TRUE(dino->IsEating());
}

// Each meal tells the herbivores that are in the room at that time, from
// afresh: one hatched between two meals flees too, one gone from the room
// stays as it was, and all flee from the latest eater.
TEST_F(PetReactionsTest, EachMealSendsTheHerbivoresOfTheRoomAtThatTimeFleeingFromItsEater)
{
    Pet* firstDino = AddPet(kPetId, 0, 0, true);
    Pet* firstPrey = AddPet(kPetId + 1, 0, 1.5f);
    Pet* secondDino = AddPet(kPetId + 2, 10, 0, true);
    Pet* secondPrey = AddPet(kPetId + 3, 10, 1.5f);
    Pet* stays = AddPet(kPetId + 4, 3, 0);
    Pet* leaves = AddPet(kPetId + 5, -3, 0);
    Pet* late = AddPet(kPetId + 6, 5, 5, false, false);

    Switch(firstDino, "pet-ai-eat", firstPrey);
    ASSERT_EQ(firstPrey->GetEatenBy().GetPtr(), firstDino);
    EXPECT_EQ(TargetOf(leaves), firstDino);
    EXPECT_EQ(Current(late), "pet-ai-egg");

    m_world.Engine()->SetGameObjectRoom(kPetId + 5, 1);
    Printed([&] { late->SetStage(1); });
    Switch(late, "pet-ai-decide", nullptr);
    Switch(secondDino, "pet-ai-eat", secondPrey);
    ASSERT_EQ(secondPrey->GetEatenBy().GetPtr(), secondDino);

    for (Pet* herbivore : {stays, late}) {
        SCOPED_TRACE(herbivore->GetId());
        EXPECT_EQ(Current(herbivore), "ai-flee2");
        EXPECT_EQ(TargetOf(herbivore), secondDino);
    }
    EXPECT_EQ(Current(leaves), "ai-flee2");
    EXPECT_EQ(TargetOf(leaves), firstDino);
}

// Food placed or a gate changed in the room: the pet's current behaviour
// says whether it would rather go there. A carnivore cares nothing for food.
TEST_F(PetReactionsTest, FoodPlacedOrAGateChangedIsFollowedWhenTheCurrentBehaviourWouldRatherHaveIt)
{
    enum Kind { kFood, kGate };
    const struct {
        const char* what;
        Kind kind;
        bool isCarnivore;
        bool isHatched;
        // Switched to before, with a pet this far ahead as its target (0:
        // none).
        const char* before;
        float targetAhead;
        bool isFollowed;
        const char* after;
    } kCases[] = {
        {"a deciding herbivore goes for the food", kFood, false, true, nullptr, 0, true, "ai-follow2"},
        {"a foraging herbivore goes for the food", kFood, false, true, "ai-forage2", 0, true, "ai-follow2"},
        {"food nearer than the pet followed wins", kFood, false, true, "ai-follow2", 8, true, "ai-follow2"},
        {"a nearer pet followed keeps the herbivore", kFood, false, true, "ai-follow2", 2, false, "ai-follow2"},
        {"a pet about to lay its egg stays", kFood, false, true, "pet-ai-lay-egg", 0, false, "pet-ai-lay-egg"},
        {"an egg stays an egg", kFood, false, false, nullptr, 0, false, "pet-ai-egg"},
        {"a deciding dinosaur ignores food", kFood, true, true, nullptr, 0, false, "pet-ai-decide"},
        {"a foraging dinosaur ignores food", kFood, true, true, "ai-forage2", 0, false, "ai-forage2"},
        {"a deciding herbivore goes to the gate", kGate, false, true, nullptr, 0, true, "ai-follow2"},
        {"a deciding dinosaur goes to the gate", kGate, true, true, nullptr, 0, true, "dino-follow"},
        {"a gate nearer than the prey chased wins", kGate, true, true, "dino-follow", 8, true, "dino-follow"},
        {"a nearer prey keeps the dinosaur chasing", kGate, true, true, "dino-follow", 2, false, "dino-follow"},
        {"an egg stays an egg at a gate", kGate, false, false, nullptr, 0, false, "pet-ai-egg"},
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case well apart from the others.
        const float x = 50.0f * index;
        const int id = kPetId + 10 * index;
        ++index;
        Pet* pet = AddPet(id, x, 0, c.isCarnivore, c.isHatched);
        GameObject* target = nullptr;
        if (c.targetAhead > 0)
            target = AddPet(id + 1, x, c.targetAhead);
        if (c.before)
            Switch(pet, c.before, target);
        ASSERT_EQ(TargetOf(pet), target);
        PetTakeable* object = nullptr;
        if (c.kind == kFood)
            object = AddFood(kObjectId + index, x, 4);
        else
            object = AddTakeable(kObjectId + index, x, 4);
        Printed([&] {
            if (c.kind == kFood)
                pet->OnFoodPlaced(object);
            else
                pet->OnGateChanged(object);
        });
        EXPECT_EQ(Current(pet), c.after);
        EXPECT_EQ(TargetOf(pet), c.isFollowed ? object : target);
        EXPECT_EQ(pet->IsNearby(object->GetId()), c.isFollowed);
        EXPECT_EQ(pet->IsEgg(), !c.isHatched);
    }
}

TEST_F(PetReactionsTest, NoFoodOrGateChangesNothing)
{
    Pet* pet = AddPet(kPetId, 0, 0);
    pet->OnFoodPlaced(nullptr);
    pet->OnGateChanged(nullptr);
    EXPECT_EQ(Current(pet), "pet-ai-decide");
    EXPECT_TRUE(pet->GetNearby().empty());
}

// The keeper comes into the room: a dinosaur there goes after what the
// keeper carries, when its current behaviour would rather have that.
TEST_F(PetReactionsTest, ADinosaurFollowsWhatTheKeeperCarriesIntoItsRoom)
{
    const struct {
        const char* what;
        bool isCarnivore;
        bool isHatched;
        // Switched to before, with a pet this far ahead as its target (0:
        // none).
        const char* before;
        float targetAhead;
        bool isCarrying;
        bool isFollowed;
        const char* after;
    } kCases[] = {
        {"a deciding dinosaur follows", true, true, nullptr, 0, true, true, "dino-follow"},
        {"a foraging dinosaur follows", true, true, "ai-forage2", 0, true, true, "dino-follow"},
        {"it follows rather than chase a farther prey", true, true, "dino-follow", 8, true, true, "dino-follow"},
        {"it keeps chasing a nearer prey", true, true, "dino-follow", 2, true, false, "dino-follow"},
        {"empty hands are not followed", true, true, nullptr, 0, false, false, "pet-ai-decide"},
        {"a dinosaur egg stays an egg", true, false, nullptr, 0, true, false, "pet-ai-egg"},
        {"a herbivore does not follow", false, true, nullptr, 0, true, false, "pet-ai-decide"},
        {"a foraging herbivore does not follow", false, true, "ai-forage2", 0, true, false, "ai-forage2"},
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const float x = 50.0f * index;
        const int id = kPetId + 10 * index;
        ++index;
        Pet* pet = AddPet(id, x, 0, c.isCarnivore, c.isHatched);
        GameObject* target = nullptr;
        if (c.targetAhead > 0)
            target = AddPet(id + 1, x, c.targetAhead);
        if (c.before)
            Switch(pet, c.before, target);
        ASSERT_EQ(TargetOf(pet), target);
        TestTakeable* carried = AddTakeable(kObjectId + index, x, 4);
        m_world.keeper->SetCarried(c.isCarrying ? carried : nullptr);
        ASSERT_EQ(m_world.keeper->GetCarried(), c.isCarrying ? carried : nullptr);
        // Carried, it is where the keeper holds it.
        Orientation held;
        held.SetVertex(VertexBase(x, 2, 4));
        carried->SetOrientation(held);
        Printed([&] { pet->OnRoomChanged(); });
        EXPECT_EQ(Current(pet), c.after);
        EXPECT_EQ(TargetOf(pet), c.isFollowed ? carried : target);
        EXPECT_EQ(pet->IsNearby(carried->GetId()), c.isFollowed);
        m_world.keeper->SetCarried(nullptr);
    }
}

// Following: the object is noticed (once however often it is followed)
// and becomes the target of the herbivore's follow or of the dinosaur's
// chase, which stops at the fruit's or the prey's eating distance.
TEST_F(PetReactionsTest, FollowingNoticesTheObjectAndChasesItAsTheKindOfPetDoes)
{
    enum Kind { kFood, kPet, kNothing };
    const struct {
        const char* what;
        bool isCarnivore;
        Kind kind;
        const char* after;
        float arriveDistance;
    } kCases[] = {
        {"a herbivore follows a fruit", false, kFood, "ai-follow2", 0.75f},
        {"a herbivore follows a pet", false, kPet, "ai-follow2", 2.0f},
        {"a dinosaur chases a pet", true, kPet, "dino-follow", 2.0f},
        {"a dinosaur goes to a fruit", true, kFood, "dino-follow", 0.75f},
        {"nothing to follow changes nothing", false, kNothing, "pet-ai-decide", 0},
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const float x = 50.0f * index;
        const int id = kPetId + 10 * index;
        ++index;
        Pet* pet = AddPet(id, x, 0, c.isCarnivore);
        GameObject* object = nullptr;
        if (c.kind == kFood)
            object = AddFood(kObjectId + index, x, 5);
        else if (c.kind == kPet)
            object = AddPet(id + 1, x, 5);
        Printed([&] {
            pet->Follow(object);
            pet->Follow(object);
        });
        EXPECT_EQ(Current(pet), c.after);
        EXPECT_EQ(TargetOf(pet), object);
        std::vector<GameObject*> noticed;
        for (const SharedPtr<GameObject>& seen : pet->GetNearby())
            noticed.push_back(seen.GetPtr());
        EXPECT_EQ(noticed, object ? std::vector<GameObject*>{object} : std::vector<GameObject*>{});
        if (PetAiGoTo* goTo = dynamic_cast<PetAiGoTo*>(pet->GetBehaviour())) {
            EXPECT_FLOAT_EQ(goTo->GetArriveDistance(), c.arriveDistance);
        } else {
            EXPECT_EQ(c.kind, kNothing);
        }
    }
}

// What a pet touches: a portal is told of the pet; a fruit on the ground
// makes the pet decide again a tenth of a second later; nothing else
// matters, and an egg touches nothing.
TEST_F(PetReactionsTest, APortalIsToldOfThePetAndAFruitOnTheGroundCallsForADecision)
{
    enum Kind { kPortal, kFood, kFoodOnTree, kTakeable, kPet, kNothing };
    const struct {
        const char* what;
        bool isHatched;
        const char* before;
        Kind kind;
        bool isPortalTold;
        bool isDecisionPending;
    } kCases[] = {
        {"a portal", true, nullptr, kPortal, true, false},
        {"a fruit", true, nullptr, kFood, false, true},
        {"a fruit touched while foraging", true, "ai-forage2", kFood, false, true},
        {"a fruit still on its tree", true, nullptr, kFoodOnTree, false, false},
        {"a takeable that is no fruit", true, nullptr, kTakeable, false, false},
        {"another pet", true, nullptr, kPet, false, false},
        {"nothing", true, nullptr, kNothing, false, false},
        {"a fruit, about to lay an egg", true, "pet-ai-lay-egg", kFood, false, false},
        {"a portal, for an egg", false, nullptr, kPortal, false, false},
        {"a fruit, for an egg", false, nullptr, kFood, false, false},
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const float x = 50.0f * index;
        const int id = kPetId + 10 * index;
        ++index;
        Pet* pet = AddPet(id, x, 0, false, c.isHatched);
        if (c.before)
            Switch(pet, c.before, nullptr);
        ASSERT_FALSE(pet->IsDecisionPending());
        const std::string before = Current(pet);
        TouchedPortal portal;
        GameObject* other = nullptr;
        switch (c.kind) {
        case kPortal:
            other = &portal;
            break;
        case kFood:
        case kFoodOnTree:
            other = AddFood(kObjectId + index, x, 0.5f);
            if (c.kind == kFoodOnTree)
                other->SetState(PetFood::kStateOnTree);
            break;
        case kTakeable:
            other = AddTakeable(kObjectId + index, x, 0.5f);
            break;
        case kPet:
            other = AddPet(id + 1, x, 0.5f);
            break;
        case kNothing:
            break;
        }
        pet->OnObjectCollision(other);
        EXPECT_EQ(portal.touched, c.isPortalTold ? std::vector<int>{id} : std::vector<int>{});
        EXPECT_EQ(pet->IsDecisionPending(), c.isDecisionPending);
        // Only the next update decides.
        EXPECT_EQ(Current(pet), before);
        if (c.isDecisionPending) {
            PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetNamedBehaviour("pet-ai-decide").GetPtr());
            ASSERT_NE(decide, nullptr);
            EXPECT_FLOAT_EQ(decide->GetDelay(), 0.1f);
        }
    }
}

}
}
