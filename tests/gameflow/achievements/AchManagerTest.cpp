/*
 * Builds small zoos, has AchManager turn them into a list of labels and values, and compares that
 * list with the expected text. Pets supply the species, egg and grown counts, while the player's
 * counters and heart score supply the rest. The list is a snapshot: BuildList must run after the
 * zoo is set up and before labels and values are read. GetSpeciesCounts is tested without a built
 * list, straight from the pets.
 */
#include "gameflow/achievements/AchManager.h"

#include "engine/objects/GameObject.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr float kGrownSize = 1.2f;  // the largest pet size
// Just under the largest size, so such a pet counts for its species but not as fully grown.
constexpr float kYoungSize = 1.1f;

// A hatched pet of the species at the size, in room 0 (hatching counts
// for player 0's counter 1).
Pet* AddHatched(ZooTestWorld& zoo, int id, const std::string& species, float size)
{
    Pet* pet = zoo.AddPet(id);
    pet->SetSpecies(species);
    // Hatching reports the stars' and the trail's files, which the test
    // zoo does not have.
    Printed([pet] { pet->Hatch(); });
    // Set after hatching, so this size stands whatever hatching did to it.
    pet->SetSize(size);
    return pet;
}

void RaiseStat(PetPlayerInfo& player, int index, int times)
{
    for (int i = 0; i < times; ++i)
        player.IncStat(index);
}

// A zoo of room 0 with player 0 "Ann" and the pets a test adds.
class AchManagerTest : public ::testing::Test {
protected:
    Pet* AddHatched(const std::string& species, float size)
    {
        // The Tovu:: is needed: inside the class the member of the same name hides the free
        // function.
        return Tovu::AddHatched(m_zoo, m_nextId++, species, size);
    }
    Pet* AddEgg(const std::string& species)
    {
        Pet* pet = m_zoo.AddPet(m_nextId++);
        pet->SetSpecies(species);
        return pet;
    }
    // Raises the counter by value, so the result equals value only if it stood at 0. Counter 1
    // does not once a pet has hatched.
    void SetStat(int index, int value) { RaiseStat(*m_zoo.info, index, value); }
    Entries Build()
    {
        const int count = m_list.BuildList();
        Entries entries;
        for (int i = 0; i < count; ++i)
            entries.emplace_back(m_list.GetLabel(i), m_list.GetValue(i));
        return entries;
    }
    // Builds the list afresh and takes its last value, since the rating closes the list.
    std::string Rating()
    {
        const Entries entries = Build();
        return entries.empty() ? "<none>" : entries.back().second;
    }

    ZooTestWorld m_zoo;
    AchManager m_list;
    int m_nextId = 5000;
};

const std::set<std::string> kRandomTitles = {"Patient",     "Likeable", "Strict",    "A bit Lazy", "Kindly",
                                             "Fruit face", "Tree hugger", "explorer", "Pet lover",  "Buzy bee"};

// With two entries, index 2 is the first one past the end.
TEST_F(AchManagerTest, AnEmptyZooListsTheHeartScoreAndTheRating)
{
    EXPECT_EQ(Build(), (Entries{{"Your heart score", "0"}, {"Your rating", "Baby zookeeper"}}));
    // Out of range gives empty strings.
    EXPECT_EQ(m_list.GetLabel(2), "");
    EXPECT_EQ(m_list.GetValue(-1), "");
}

TEST(AchManager, TheRatingIsTheFirstTitleWhoseTestHolds)
{
    // Each row sits near a limit. At 30 hearts and 2 grown pets, 3 eaten gives "Heartless", but 2
    // eaten with 1 egg gives "Generous feeder". With 1 grown, 1 egg and 1 eaten no fixed title
    // fits, so one is drawn.
    const struct {
        int hearts, grown, young, eggs, eaten;
        const char* title;  // null: one of the ten drawn at random
    } kCases[] = {
        // Three grown pets and no eggs would be a generous feeder.
        {29, 3, 0, 0, 0, "Baby zookeeper"},
        {0, 0, 0, 0, 5, "Baby zookeeper"},
        {30, 2, 0, 0, 3, "Heartless"},
        {30, 2, 0, 1, 2, "Generous feeder"},
        {30, 0, 0, 0, 0, "Hatching expert"},
        // Pets that are not fully grown count for neither test.
        {30, 0, 4, 0, 0, "Hatching expert"},
        {30, 0, 0, 1, 0, nullptr},
        {30, 1, 0, 1, 1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.grown << " grown, " << c.young
                                        << " young, " << c.eggs << " eggs, " << c.eaten << " eaten");
        // A new zoo for each row keeps pets, hearts and counters from carrying over.
        ZooTestWorld zoo;
        AchManager list;
        int id = 5000;
        for (int i = 0; i < c.grown; ++i)
            AddHatched(zoo, id++, "cat", kGrownSize);
        for (int i = 0; i < c.young; ++i)
            AddHatched(zoo, id++, "cat", kYoungSize);
        for (int i = 0; i < c.eggs; ++i)
            zoo.AddPet(id++);
        zoo.info->AddToHeartScore(c.hearts);
        RaiseStat(*zoo.info, 0, c.eaten);
        const int count = list.BuildList();
        ASSERT_GE(count, 2);
        EXPECT_EQ(list.GetLabel(count - 1), "Your rating");
        if (c.title)
            EXPECT_EQ(list.GetValue(count - 1), c.title);
        else
            EXPECT_EQ(kRandomTitles.count(list.GetValue(count - 1)), 1u) << list.GetValue(count - 1);
    }
}

