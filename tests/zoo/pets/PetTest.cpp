/*
 * Takes pets through their lives in a small test zoo: lying as eggs, hatching, eating and growing,
 * being carried, noticing neighbours, being eaten, and going with their level. The fixture builds
 * the world and enters the play state, and the tests then add pets and food by id and call the
 * events, such as a landing or a meal, directly. Time mostly moves through the world's Step, which
 * is given the objects to run. The counts of herbivores, carnivores and eaten pets are static on
 * Pet, so they are shared by all pets and a test that plays several games in one world must reset
 * them.
 */
#include "zoo/pets/Pet.h"

#include "foundation/math/BoundingSphere.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/LevelWorkers.h"
#include "zoo/behaviours/PetAi.h"
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/lookup/ZooLookup.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/LoadRefusal.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A power of two, so float holds it exactly and sums of frames carry no rounding: 32 frames are
// exactly one second.
constexpr float kFrame = 1.0f / 32;
constexpr int kPetId = 5000;

// A pet whose last draw, as the test chooses, found it outside the view.
class UnseenVeg : public Veg {
public:
    void SetSeen(bool isSeen) { m_isSeen = isSeen; }
};

class PetTest : public testing::Test {
protected:
    PetTest()
    {
        PetTakeable::ActivateType("pet");
        PetTakeable::ActivateType("test-takeable");
        // The zoo is being played: messages reach their objects.
        m_world.Engine()->RegisterEngineState(kZooPlayStateName, new RecordingState(&m_log, "zoo"));
        // Registered so that the engine has a state to change to when the last herbivore is eaten.
        m_world.Engine()->RegisterEngineState(kGameOverStateName, new RecordingState(&m_log, "over"));
        m_world.Engine()->ChangeState(kZooPlayStateName, 1);
    }

    // The stage is set before the hatching. The returned pointer is borrowed: it must not be used
    // once the engine has erased the id and the level has been replaced. Without AddPet's last
    // argument the pet is a herbivore.
    Pet* AddHatched(int id, float x = 0, float z = 0)
    {
        Pet* pet = m_world.AddPet(id, x, 0, z);
        pet->SetStage(1);
        pet->Hatch();
        return pet;
    }

    TestTakeable* AddFood(int id)
    {
        return m_world.Add(new TestTakeable(id, &m_world.meshLog));
    }

    ZooTestWorld m_world;
    std::vector<std::string> m_log;
};

TEST_F(PetTest, APetIsBornAnEggInTheEggBehaviourDrawnFirst)
{
    Pet* pet = m_world.AddPet(kPetId);
    EXPECT_TRUE(pet->IsEgg());
    EXPECT_EQ(pet->GetStage(), 0);
    EXPECT_NE(dynamic_cast<PetAiEgg*>(pet->GetBehaviour()), nullptr);
    EXPECT_TRUE(pet->IsEarlyPass());
    EXPECT_STREQ(pet->GetTypeName(), "pet");
    // An egg has a single mesh, where the hatched rabbit has six, so the number of characters also
    // tells which stage is in use.
    EXPECT_EQ(pet->GetCharacters().size(), 1u);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
}

