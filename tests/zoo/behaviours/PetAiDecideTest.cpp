/*
 * Places pets and fruits in a small test world, lets a pet notice some of them and checks which
 * actions it weighs and which it takes up. Decide does the main work: it passes the noticed
 * objects to the pet, sets the delay, switches the pet to the deciding behaviour and returns the
 * ranked candidates as text. Run then lets time pass, so that a test can see the choice carried
 * out or the decision made again. All tests share the fixture's world, whose objects are found by
 * id, so objects that exist together need different ids.
 */
#include "zoo/behaviours/PetAiDecide.h"
#include "zoo/lookup/ZooLookup.h"

#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/WallPoly.h"
#include "scene/solids/SolidComponent.h"
#include "zoo/behaviours/PetAiGoTo.h"
#include "zoo/food/PetFood.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr float kFrame = 1.0f / 32;
// Tests count up from these two, which lie far enough apart that pets and food don't meet.
constexpr int kPetId = 5000;
constexpr int kFoodId = 6000;

// A fruit whose going the test can see.
class CountedFood : public PetFood {
public:
    // The flag is borrowed and must outlive the food; null means that nobody is watching.
    explicit CountedFood(bool* isGone) : m_isGone(isGone) {}
    ~CountedFood() override
    {
        // Runs when the last shared pointer lets go, so the flag shows whether something still
        // holds the fruit after it has left the world.
        if (m_isGone)
            *m_isGone = true;
    }

private:
    bool* m_isGone;
};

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
    // Shares the edge between corners 1 and 2 with the first triangle. Starting from corner 2
    // keeps the same winding, so both normals point to +y; with two corners swapped this half
    // would face down.
    second.SetVertex(corners[2], 0);
    second.SetVertex(corners[1], 1);
    second.SetVertex(corners[3], 2);
    set.AddPoly(second);
}

// Its helpers are public: the case table's steps call them.
class PetAiDecideTest : public testing::Test {
public:
    PetAiDecideTest()
    {
        // Both kinds of fruit have the same contents and differ only by file name, so a test that
        // tells them apart does so by name alone.
        m_world.Write("fruit.leaf", LeafLines("4\n", 2, FloorSquare(), false, 1, 1));
        for (const char* name : {"fruit1.comp", "fruit2.comp"})
            m_world.Write(name, DataFile("1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n"));
    }

    // A hatched pet at the place, of the size given, its decision settled.
    Pet* AddHatched(int id, float x, float z, bool isCarnivore = false, float size = 0.5f)
    {
        Pet* pet = nullptr;
        Printed([&] {
            // A pet comes into the world as an egg; stage 1 makes it a hatched one.
            pet = m_world.AddPet(id, x, 0, z, isCarnivore);
            pet->SetStage(1);
            pet->SetSize(size);
        });
        // It stays where it is put: no hop, no fall.
        pet->SetFalling(false);
        pet->SetForwardVel(0);
        // Each pet has its own set of heights, so the floor is added for every pet and not once
        // for the world.
        AddFloor(*pet->GetHeights());
        return pet;
    }

    PetFood* AddFood(int id, const char* solid, float x, float z, bool* isGone = nullptr)
    {
        PetFood* food = new CountedFood(isGone);
        food->SetId(id);
        SharedPtr<SolidComponent> look = SolidComponent::LoadSolid(solid);
        // The solid bears its file name, the same text that the tests give to SetWanted.
        look->SetName(solid);
        food->SetSolid(look);
        Orientation at;
        at.SetVertex(VertexBase(x, 0, z));
        food->SetOrientation(at);
        return m_world.Add(food);
    }

    // The pet notices the objects, then decides at once with the delay;
    // answers the candidates as "<behaviour> <target id or -> <rank>".
    std::vector<std::string> Decide(Pet* pet, const std::vector<GameObject*>& noticed, float delay = 0)
    {
        // Noticing comes before the switch, because the switch itself runs the decision on what
        // the pet knows by then.
        for (GameObject* object : noticed)
            pet->UpdateNearby(object);
        // The delay is set first, so that it already applies to the decision made by the switch.
        pet->ReDecide(delay);
        std::string printed = Printed([&] { pet->SwitchBehaviour("pet-ai-decide", nullptr); });
        m_printed += printed;
        std::vector<std::string> lines;
        PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
        // An empty answer may also mean that the pet has some other behaviour, so a test that
        // expects no candidates checks the behaviour too.
        if (!decide)
            return lines;
        for (const DecideCandidate& c : decide->GetCandidates()) {
            char rank[32];
            // Six significant digits without trailing zeros: 997 stays "997", and the rounding
            // error of 0.6f / 6 disappears into "0.1".
            std::snprintf(rank, sizeof rank, "%g", c.rank);
            lines.push_back(std::string(c.behaviourName) + " " +
                            (c.target ? std::to_string(c.target->GetId()) : std::string("-")) + " " + rank);
        }
        return lines;
    }