TEST_F(AchManagerTest, TheRandomTitleIsDrawnAgainAtEachBuild)
{
    // One egg, 30 hearts and nothing grown or eaten lead to the random titles.
    AddEgg("cat");
    m_zoo.info->AddToHeartScore(30);
    std::srand(7);
    std::set<std::string> titles;
    for (int i = 0; i < 40; ++i)
        titles.insert(Rating());
    // A title drawn once and kept would leave a single entry in the set.
    EXPECT_GT(titles.size(), 1u);
    for (const std::string& title : titles)
        EXPECT_EQ(kRandomTitles.count(title), 1u) << title;
}

TEST_F(AchManagerTest, SpeciesComeInNameOrderAndCountersThatAreZeroAreLeftOut)
{
    AddHatched("rabbit", kGrownSize);
    AddHatched("rabbit", kYoungSize);
    AddHatched("cat", kYoungSize);
    AddHatched("dog", kGrownSize);
    AddEgg("rabbit");
    // Neither a hidden pet nor one being eaten counts.
    AddHatched("ant", kGrownSize)->SetState(GameObject::kStateHidden);
    AddHatched("bee", kGrownSize)->SetState(GameObject::kStateDying);
    m_zoo.info->AddToHeartScore(31);
    SetStat(0, 1);
    SetStat(2, 12);
    SetStat(5, 40);
    // Counters 3 and 4 stay 0; 6 to 99 are never shown.
    SetStat(6, 9);
    // Six pets hatched, the ant and bee included, because counter 1 keeps counting pets that are
    // now hidden or dying. Fully grown are one rabbit and the dog, 2 in all, which beats 1 egg and
    // 1 eaten pet and so gives the rating.
    EXPECT_EQ(Build(), (Entries{{"Your heart score", "31"},
                                {"Number of cats", "1"},
                                {"Number of dogs", "1"},
                                {"Number of rabbits", "2"},
                                {"Number of eggs", "1"},
                                {"Number of eggs you hatched", "6"},
                                {"Number of fully grown pets", "2"},
                                {"Number of eaten pets", "1"},
                                {"Amount of fruit eaten", "12"},
                                {"Number of rocks moved", "40"},
                                {"Your rating", "Generous feeder"}}));
}

TEST_F(AchManagerTest, FencesAndGatesMovedAreListedBeforeRocks)
{
    // Three different values, so swapped counters would show.
    SetStat(3, 2);
    SetStat(4, 3);
    SetStat(5, 4);
    EXPECT_EQ(Build(), (Entries{{"Your heart score", "0"},
                                {"Number of Fences moved", "2"},
                                {"Number of Gates moved", "3"},
                                {"Number of rocks moved", "4"},
                                {"Your rating", "Baby zookeeper"}}));
}

TEST_F(AchManagerTest, SpeciesCountsAreFourPairsOfTheNamesTheServerKnows)
{
    AddHatched("rabbit", kYoungSize);
    AddHatched("rabbit", kGrownSize);
    AddHatched("cat", kYoungSize);
    // Eggs, and species of other names (the egg maker's "sqirrel" among
    // them), are not reported.
    AddEgg("cat");
    AddHatched("sqirrel", kYoungSize);
    AddHatched("dog", kYoungSize);
    Pet* dino = m_zoo.AddPet(m_nextId++, 0, 0, 0, true);
    Printed([dino] { dino->Hatch(); });
    AddHatched("rabbit", kYoungSize)->SetState(GameObject::kStateDying);
    // Filled beforehand to show that the call replaces old contents instead of appending.
    SpeciesCounts counts = {{9, 9}};
    m_list.GetSpeciesCounts(counts);
    // The dying rabbit is left out, so 2 remain of 3, and the cat's egg does not raise the single
    // cat.
    EXPECT_EQ(counts, (SpeciesCounts{{0, 2}, {1, 1}, {2, 0}, {3, 1}}));
    AddHatched("squirrel", kYoungSize);
    m_list.GetSpeciesCounts(counts);
    EXPECT_EQ(counts, (SpeciesCounts{{0, 2}, {1, 1}, {2, 1}, {3, 1}}));
}

}
}