TEST_F(PetTest, AnEggDroppedFromTheKeepersHandsHatchesWhenItLandsStillJustDropped)
{
    // At 32 frames a second, 10 frames are about 0.31 s and 40 are 1.25 s, on either side of the
    // second or so for which a dropped egg in view stays in its dropped state.
    const struct {
        int framesBeforeLanding;
        bool isHatched;
    } kCases[] = {{0, true}, {10, true}, {40, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.framesBeforeLanding);
        // Gives the three eggs ids of their own, 5000, 5010 and 5040, since they share one world.
        const int id = kPetId + c.framesBeforeLanding;
        Pet* egg = m_world.AddPet(id);
        m_world.keeper->SetCarried(egg);
        EXPECT_EQ(m_world.GetHud()->GetText(0), "hatch");
        // Forgets what was played so far, so that the next check sees the click alone.
        m_world.ClearPlayed();
        ASSERT_TRUE(m_world.GetHud()->PressButton(0));
        // The button's click.
        EXPECT_EQ(m_world.Played(), std::vector<std::string>{"click.wav"});
        m_world.ClearPlayed();
        EXPECT_EQ(egg->GetState(), PetTakeable::kStateDropped);
        EXPECT_FLOAT_EQ(egg->GetForwardVel(), 3);
        EXPECT_FLOAT_EQ(egg->GetVerticalVel(), 0.1f);
        EXPECT_EQ(m_world.keeper->GetCarried(), nullptr);
        // A pet in view counts its drop time twice over: back in state 0
        // after about one second.
        for (int frame = 0; frame < c.framesBeforeLanding; ++frame)
            m_world.Step(kFrame, {egg});
        // The statistic runs on from row to row, so each row is measured against its value just
        // before the landing.
        const int hatchedBefore = m_world.info->GetStat(kStatEggsHatched);
        // The landing is reported by hand, which places it exactly after the row's frames.
        egg->HitGround();
        EXPECT_EQ(egg->IsEgg(), !c.isHatched);
        EXPECT_EQ(egg->GetStage(), c.isHatched ? 1 : 0);
        EXPECT_FLOAT_EQ(egg->GetSize(), c.isHatched ? 0.5f : 1.0f);
        EXPECT_EQ(egg->GetCharacters().size(), c.isHatched ? 6u : 1u);
        EXPECT_EQ(m_world.Played(), c.isHatched ? (std::vector<std::string>{"crunch.wav", "rubber_ducky.wav"})
                                                : std::vector<std::string>{});
        EXPECT_EQ(m_world.info->GetStat(kStatEggsHatched), hatchedBefore + (c.isHatched ? 1 : 0));
        if (c.isHatched) {
            // Hatching asks for a decision, but the deciding behaviour is given a delay of 2
            // first.
            EXPECT_TRUE(egg->IsDecisionPending());
            PetAiDecide* decide = dynamic_cast<PetAiDecide*>(egg->GetNamedBehaviour("pet-ai-decide").GetPtr());
            ASSERT_NE(decide, nullptr);
            EXPECT_FLOAT_EQ(decide->GetDelay(), 2.0f);
        }
    }
    // Two of the three eggs hatched; the one that landed too late is not counted.
    EXPECT_EQ(Pet::GetHerbivoreCount(), 2);
}

TEST_F(PetTest, AnEggStaysAnEggHoweverLongItLies)
{
    Pet* egg = m_world.AddPet(kPetId);
    // 640 frames of 1/32 s are 20 seconds.
    for (int frame = 0; frame < 640; ++frame)
        m_world.Step(kFrame, {egg});
    EXPECT_TRUE(egg->IsEgg());
    EXPECT_NE(dynamic_cast<PetAiEgg*>(egg->GetBehaviour()), nullptr);
    EXPECT_FALSE(egg->IsDecisionPending());
}

// Float steps of 0.1 from 0.5 end at 1.2000002, which the size refuses, so
// pets stopped at 1.1 and never grew up.
TEST_F(PetTest, EatingGrowsThePetByATenthUpToTheMaximumExactly)
{
    Pet* pet = AddHatched(kPetId);
    // A hatched pet starts at size 0.5, so the first meal brings it to 0.6 and the seventh to 1.2,
    // where it stays. Later meals still count towards the egg: the text changes at the ninth and
    // again at the tenth. A null text leaves the info text of that row unchecked.
    const struct {
        float size;
        const char* name;
        const char* sizeText;
    } kMeals[] = {
        {0.6f, "eaten: 1.000000", nullptr},
        {0.7f, "eaten: 2.000000", "This pet is still quite small."},
        {0.8f, "eaten: 3.000000", "This pet is still quite small."},
        {0.9f, "eaten: 4.000000", "This pet is quite big!"},
        {1.0f, "eaten: 5.000000", "This pet is quite big!"},
        {1.1f, "eaten: 6.000000", "This pet is nearly fully grown!"},
        {1.2f, "eaten: 7.000000", "This pet is fully grown.$Fully grown pets can lay eggs!@"
                                  "This pet needs more food to lay an egg. You can't lay an egg on an empty stomach!"},
        {1.2f, "eaten: 8.000000", "This pet is fully grown.$Fully grown pets can lay eggs!@"
                                  "This pet needs more food to lay an egg. You can't lay an egg on an empty stomach!"},
        {1.2f, "eaten: 9.000000", "This pet is fully grown.$Fully grown pets can lay eggs!@"
                                  "With a bit more food, this pet will lay an egg!"},
        {1.2f, "eaten: 10.000000", "This pet is fully grown.$Fully grown pets can lay eggs!@"
                                   "In fact, this pet is ready to lay an egg right now! It could happen at any time!"},
    };
    EXPECT_EQ(pet->GetInfoText(), "A rabbit$This pet is just a baby!");
    int id = 100;
    for (const auto& meal : kMeals) {
        SCOPED_TRACE(meal.name);
        // Each meal needs a new object, because the one just eaten is hidden and hidden food is
        // refused.
        TestTakeable* food = AddFood(id++);
        pet->Eat(food);
        EXPECT_EQ(food->GetState(), GameObject::kStateHidden);
        // Grown up means the maximum exactly; on the way the float steps
        // may stray a little.
        if (meal.size == 1.2f) {
            EXPECT_EQ(pet->GetSize(), 1.2f);
        } else {
            EXPECT_NEAR(pet->GetSize(), meal.size, 1e-5);
        }
        // The name is made from the meal count, a float printed with six decimals, so it keeps
        // climbing after the size has stopped.
        EXPECT_EQ(pet->GetName(), meal.name);
        EXPECT_FLOAT_EQ(pet->GetStats()->timeSinceLastMeal, 0);
        if (meal.sizeText) {
            EXPECT_EQ(pet->GetInfoText(), std::string("A rabbit$") + meal.sizeText);
        }
    }
    // Ten meals were counted, yet the feeding tip below was shown just once.
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 10);
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(),
              std::vector<std::string>{"As you feed your pets they will grow bigger."});
    // The sphere and shadow grew with the pet: 0.8 and 0.5 at size 1.
    EXPECT_NEAR(pet->GetSphereRadius(), 0.96f, 1e-5);
    // Both follow the final size: 0.8 * 1.2 = 0.96 and 0.5 * 1.2 = 0.6. The tolerance allows for
    // the rounding of the seven resizes on the way.
    EXPECT_NEAR(pet->GetShadowSize(), 0.6f, 1e-5);
}