    void Run(Pet* pet, float seconds)
    {
        // Rounds to the nearest frame, so that a quotient just below a whole number doesn't lose
        // one: 1 second is 32 frames, 1 second and a frame are 33.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        m_printed += Printed([&] {
            for (int frame = 0; frame < frames; ++frame)
                m_world.Step(kFrame, {pet});
        });
    }

    // The pet stands waiting for the seconds, its time at the stage
    // growing.
    void Wait(Pet* pet, float seconds)
    {
        // Puts the next decision 10 seconds past the end of the run, so the pet does nothing else
        // meanwhile.
        pet->ReDecide(seconds + 10);
        Run(pet, seconds);
    }

    ZooTestWorld m_world;
    std::string m_printed;
};

using Lines = std::vector<std::string>;

// Each case builds its own scene and gives the full candidate list, best first. The fixed ranks
// are 5000 for an egg, 2000 for eating, 10 for a task and 1 for foraging. Following food or prey
// ranks 1000 less the distance, so 3 away gives 997. Fleeing and following out of affection rank
// by the strength of the feeling divided by the distance: 0.6 / 8 = 0.075.
TEST_F(PetAiDecideTest, TheCandidatesOfEachSource)
{
    const struct {
        const char* what;
        std::function<Lines(PetAiDecideTest&)> run;
        Lines expected;
    } kCases[] = {
        {"wanted food within reach is eaten",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             pet->SetWanted("fruit1.comp");
             return t.Decide(pet, {t.AddFood(kFoodId, "fruit1.comp", 0.75f, 0)});
         },
         {"pet-ai-eat 6000 2000"}},
        {"wanted food beyond reach is followed, nearer first",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             pet->SetWanted("fruit1.comp");
             // The farther fruit is noticed first, so the expected order can only come from the
             // ranks.
             return t.Decide(pet, {t.AddFood(kFoodId, "fruit1.comp", 0, 7),
                                   t.AddFood(kFoodId + 1, "fruit1.comp", 3, 0)});
         },
         {"ai-follow2 6001 997", "ai-follow2 6000 993"}},
        {"food of another kind is ignored",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             pet->SetWanted("fruit2.comp");
             return t.Decide(pet, {t.AddFood(kFoodId, "fruit1.comp", 3, 0)});
         },
         {"ai-forage2 - 1"}},
        {"a pet that wants nothing ignores food",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             return t.Decide(pet, {t.AddFood(kFoodId, "fruit1.comp", 0.5f, 0)});
         },
         {"ai-forage2 - 1"}},
        {"a pet that wants nothing ignores food whose solid did not load",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             PetFood* food = t.AddFood(kFoodId, "fruit1.comp", 0.5f, 0);
             // An empty solid has no name to compare; the decision must get past it without using
             // it.
             food->SetSolid(SharedPtr<SolidComponent>());
             return t.Decide(pet, {food});
         },
         {"ai-forage2 - 1"}},
        {"a carnivore ignores eggs, carnivores and larger pets",
         [](PetAiDecideTest& t) {
             Pet* dino = t.AddHatched(kPetId, 0, 0, true, 0.6f);
             // Each of the three fails one condition only: the first is an egg, the second a
             // carnivore though smaller, the third larger, 0.7 against 0.6. The strong affection
             // set below gives no candidate either.
             Pet* egg = nullptr;
             Printed([&] { egg = t.m_world.AddPet(kPetId + 1, 3, 0, 0); });
             Pet* other = t.AddHatched(kPetId + 2, 0, 3, true, 0.5f);
             Pet* larger = t.AddHatched(kPetId + 3, 4, 0, false, 0.7f);
             dino->GetStats()->SetTypeAffection("pet", 0.9f);
             return t.Decide(dino, {egg, other, larger});
         },
         {"ai-forage2 - 1"}},
        {"a carnivore follows smaller prey and eats it within 2",
         [](PetAiDecideTest& t) {
             Pet* dino = t.AddHatched(kPetId, 0, 0, true, 0.6f);
             Pet* far = t.AddHatched(kPetId + 1, 5, 0);
             Pet* near = t.AddHatched(kPetId + 2, 0, 2);
             // Such a dislike would make a herbivore flee, yet no flee candidate appears for the
             // carnivore.
             dino->GetStats()->SetTypeAffection("pet", -0.9f);
             return t.Decide(dino, {far, near});
         },
         {"pet-ai-eat 5002 2000", "dino-follow 5001 995"}},
        {"a feared pet gives a flee candidate at any distance",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             Pet* near = t.AddHatched(kPetId + 1, 1, 0);
             Pet* far = t.AddHatched(kPetId + 2, 0, 8);
             pet->GetStats()->SetTypeAffection("pet", -0.6f);
             return t.Decide(pet, {near, far});
         },
         {"ai-flee2 5001 0.6", "ai-flee2 5002 0.075"}},
        {"a loved pet nearer than 4 gives nothing, farther one is followed",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             Pet* near = t.AddHatched(kPetId + 1, 3, 0);
             Pet* far = t.AddHatched(kPetId + 2, 0, 6);
             pet->GetStats()->SetTypeAffection("pet", 0.6f);
             return t.Decide(pet, {near, far});
         },
         {"ai-follow2 5002 0.1"}},
        {"affections for a type and for one object add up",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 0);
             Pet* other = t.AddHatched(kPetId + 1, 0, 7);
             pet->GetStats()->SetTypeAffection("pet", 0.4f);
             // Neither feeling is tested alone: 0.4 + 0.3 = 0.7, and 0.7 / 7 gives the rank 0.1.
             pet->GetStats()->AddObjectAffection(kPetId + 1, 0.3f);
             return t.Decide(pet, {other});
         },
         {"ai-follow2 5001 0.1"}},
        {"a fed pet lays an egg first",
         [](PetAiDecideTest& t) {
             // At x = 10 no task candidate joins the list, though the pet waits 121 seconds; the
             // last case, 2 away from the origin, gets one after 11.
             Pet* pet = t.AddHatched(kPetId, 10, 0);
             pet->SetWanted("fruit1.comp");
             pet->GetStats()->foodCount = 10;
             t.Wait(pet, 121);
             return t.Decide(pet, {t.AddFood(kFoodId, "fruit1.comp", 10.5f, 0)});
         },
         {"pet-ai-lay-egg - 5000", "pet-ai-eat 6000 2000"}},
        {"no egg while the zoo has its most pets",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 10, 0);
             pet->GetStats()->foodCount = 10;
             t.Wait(pet, 121);
             SetProgressionPetCountSource([] { return 50; });
             Lines lines = t.Decide(pet, {});
             // The source is shared by the whole program, so it is taken back before the case
             // returns; otherwise later cases would still count 50 pets.
             SetProgressionPetCountSource(nullptr);
             return lines;
         },
         {"ai-forage2 - 1"}},
        {"a pet near the keeper sets a task",
         [](PetAiDecideTest& t) {
             Pet* pet = t.AddHatched(kPetId, 0, 2);
             t.Wait(pet, 11);
             return t.Decide(pet, {});
         },
         {"pet-ai-set-task - 10"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ZooTestWorld& world = m_world;
        EXPECT_EQ(c.run(*this), c.expected);
        // The cases use the same ids again, so the objects of the last one must go first. A fresh
        // keeper then takes its place in the level, in room 0 and with nothing left over from the
        // case before.
        world.Engine()->ClearGameObjects();
        world.keeper = new PetPlayer;
        world.keeper->SetRoomId(0);
        world.level->AddGameObject(SharedPtr<GameObject>(world.keeper));
    }
}

