/*
 * Turns the live zoo and player 0's counters into the text rows of the achievements screen. Each
 * request walks the engine's object registry afresh into a PetCounts, so no count outlives a call
 * except as text in m_entries. The rating is chosen from those same counts and the heart score.
 * GetLabel and GetValue read the rows by index and give empty strings until BuildList has run,
 * whereas GetSpeciesCounts does its own walk and leaves the rows alone.
 */
#include "gameflow/achievements/AchManager.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/GameObject.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"

#include <cstdlib>
#include <map>

namespace Tovu {

namespace {

// The statistics counters of player 0's progress record.
enum Stat { kPetsEaten = 0, kEggsHatched = 1, kFruitEaten = 2, kFencesMoved = 3, kGatesMoved = 4, kRocksMoved = 5 };

// A pet counts as fully grown above this share of the largest pet size.
constexpr float kGrownShare = 0.99f;
constexpr int kBabyHearts = 29;

const char* const kRandomTitles[10] = {"Patient",     "Likeable",    "Strict",   "A bit Lazy", "Kindly",
                                       "Fruit face", "Tree hugger", "explorer", "Pet lover",  "Buzy bee"};

struct PetCounts {
    std::map<std::string, int> bySpecies;
    int eggs = 0;
    int grown = 0;
};

PetCounts CountPets()
{
    PetCounts counts;
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        const Pet* pet = dynamic_cast<const Pet*>(entry.second.GetPtr());
        if (!pet || pet->GetState() == GameObject::kStateHidden || pet->GetState() == GameObject::kStateDying)
            continue;
        // Eggs leave the loop here, so they enter neither the species counts nor the grown count:
        // two eggs and one rabbit give eggs 2 and rabbit 1.
        if (pet->IsEgg()) {
            ++counts.eggs;
            continue;
        }
        ++counts.bySpecies[pet->GetSpecies()];
        // With a largest size of 10, a pet of 9.95 is grown and one of 9.8 is not.
        if (pet->GetSize() / Pet::GetMaxSize() > kGrownShare)
            ++counts.grown;
    }
    return counts;
}

// The first test that holds decides, so their order matters. With 40 hearts, 2 grown and 3 eaten
// the title is "Heartless" whatever the eggs; with none eaten and 1 egg it is "Generous feeder".
// The last title is left for a zoo with no eggs, no grown pets and none eaten.
std::string RatingTitle(int hearts, const PetCounts& pets, int eaten)
{
    if (hearts <= kBabyHearts)
        return "Baby zookeeper";
    if (pets.grown < eaten)
        return "Heartless";
    if (pets.eggs < pets.grown)
        return "Generous feeder";
    if (pets.eggs != 0)
        return kRandomTitles[std::rand() % 10];
    return "Hatching expert";
}

}

int AchManager::BuildList()
{
    const PetCounts pets = CountPets();
    const PetPlayerInfo* player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
    // Without a zoo player every counter and the heart score read as 0.
    const auto stat = [player](int i) { return player ? player->GetStat(i) : 0; };
    const int hearts = player ? player->GetHearts() : 0;

    m_entries.clear();
    const auto addIfNotZero = [this](const char* label, int value) {
        if (value != 0)
            m_entries.emplace_back(label, ToString(value));
    };
    m_entries.emplace_back("Your heart score", ToString(hearts));
    // The map is sorted by name, so cats are listed before rabbits.
    for (const auto& species : pets.bySpecies)
        m_entries.emplace_back("Number of " + species.first + "s", ToString(species.second));
    addIfNotZero("Number of eggs", pets.eggs);
    addIfNotZero("Number of eggs you hatched", stat(kEggsHatched));
    addIfNotZero("Number of fully grown pets", pets.grown);
    addIfNotZero("Number of eaten pets", stat(kPetsEaten));
    addIfNotZero("Amount of fruit eaten", stat(kFruitEaten));
    addIfNotZero("Number of Fences moved", stat(kFencesMoved));
    addIfNotZero("Number of Gates moved", stat(kGatesMoved));
    addIfNotZero("Number of rocks moved", stat(kRocksMoved));
    m_entries.emplace_back("Your rating", RatingTitle(hearts, pets, stat(kPetsEaten)));
    return GetNumEntries();
}

std::string AchManager::GetLabel(int i) const
{
    return i >= 0 && i < GetNumEntries() ? m_entries[size_t(i)].first : std::string();
}

std::string AchManager::GetValue(int i) const
{
    return i >= 0 && i < GetNumEntries() ? m_entries[size_t(i)].second : std::string();
}

void AchManager::GetSpeciesCounts(SpeciesCounts& list) const
{
    // A name's place in this table is its key, so reordering it would change what the pairs mean.
    static const char* const kSpecies[4] = {"rabbit", "cat", "squirrel", "dino"};
    const PetCounts pets = CountPets();
    list.clear();
    for (int key = 0; key < 4; ++key) {
        const auto found = pets.bySpecies.find(kSpecies[key]);
        // A species the zoo lacks still gets its pair, with 0.
        list.emplace_back(key, found == pets.bySpecies.end() ? 0 : found->second);
    }
}

}