TEST_F(PetTest, FoodThatIsGoneOrBeingEatenIsNotEaten)
{
    Pet* pet = AddHatched(kPetId);
    for (int state : {GameObject::kStateHidden, Pet::kStateBeingEaten}) {
        TestTakeable* food = AddFood(100 + state);
        food->SetState(state);
        pet->Eat(food);
        // Compared exactly, since a refused meal must not touch the size at all.
        EXPECT_EQ(pet->GetSize(), 0.5f);
        EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 0);
    }
}

// A size of 0 made the next resize divide by 0; stage numbers come from
// records and were used as indices unchecked.
TEST_F(PetTest, StagesAreRangeCheckedAndSizesOfZeroOrLessRefused)
{
    Pet* pet = m_world.AddPet(kPetId);
    // The pet has stages 0 and 1, so 2 is the first number past the end. A refusal must leave the
    // current stage and its mesh in place.
    for (int stage : {2, -1, 1000}) {
        EXPECT_FALSE(pet->SetStage(stage));
        EXPECT_EQ(pet->GetStage(), 0);
        EXPECT_EQ(pet->GetCharacters().size(), 1u);
    }
    // A pet that was given no stages refuses even stage 0 and is left without meshes.
    Veg empty;
    EXPECT_FALSE(empty.SetStage(0));
    EXPECT_TRUE(empty.GetCharacters().empty());

    // Starting from size 1, the refused values are zero, a negative, one above the maximum of 1.2,
    // and the size it already has. The one accepted value comes last, because the rows before it
    // expect the size to be 1 still.
    const struct {
        float size;
        bool isTaken;
        float sizeAfter;
    } kSizes[] = {{0, false, 1}, {-0.5f, false, 1}, {1.3f, false, 1}, {1, false, 1}, {0.5f, true, 0.5f}};
    for (const auto& c : kSizes) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(pet->SetSize(c.size), c.isTaken);
        EXPECT_FLOAT_EQ(pet->GetSize(), c.sizeAfter);
    }
    // The radius is 0.8 at size 1, so half the size gives 0.4.
    EXPECT_FLOAT_EQ(pet->GetSphereRadius(), 0.4f);
}

TEST_F(PetTest, SellPricesAndDisplayNames)
{
    Pet* pet = m_world.AddPet(kPetId);
    EXPECT_EQ(pet->GetSellPrice(), 100);
    EXPECT_EQ(pet->GetDisplayName(), "rabbit egg");
    EXPECT_EQ(pet->GetPickUpText(), "pick up rabbit egg");
    EXPECT_EQ(pet->GetInfoText(), "An egg.. I wonder what kind of pet will hatch from it ?");
    pet->SetStage(1);
    pet->Hatch();
    EXPECT_EQ(pet->GetSellPrice(), 200);
    EXPECT_EQ(pet->GetDisplayName(), "rabbit");
}