// Equal ranks keep the order in which their sources added them (the
// noticed objects in id order), however long the list.
TEST_F(PetAiDecideTest, EqualRanksKeepTheirOrder)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    pet->SetWanted("fruit1.comp");
    // Forty fruits lying in one place, 5 away, and one nearer.
    std::vector<GameObject*> foods;
    // Forty is more than the short runs that common sort routines handle by insertion, which keeps
    // equal items in order by itself; a sort that isn't stable would show here.
    for (int i = 0; i < 40; ++i)
        foods.push_back(AddFood(kFoodId + i, "fruit1.comp", 3, 4));
    // Added last and with the highest id, but only 2 away: 1000 - 2 = 998 brings it to the front.
    foods.push_back(AddFood(kFoodId + 40, "fruit1.comp", 0, 2));
    const Lines lines = Decide(pet, foods);
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "ai-follow2 6040 998");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(lines[i + 1], "ai-follow2 " + std::to_string(kFoodId + i) + " 995");
}

TEST_F(PetAiDecideTest, TheChoiceIsTakenUpOnceTheDelayHasPassed)
{
    Pet* pet = AddHatched(kPetId, 0, 0);
    pet->SetWanted("fruit1.comp");
    PetFood* food = AddFood(kFoodId, "fruit1.comp", 0, 4);
    Decide(pet, {food}, 1.0f);
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    EXPECT_STREQ(decide->GetChosenName(), "ai-follow2");
    EXPECT_EQ(decide->GetChosenTarget(), food);
    EXPECT_FLOAT_EQ(decide->GetChosenRank(), 996);
    // After 32 frames exactly 1 second has passed, which is not yet more than the delay, so the
    // pet still waits. The one frame after it tips the balance.
    Run(pet, 1.0f);
    EXPECT_EQ(pet->GetBehaviour(), decide);
    Run(pet, kFrame);
    PetAiFollow2* follow = dynamic_cast<PetAiFollow2*>(pet->GetBehaviour());
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->GetTarget().GetPtr(), food);
}