TEST_F(PetTest, GraveTextsNameTheSpeciesInEachOfTheSixWays)
{
    Pet* pet = m_world.AddPet(kPetId);
    std::set<std::string> texts;
    // The text is drawn with std::rand, so many seeds are tried and the set drops the repeats. Two
    // openings times three endings make six texts; comparing whole sets catches a missing one as
    // well as an unexpected one.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        texts.insert(pet->GetGraveText());
    }
    EXPECT_EQ(texts, (std::set<std::string>{
                         "In memory of your rabbit - Brutally eaten by a dinosaur",
                         "In memory of your rabbit - Savagely butchered by a dinosaur",
                         "In memory of your rabbit - Senselessly slaughtered by a dinosaur",
                         "RIP rabbit - Brutally eaten by a dinosaur",
                         "RIP rabbit - Savagely butchered by a dinosaur",
                         "RIP rabbit - Senselessly slaughtered by a dinosaur",
                     }));
}

TEST_F(PetTest, TheNearMenusOfAnEggAndOfAHatchedPet)
{
    Pet* pet = m_world.AddPet(kPetId);
    // Touching the keeper puts the pet at hand and brings up its menu. An egg has one button,
    // while a hatched herbivore has its info on button 0 and the picking up on button 1.
    pet->OnPlayerCollision(m_world.keeper);
    ASSERT_EQ(m_world.keeper->GetObjectAtHand(), pet);
    EXPECT_EQ(m_world.GetHud()->GetText(0), "pick up egg");
    EXPECT_FALSE(m_world.GetHud()->IsShown(1));
    pet->SetStage(1);
    pet->Hatch();
    // The menu is asked for again after the hatching, so that the buttons are set for the new
    // stage.
    pet->ShowNearMenu();
    EXPECT_EQ(m_world.GetHud()->GetText(0), "info");
    EXPECT_EQ(m_world.GetHud()->GetText(1), "pick up rabbit");
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts(),
              (std::vector<std::string>{"You can pick up this egg, then drop it to hatch it.",
                                        "Click on the Info button to see information about this pet."}));
    // Pressing the info button takes the menu away and shows the pet's text through the tutorial.
    ASSERT_TRUE(m_world.GetHud()->PressButton(0));
    EXPECT_FALSE(m_world.GetHud()->IsShown(0));
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts().back(), "A rabbit$This pet is just a baby!");
    // A dinosaur offers only its information.
    Pet* dino = m_world.AddPet(kPetId + 1, 0, 0, 0, true);
    dino->SetStage(1);
    dino->Hatch();
    dino->ShowNearMenu();
    EXPECT_TRUE(m_world.GetHud()->IsShown(0));
    EXPECT_FALSE(m_world.GetHud()->IsShown(1));
}

// The info button held a plain pointer to its pet; a pet sold or erased
// meanwhile was read after it was freed.
TEST_F(PetTest, TheInfoButtonOfAPetThatHasLeftTheGameShowsNothing)
{
    Pet* pet = AddHatched(kPetId);
    pet->ShowNearMenu();
    // The test holds the command itself, so it stays alive after the pet and the menu have gone.
    const SharedPtr<PetCommand> info = m_world.GetHud()->GetCommand(0);
    ASSERT_TRUE(info);
    // The keeper, the engine and the level are each made to let go of the pet. If one of them kept
    // it, the pet could live on and the test would prove nothing.
    m_world.keeper->ForgetObject(pet);
    m_world.Engine()->EraseGameObject(kPetId);
    m_world.level = SharedPtr<Level>(new Level);
    const size_t shown = m_world.GetTutorial()->GetShownTexts().size();
    // The command answers false and the number of texts shown stays the same.
    EXPECT_FALSE(info->Do());
    EXPECT_EQ(m_world.GetTutorial()->GetShownTexts().size(), shown);
}

// The nearby set held plain pointers ordered by address; an object sold
// (erased) meanwhile was read after it was freed.
TEST_F(PetTest, TheNearbySetForgetsObjectsThatHaveLeftTheGame)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    Pet* other = AddHatched(kPetId + 1, 3, 0);
    Pet* far = AddHatched(kPetId + 2, 30, 0);
    // Hatching leaves a decision pending, and this update uses it up. Without it the check after
    // the first neighbour would pass even if noticing did nothing.
    pet->Update();
    ASSERT_FALSE(pet->IsDecisionPending());
    pet->UpdateNearby(other);
    EXPECT_TRUE(pet->IsDecisionPending());
    pet->UpdateNearby(far);
    // The neighbour 3 away is kept and the one 30 away is not.
    ASSERT_EQ(pet->GetNearby().size(), 1u);
    EXPECT_EQ(pet->GetNearby()[0].GetPtr(), other);

    m_world.Engine()->EraseGameObject(kPetId + 1);
    m_world.level = SharedPtr<Level>(new Level);
    // The pointer to the neighbour must not be used from here on, so the checks ask for the set's
    // contents and for the id.
    EXPECT_TRUE(pet->GetNearby().empty());
    EXPECT_FALSE(pet->IsNearby(kPetId + 1));
}

TEST_F(PetTest, ANewNeighbourCallsForADecisionOnceAndNeverWhileEating)
{
    Pet* pet = AddHatched(kPetId);
    Pet* other = AddHatched(kPetId + 1, 2, 0);
    pet->Update();
    pet->UpdateNearby(other);
    ASSERT_TRUE(pet->IsDecisionPending());
    // Clears the first call for a decision; the same neighbour reported again must not raise
    // another.
    pet->Update();
    ASSERT_FALSE(pet->IsDecisionPending());
    pet->UpdateNearby(other);
    EXPECT_FALSE(pet->IsDecisionPending());

    // Gone, then back while the pet eats.
    other->SetState(GameObject::kStateDying);
    // A dying neighbour is dropped from the set. That makes its return below count as new, and the
    // pet's eating is then what holds the decision back.
    pet->UpdateNearby(other);
    EXPECT_FALSE(pet->IsNearby(kPetId + 1));
    other->SetState(0);
    pet->SwitchBehaviour("pet-ai-eat", nullptr);
    ASSERT_TRUE(pet->IsEating());
    pet->UpdateNearby(other);
    // Eating holds back the decision but not the noticing: the neighbour is in the set again.
    EXPECT_TRUE(pet->IsNearby(kPetId + 1));
    EXPECT_FALSE(pet->IsDecisionPending());
}

TEST_F(PetTest, AnEggNoticesNothing)
{
    Pet* egg = m_world.AddPet(kPetId);
    // Only 1 away, closer than the distances at which a hatched pet notices a neighbour, so the
    // egg's own state is what keeps the set empty.
    Pet* other = AddHatched(kPetId + 1, 1, 0);
    egg->UpdateNearby(other);
    egg->UpdateNearby(m_world.keeper);
    EXPECT_TRUE(egg->GetNearby().empty());
    EXPECT_FALSE(egg->IsDecisionPending());
}

TEST_F(PetTest, AnUnseenPetThinksOncePerSecondWhileItsTimersRunEveryFrame)
{
    // Built by hand because AddPet does not give this subclass. The id and the statistics are set
    // before the pet joins the world.
    UnseenVeg* pet = new UnseenVeg;
    pet->SetId(kPetId);
    pet->SetStats(SharedPtr<PetStats>(new PetStats));
    m_world.Add(pet);
    pet->SetSeen(false);
    PetAiEgg* egg = dynamic_cast<PetAiEgg*>(pet->GetBehaviour());
    ASSERT_NE(egg, nullptr);
    // The rest of the update ran at frames 1, 33 and 65.
    const struct {
        int frames;
        float behaviourTime;
    } kCases[] = {{1, 1 * kFrame}, {32, 1 * kFrame}, {33, 2 * kFrame}, {64, 2 * kFrame}, {65, 3 * kFrame}};
    int done = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frames);
        for (; done < c.frames; ++done)
            m_world.Step(kFrame, {pet});
        EXPECT_FLOAT_EQ(egg->GetElapsed(), c.behaviourTime);
        EXPECT_FLOAT_EQ(pet->GetTimeAtStage(), c.frames * kFrame);
        EXPECT_FLOAT_EQ(pet->GetStats()->timeSinceLastMeal, c.frames * kFrame);
        EXPECT_FLOAT_EQ(pet->GetStats()->secondTimer, c.frames * kFrame);
    }
    // Seen again, it runs every frame.
    pet->SetSeen(true);
    m_world.Step(kFrame, {pet});
    m_world.Step(kFrame, {pet});
    // Three passes while unseen and two in view make five frames of behaviour time.
    EXPECT_FLOAT_EQ(egg->GetElapsed(), 5 * kFrame);
}

TEST_F(PetTest, ACarriedPetSitsOnTheKeeperAndCountsNoTime)
{
    Pet* pet = AddHatched(kPetId);
    pet->OnPlayerCollision(m_world.keeper);
    // Button 1 picks up a hatched herbivore; button 0 would show its info.
    ASSERT_TRUE(m_world.GetHud()->PressButton(1));
    ASSERT_EQ(m_world.keeper->GetCarried(), pet);
    Orientation turned;
    turned.SetYRot(60);
    m_world.keeper->SetOrientation(turned);
    for (int frame = 0; frame < 8; ++frame)
        m_world.Step(kFrame, {pet});
    // The spin of each frame gives way to the keeper's turn when the pet
    // follows it.
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetYRot(), 60);
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetY(), 2);
    // Eight frames went by, a quarter of a second, and none of it was added while the pet was
    // carried.
    EXPECT_FLOAT_EQ(pet->GetTimeAtStage(), 0);
}