TEST_F(PetAiDecideTest, WhileItWaitsThePetStandsAndFacesTheKeeper)
{
    Orientation keeperAt;
    keeperAt.SetVertex(VertexBase(10, 0, 0));
    m_world.keeper->SetOrientation(keeperAt);
    Pet* pet = AddHatched(kPetId, 0, 0);
    // Given a speed so that the stop can be seen: the decision sets it to 0 at once, before any
    // frame runs.
    pet->SetForwardVel(2);
    Decide(pet, {}, 2.0f);
    EXPECT_FLOAT_EQ(pet->GetForwardVel(), 0);
    Run(pet, kFrame);
    // The target of the turn is checked, not the heading itself, which may still be on its way.
    // The keeper stands on the +x side, which is 90 degrees.
    EXPECT_FLOAT_EQ(pet->GetHeadingInterpolator().GetTarget(), 90);
}

TEST_F(PetAiDecideTest, WithEverySourceOffTheDecisionRunsAgainAfterEachDelay)
{
    // With foraging off as well, nothing fills the empty list, and the pet has no choice to take
    // up.
    for (const char* key : {"ai-task", "ai-sleep", "ai-lay-egg", "ai-eat", "ai-follow-food", "ai-flee", "ai-follow",
                            "ai-forage"})
        m_world.Engine()->SetConfigValue(key, "n");
    Pet* pet = AddHatched(kPetId, 0, 0);
    EXPECT_TRUE(Decide(pet, {}, 1.0f).empty());
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    EXPECT_EQ(decide->GetChosenName(), nullptr);
    Run(pet, 1.0f + kFrame);
    // The same object as before: the decision is repeated in place and no new behaviour is made.
    EXPECT_EQ(pet->GetBehaviour(), decide);
    // Run again: the elapsed time started over.
    EXPECT_LT(decide->GetElapsed(), 2 * kFrame);
    Run(pet, 0.5f);
    // Time builds up again for half a second, so the repeat waits for a whole new delay and
    // doesn't run in every frame.
    EXPECT_NEAR(decide->GetElapsed(), 0.5f, 2 * kFrame);
}