// Herbivores hatched, then the dinosaurs (by index) eat them in turn; the
// tutorial's text after the last meal, and whether the game is over.
TEST_F(PetTest, WhatTheTutorialSaysWhenAPetIsEaten)
{
    const char* kGameOverTail = "@I don't think you are very good at looking after your pets!*@I'm sure you will "
                                "improve though..*";
    // An eater is an index into the row's two dinosaurs, and the n-th meal takes the n-th
    // herbivore. With {3, {0, 1}} the first dinosaur leaves two pets and the second leaves one, so
    // the text says both "another one" and "only one pet left". The same index twice changes the
    // wording to "That dinosaur". The game is over when there are as many meals as herbivores.
    const struct {
        int herbivores;
        std::vector<int> eaters;
        std::string text;
        bool isGameOver;
    } kCases[] = {
        {3, {0}, "A dinosaur just ate one of your pets!*", false},
        {4, {0, 1}, "Another one of your pets just got eaten!*", false},
        {4, {0, 0}, "That dinosaur just ate another pet!*", false},
        {5, {0, 0, 0}, "That dinosaur just ate another pet! Do something to save your pets!*", false},
        {2, {0}, "Oh no! A dinosaur just ate one of your pets! Now you only have one pet left!*", false},
        {3, {0, 1}, "Another one of your pets just got eaten! Now you only have one pet left!*", false},
        {3, {0, 0}, "That dinosaur just ate another pet! Now you only have one pet left!*", false},
        {1, {0}, std::string("Your pet got eaten!") + kGameOverTail, true},
        {2, {0, 1}, std::string("Your last pet got eaten!") + kGameOverTail, true},
    };
    // Runs on through all rows, because they share one world and the ids must not repeat.
    int nextId = kPetId;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // The static counts and the tutorial both carry over from the row before. Without these
        // two resets an earlier game over would still be held and the meals of earlier rows would
        // change the wording.
        Pet::ResetCounters();
        m_world.GetTutorial()->Reset();
        std::vector<Pet*> prey;
        for (int i = 0; i < c.herbivores; ++i)
            prey.push_back(AddHatched(nextId++));
        std::vector<Pet*> dinos;
        for (int i = 0; i < 2; ++i) {
            dinos.push_back(m_world.AddPet(nextId++, 0, 0, 0, true));
            dinos.back()->SetStage(1);
        }
        // The two dinosaurs are at stage 1 as well, but they do not count as herbivores.
        ASSERT_EQ(Pet::GetHerbivoreCount(), c.herbivores);
        for (size_t i = 0; i < c.eaters.size(); ++i)
            dinos[c.eaters[i]]->Eat(prey[i]);
        EXPECT_EQ(Pet::GetHerbivoreCount(), c.herbivores - static_cast<int>(c.eaters.size()));
        EXPECT_EQ(Pet::GetEatenByDinosCount(), static_cast<int>(c.eaters.size()));
        // The feeding tip follows the first meal; the rest is what the
        // meals said.
        std::vector<std::string> said;
        for (const std::string& text : m_world.GetTutorial()->GetShownTexts())
            if (text != "As you feed your pets they will grow bigger.")
                said.push_back(text);
        // One text per meal. The feeding tip is left out above, since a reset tutorial shows it
        // again in the next row.
        ASSERT_EQ(said.size(), c.eaters.size());
        EXPECT_EQ(said.back(), c.text);
        if (c.isGameOver) {
            EXPECT_EQ(m_world.GetTutorial()->GetShowingText(), c.text);
        }
        EXPECT_EQ(m_world.GetTutorial()->IsHeld(), c.isGameOver);
        // The last one eaten is gone once the eater's message arrived.
        EXPECT_EQ(prey[c.eaters.size() - 1]->GetState(), GameObject::kStateHidden);
    }
    // The statistic is not touched by the resets, so it sums the meals of all nine rows:
    // 1+2+2+3+1+2+2+1+2 = 16.
    EXPECT_EQ(m_world.info->GetStat(kStatPetsEaten), 16);
}

// An egg eaten took one off the herbivores that only hatched pets count:
// with one herbivore left, the game ended while it lived.
TEST_F(PetTest, AnEatenEggLeavesTheHatchedHerbivoresCountAndTheGameGoesOn)
{
    Pet* herbivore = AddHatched(kPetId);
    Pet* egg = m_world.AddPet(kPetId + 1);
    Pet* dino = m_world.AddPet(kPetId + 2, 0, 0, 0, true);
    dino->SetStage(1);
    // Only the hatched herbivore counts, not the egg. The dinosaur counts from its stage being
    // set, without a call to Hatch.
    ASSERT_EQ(Pet::GetHerbivoreCount(), 1);
    ASSERT_EQ(Pet::GetCarnivoreCount(), 1);
    dino->Eat(egg);
    EXPECT_EQ(egg->GetState(), GameObject::kStateHidden);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 1);
    EXPECT_FALSE(m_world.GetTutorial()->IsHeld());
    // A pet set to its stage again is still one pet; eaten, it is taken
    // off once.
    herbivore->SetStage(1);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 1);
    dino->Eat(herbivore);
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 1);
    // This time the count reached 0 by way of a hatched pet, so the tutorial is held for the end
    // of the game.
    EXPECT_TRUE(m_world.GetTutorial()->IsHeld());
}

// The counts are of the pets of the levels that exist: a zoo that is left
// (the attract mode's, the one before a new start) counts for nothing in the
// next, and a pet eaten before is not taken off twice.
TEST_F(PetTest, ALevelThatGoesTakesItsPetsOffTheCounts)
{
    Pet* eaten = AddHatched(kPetId);
    AddHatched(kPetId + 1);
    AddHatched(kPetId + 2);
    // An egg goes along as well; it was not counted, so its going must not take anything off.
    m_world.AddPet(kPetId + 3);
    Pet* dino = m_world.AddPet(kPetId + 4, 0, 0, 0, true);
    dino->SetStage(1);
    dino->Eat(eaten);
    // Three hatched less one eaten. The eaten pet is still in the level, so taking it off again
    // when the level goes would end at -1 instead of 0.
    ASSERT_EQ(Pet::GetHerbivoreCount(), 2);
    ASSERT_EQ(Pet::GetCarnivoreCount(), 1);
    m_world.Engine()->ClearGameObjects();
    m_world.level = SharedPtr<Level>();
    Singleton<LevelServeOnFly>::Destroy();
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 0);
}

// A new game resets the counts before the zoo left before it goes (the
// start state resets them, then loads the player's zoo over a visited one):
// the pets of that zoo are no longer in the counts, and its going takes
// nothing off the new game's. The pets counted since still come off.
TEST_F(PetTest, AZooThatGoesAfterANewGameStartedLeavesTheNewCountsAlone)
{
    // Three herbivores and one dinosaur stand for the zoo that is left behind.
    std::vector<Pet*> left = {AddHatched(kPetId), AddHatched(kPetId + 1), AddHatched(kPetId + 2)};
    left.push_back(m_world.AddPet(kPetId + 3, 0, 0, 0, true));
    left.back()->SetStage(1);
    ASSERT_EQ(Pet::GetHerbivoreCount(), 3);
    ASSERT_EQ(Pet::GetCarnivoreCount(), 1);
    Pet::ResetCounters();
    Pet* played = AddHatched(kPetId + 4);
    ASSERT_EQ(Pet::GetHerbivoreCount(), 1);
    // Tells the old pets by hand that their level is gone. If they still took themselves off, the
    // herbivores would come to 1 - 3 = -2 and the carnivores to -1.
    for (Pet* pet : left)
        pet->OnLevelGone();
    EXPECT_EQ(Pet::GetHerbivoreCount(), 1);
    EXPECT_EQ(Pet::GetCarnivoreCount(), 0);
    // This pet was counted after the reset, so its going does lower the count.
    played->OnLevelGone();
    EXPECT_EQ(Pet::GetHerbivoreCount(), 0);
}

TEST_F(PetTest, TheLastHerbivoreEatenFadesToTheGameOverScreen)
{
    Pet* prey = AddHatched(kPetId);
    Pet* dino = m_world.AddPet(kPetId + 1, 0, 0, 0, true);
    dino->SetStage(1);
    dino->Eat(prey);
    ASSERT_TRUE(m_world.GetTutorial()->IsHeld());
    double time = 0;
    EngineState* over = m_world.Engine()->GetEngineState(kGameOverStateName).GetPtr();
    // Sets the engine's time and draws, as the fade needs, until the state changes. The limit of
    // 200 frames, 6.25 seconds, makes a missing change fail the test instead of hanging it.
    for (int frame = 0; frame < 200 && m_world.Engine()->GetCurrentState().GetPtr() != over; ++frame) {
        time += kFrame;
        m_world.Engine()->SetTime(time);
        m_world.Engine()->Draw();
    }
    EXPECT_EQ(m_world.Engine()->GetCurrentState().GetPtr(), over);
}