// The chosen target was a plain pointer, and a decision that found nothing
// kept the previous choice, so that the pet went after an object that had
// left the game.
TEST_F(PetAiDecideTest, ADecisionThatFindsNothingForgetsTheLastChoice)
{
    // Otherwise foraging would be found in the second decision and replace the old choice by
    // itself.
    m_world.Engine()->SetConfigValue("ai-forage", "n");
    Pet* pet = AddHatched(kPetId, 0, 0);
    pet->SetWanted("fruit1.comp");
    bool isGone = false;
    PetFood* food = AddFood(kFoodId, "fruit1.comp", 0, 4, &isGone);
    Decide(pet, {food}, 1.0f);
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(pet->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    ASSERT_STREQ(decide->GetChosenName(), "ai-follow2");

    // The fruit leaves the game while the pet waits: the choice holds it.
    m_world.Engine()->EraseGameObject(kFoodId);
    // The engine and the level each hold the fruit; once both have let go, only the choice keeps
    // it alive.
    m_world.level->RemoveGameObject(food);
    EXPECT_FALSE(isGone);
    EXPECT_EQ(decide->GetChosenTarget(), food);

    // The next decision finds nothing and lets it go.
    decide->OnActivated();
    EXPECT_TRUE(decide->GetCandidates().empty());
    EXPECT_EQ(decide->GetChosenName(), nullptr);
    EXPECT_EQ(decide->GetChosenTarget(), nullptr);
    // The fruit is destroyed by now, so the food pointer must not be used from here on.
    EXPECT_TRUE(isGone);
    Run(pet, 1.0f + kFrame);
    EXPECT_EQ(pet->GetBehaviour(), decide);
}

// The base rank of -5 less the distance of 3 gives -8, below the 1 that foraging would have.
// Foraging still stays out, so the list being empty is what counts and not how poor its entries
// are.
TEST_F(PetAiDecideTest, ForageIsAddedOnlyToAnEmptyList)
{
    m_world.Engine()->SetConfigValue("ai-follow-food-rank", "-5");
    Pet* pet = AddHatched(kPetId, 0, 0);
    pet->SetWanted("fruit1.comp");
    EXPECT_EQ(Decide(pet, {AddFood(kFoodId, "fruit1.comp", 0, 3)}), Lines{"ai-follow2 6000 -8"});
}

TEST_F(PetAiDecideTest, ACarnivoreTracesItsCandidates)
{
    Pet* dino = AddHatched(kPetId + 1, 0, 0, true, 0.6f);
    Pet* prey = AddHatched(kPetId, 0, 5);
    m_printed.clear();
    Decide(dino, {prey});
    // The mark for the best one belongs to the trace and is not part of the candidate's own text,
    // as the check of ToString shows.
    EXPECT_EQ(m_printed,
              "DECIDE: Pet 5001: Pet 5001 rabbit-arms list of candidates.. size: 1\n"
              "Pet: 5001 (Pet 5001 rabbit-arms): dino-follow obj: 5000 (pet) rank: 995.000000 <-BEST!\n");
    PetAiDecide* decide = dynamic_cast<PetAiDecide*>(dino->GetBehaviour());
    ASSERT_NE(decide, nullptr);
    EXPECT_EQ(decide->GetCandidates().front().ToString(),
              "Pet: 5001 (Pet 5001 rabbit-arms): dino-follow obj: 5000 (pet) rank: 995.000000");
    // Built by hand without a target, to reach the text for a candidate that has no object.
    DecideCandidate alone;
    alone.behaviourName = "ai-forage2";
    alone.pet = dino;
    alone.rank = 1;
    EXPECT_EQ(alone.ToString(), "Pet: 5001 (Pet 5001 rabbit-arms): ai-forage2 obj: <none> rank: 1.000000");
    // A herbivore traces nothing.
    m_printed.clear();
    Decide(prey, {});
    EXPECT_EQ(m_printed, "");
}

// The touch of a fruit (at every collision pass) and each newcomer noticed
// made the pet decide again, which started the egg's wait anew: a pet
// standing at food never laid its egg.
TEST_F(PetAiDecideTest, APetAboutToLayAnEggIsNotStoppedByFoodOrNewcomers)
{
    Pet* pet = AddHatched(kPetId, 5, 0);
    pet->GetStats()->foodCount = 10;
    PetFood* food = AddFood(kFoodId, "fruit1.comp", 5, 0.5f);
    // Goes straight to laying, so the candidates and their ranks play no part.
    Printed([&] { pet->SwitchBehaviour("pet-ai-lay-egg", nullptr); });
    ASSERT_TRUE(pet->IsLayingEgg());
    // Ends as soon as the egg is there, or after 165 frames, about 5.2 seconds. The fruit touches
    // the pet in every frame, so a wait that began anew at each touch would never run out.
    for (int frame = 0; frame < 165 && !m_world.Engine()->GetGameObject(kPetId + 1); ++frame) {
        pet->OnObjectCollision(food);
        // The newcomer arrives after 1.25 seconds, in the middle of the wait. It takes the id two
        // above the pet's, because the loop looks for the egg under the next one.
        if (frame == 40)
            pet->UpdateNearby(AddHatched(kPetId + 2, 7, 0));
        Run(pet, kFrame);
    }
    Pet* egg = dynamic_cast<Pet*>(m_world.Engine()->GetGameObject(kPetId + 1).GetPtr());
    // Fails here if the loop ran out without an egg.
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->IsEgg());
    // Laying uses up all 10 of the food eaten.
    EXPECT_FLOAT_EQ(pet->GetStats()->foodCount, 0);
}

}
}