TEST_F(PetTest, AnEatenPetLeavesAGraveTheKeepersHandsAndSitsInItsEatersMouth)
{
    // The prey stands apart from its eater and is turned, so the checks can tell whose place the
    // grave takes and that it does not take over the turn of 70.
    Pet* prey = AddHatched(kPetId, 4, -2);
    Orientation turned = *prey->GetOrientation();
    turned.SetYRot(70);
    prey->SetOrientation(turned);
    // Puts the prey at the keeper's hand with its menu showing; being eaten has to undo both.
    prey->OnPlayerCollision(m_world.keeper);
    ASSERT_EQ(m_world.keeper->GetObjectAtHand(), prey);
    Pet* dino = m_world.AddPet(kPetId + 1, 5, 0, -1, true);
    dino->SetStage(1);
    m_world.ClearPlayed();
    // Fixes the random choice of the grave's text. The check below still looks only for "rabbit -
    // ", which all six texts contain.
    std::srand(3);
    dino->Eat(prey);
    EXPECT_EQ(m_world.keeper->GetObjectAtHand(), nullptr);
    EXPECT_FALSE(m_world.GetHud()->IsShown(0));
    EXPECT_EQ(m_world.Played(), (std::vector<std::string>{"crunch.wav", "lusk-churchbell1.wav"}));
    EXPECT_EQ(dino->GetPetsEaten(), 1);
    Grave* grave = dynamic_cast<Grave*>(m_world.Engine()->GetGameObject(8000).GetPtr());
    ASSERT_NE(grave, nullptr);
    EXPECT_FLOAT_EQ(grave->GetOrientation()->GetX(), 4);
    EXPECT_FLOAT_EQ(grave->GetOrientation()->GetZ(), -2);
    EXPECT_FLOAT_EQ(grave->GetOrientation()->GetYRot(), 0);
    EXPECT_NE(grave->GetText().find("rabbit - "), std::string::npos) << grave->GetText();
    // Gone at once ("pet-eaten-time" is 0), and it no longer holds its eater.
    EXPECT_EQ(prey->GetState(), GameObject::kStateHidden);
    // The prey remembers who ate it, even though its behaviour no longer has that pet as its
    // target.
    EXPECT_EQ(prey->GetEatenBy().GetPtr(), dino);
    EXPECT_FALSE(prey->GetBehaviour()->GetTarget());
}

TEST_F(PetTest, APetRecordReadsBackToTheSameBytes)
{
    // A pet as a plain game object of type "pet", as a level might hold it.
    SingleGameObjectFactory* factory = Singleton<SingleGameObjectFactory>::Instance();
    // The factory is a singleton, so this entry would outlast the test; the last line sets it back
    // to null.
    factory->Add(Pet::kTypeName, []() -> GameObject* { return new Veg; });
    const std::string record = "5003\npet\n0\n// Translation x, y, z\n2.000000\n0.500000\n-3.000000\n"
                               "// Rotation x, y, z\n0.000000\n45.000000\n0.000000\nend\n";
    LevelWorkerGameObjects worker;
    SharedPtr<File> in = MemoryFile(FactoryText(record));
    // An ASSERT inside the lambda leaves the lambda alone, so the null check on the pet is what
    // ends the test after a failed load.
    std::string printed = Printed([&] { ASSERT_TRUE(worker.Load(in.GetPtr())); });
    Pet* pet = dynamic_cast<Pet*>(worker.GetGameObject().GetPtr());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetId(), 5003);
    EXPECT_FLOAT_EQ(pet->GetOrientation()->GetYRot(), 45);
    SharedPtr<File> out = MemoryOutput();
    ASSERT_TRUE(worker.Save(out.GetPtr()));
    // Compares whole texts, so the comment lines and the six decimals must come back as well as
    // the values.
    EXPECT_EQ(MemoryText(out), FactoryText(record));

    LevelWorkerGameObjects broken;
    // The record stops after two of the three translation values, which must make the load fail
    // with this message.
    ExpectLoadRefused("5003\npet\n0\n2\n0.5\n", "Failed to load PetTakeable OR",
                      [&](File* file) { return broken.Load(file); });
    factory->Add(Pet::kTypeName, nullptr);
}

}
}
