/*
 * Ranks what a pet could do next and switches it to the best choice. OnActivated resets the time
 * and decides at once: the sources fill lists shared by all pets, an index over them is sorted,
 * and the winner is stored in the behaviour itself. Update then waits out the delay and hands the
 * stored name and target to SwitchBehaviour, or starts over when nothing was chosen. The delay has
 * to be set before activation, which tests it to see whether the pet should stand still. The next
 * decision overwrites the shared lists, so only the stored choice lasts until the switch.
 */
#include "zoo/behaviours/PetAiDecide.h"

#include "foundation/core/CastByType.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "zoo/food/PetFood.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"

#include <algorithm>
#include <cstdio>

namespace Tovu {

namespace {

// Candidates keep these names as bare pointers and Update passes them on after the delay, so a
// name must outlive the decision, as a string literal does.
constexpr const char* kSetTaskName = "pet-ai-set-task";
constexpr const char* kSleepName = "gotosleep";
constexpr const char* kLayEggName = "pet-ai-lay-egg";
constexpr const char* kEatName = "pet-ai-eat";
constexpr const char* kFleeName = "ai-flee2";
constexpr const char* kFollowName = "ai-follow2";
constexpr const char* kDinoFollowName = "dino-follow";
constexpr const char* kForageName = "ai-forage2";
// Affections between these add nothing.
constexpr float kFearLimit = -0.5f;
// Both limits are exclusive: a summed affection of exactly 0.5 or -0.5 adds nothing.
constexpr float kLoveLimit = 0.5f;
// Starting room, not a limit: a longer list still grows and then keeps the larger storage.
constexpr size_t kCandidatesRoom = 1024;


// The lists of the decision being made; one decision never runs inside
// another, so all pets share them, and they keep their room.
struct DecideLists {
    // Room for the decisions of a pet in a crowd, so that they seldom grow.
    DecideLists()
    {
        candidates.reserve(kCandidatesRoom);
        order.reserve(kCandidatesRoom);
        sorted.reserve(kCandidatesRoom);
        nearby.reserve(kCandidatesRoom);
    }
    std::vector<DecideCandidate> candidates;
    // The order in which each candidate was added, beside it.
    std::vector<int> order;
    std::vector<DecideCandidate> sorted;
    // What the pet has noticed, held while the decision runs.
    std::vector<SharedPtr<GameObject>> nearby;
};

DecideLists& Lists()
{
    static DecideLists s_lists;
    return s_lists;
}

// Matches the exact text, so "Y" or "yes" leaves a source off.
bool Flag(const char* key)
{
    return Engine()->GetConfigValue(key) == "y";
}

float Value(const char* key)
{
    return Engine()->GetConfigFloat(key);
}

// Falls back to the position for an object without a bounding sphere, so affection distances can
// be measured to it as well.
VertexBase CentreOf(GameObject* object)
{
    const BoundingSphere* sphere = object->GetBoundingSphere();
    return sphere ? sphere->GetCentre() : object->GetPosition();
}

}

// Text beyond 511 characters is cut, because Format writes into the fixed buffer.
std::string DecideCandidate::ToString() const
{
    char text[512];
    Format(text, sizeof text);
    return text;
}

void DecideCandidate::Format(char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return;
    // A candidate without a pet prints id 0 and a placeholder mesh, so a default-made one can be
    // formatted too.
    const int petId = pet ? pet->GetId() : 0;
    const char* mesh = pet ? pet->GetFirstMeshName() : "<pet with no mesh>";
    const char* name = behaviourName ? behaviourName : "";
    if (target) {
        std::snprintf(buffer, size, "Pet: %d (Pet %d %s): %s obj: %d (%s) rank: %f", petId, petId, mesh, name,
                      target->GetId(), target->GetTypeName(), rank);
    } else {
        std::snprintf(buffer, size, "Pet: %d (Pet %d %s): %s obj: <none> rank: %f", petId, petId, mesh, name, rank);
    }
}

// The values fill Settings by position, so they must stay in the order of its fields. Mixing up a
// flag and a number does not compile, but two swapped ranks or distances would go unnoticed.
PetAiDecide::PetAiDecide()
    : m_settings{Flag("ai-task"),
                 Value("ai-set-task-rank"),
                 Flag("ai-sleep"),
                 Value("ai-gotosleep-rank"),
                 Flag("ai-lay-egg"),
                 Value("ai-lay-egg-rank"),
                 Value("max-num-pets"),
                 Flag("ai-eat"),
                 Value("ai-eat-rank"),
                 Flag("ai-follow-food"),
                 Value("ai-follow-food-rank"),
                 Value("food-eat-dist"),
                 Value("dino-eat-dist"),
                 Value("carnivore_size_mult"),
                 Flag("ai-flee"),
                 Flag("ai-follow"),
                 Value("love-min-dist"),
                 Flag("ai-forage"),
                 Value("ai-forage-rank")}
{
}

PetAiDecide::~PetAiDecide() = default;

void PetAiDecide::OnActivated()
{
    // Comes first because it puts the elapsed time back to 0, from which Update measures the
    // delay.
    PetAi::OnActivated();
    Pet* pet = GetPet();
    if (!pet)
        return;
    // With no delay the pet keeps its speed and animation, so a quick decision does not interrupt
    // its movement.
    if (m_delay > 0) {
        pet->SetAnimStandAll();
        pet->SetForwardVel(0);
    }
    Decide(pet);
}

const std::vector<DecideCandidate>& PetAiDecide::GetCandidates()
{
    return Lists().candidates;
}

// Runs the sources in a fixed order, since that order settles equal ranks and the forage source
// depends on what came before it. The result is left sorted in the shared list, with the best
// entry copied into the members.
void PetAiDecide::Decide(Pet* pet)
{
    DecideLists& lists = Lists();
    std::vector<DecideCandidate>& candidates = lists.candidates;
    candidates.clear();
    AddTaskCandidate(pet);
    AddSleepCandidate(pet);
    AddLayEggCandidate(pet);
    // Held while the candidates point at them.
    pet->GetNearby(lists.nearby);
    for (const SharedPtr<GameObject>& object : lists.nearby)
        AddObjectCandidates(pet, object.GetPtr());
    AddForageCandidate(pet);
    // Highest rank first, equal ranks in the order they were added: a
    // stable sort, without the buffer std::stable_sort would allocate.
    std::vector<int>& order = lists.order;
    // Sorting indices leaves the candidates in place, so the comparison can read their ranks
    // throughout and use the index itself to break ties.
    order.resize(candidates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Ranks 3, 7, 7 start as indices 0, 1, 2 and end as 1, 2, 0: the two sevens come first and
    // keep their order.
    std::sort(order.begin(), order.end(), [&candidates](int a, int b) {
        return candidates[a] < candidates[b] || (!(candidates[b] < candidates[a]) && a < b);
    });
    lists.sorted.clear();
    for (const int i : order)
        lists.sorted.push_back(candidates[i]);
    // Swapping puts the sorted list where Trace and GetCandidates read it, and both vectors keep
    // their storage for the next decision.
    candidates.swap(lists.sorted);
    if (pet->IsCarnivore())
        Trace(pet);
    // An earlier choice has to be dropped here, or Update would switch to it once the delay had
    // passed.
    if (candidates.empty()) {
        ForgetChoice();
    } else {
        const DecideCandidate& best = candidates.front();
        m_chosenName = best.behaviourName;
        m_chosenTarget = SharedPtr<GameObject>(best.target);
        m_chosenPet = best.pet;
        m_chosenRank = best.rank;
    }
    // Ends the hold on the noticed objects. From here the candidates' targets may only be
    // compared; the chosen one survives through its own counted pointer.
    lists.nearby.clear();
}

void PetAiDecide::ForgetChoice()
{
    m_chosenName = nullptr;
    m_chosenTarget = SharedPtr<GameObject>();
    m_chosenPet = nullptr;
    m_chosenRank = 0;
}

// Has to run after the sorted list is swapped in, because it marks index 0 as the best.
void PetAiDecide::Trace(Pet* pet) const
{
    const std::vector<DecideCandidate>& candidates = Lists().candidates;
    std::printf("DECIDE: Pet %d: Pet %d %s list of candidates.. size: %d\n", pet->GetId(), pet->GetId(),
                pet->GetFirstMeshName(), static_cast<int>(candidates.size()));
    char line[512];
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].Format(line, sizeof line);
        std::printf("%s%s\n", line, i == 0 ? " <-BEST!" : "");
    }
}

// Does its own time keeping instead of calling the base update, so the delay, and not the
// behaviour's time limit, ends the wait.
void PetAiDecide::Update()
{
    Pet* pet = GetPet();
    if (!pet)
        return;
    m_elapsed += Engine()->GetDeltaTime();
    // The test is strict: even a delay of 0 needs an update with some time in it before the switch
    // happens.
    if (m_elapsed > m_delay) {
        if (m_chosenName) {
            // Held: the switch lets go of this behaviour's hold on nothing,
            // but the new behaviour may take the object out of the game.
            const SharedPtr<GameObject> target = m_chosenTarget;
            // The behaviour switched to holds the target now; kept here too,
            // a dinosaur chasing a herbivore that flees from it would hold
            // the two in a ring.
            m_chosenTarget = SharedPtr<GameObject>();
            pet->SwitchBehaviour(m_chosenName, target.GetPtr());
        } else {
            // Resets the elapsed time and gathers again, so a pet with nothing to do decides once
            // per delay.
            OnActivated();
        }
        // The pet may already be driven by its new behaviour, so the turn towards the player below
        // must not follow a switch.
        return;
    }
    if (GameObject* player = GetPlayerObject(0))
        TurnTowards(HeadingBetween(pet->GetPosition(), player->GetPosition()));
}

bool PetAiDecide::IsBetterTarget(GameObject*)
{
    return true;
}

// Appends to the shared list. The position matters, as it decides between candidates of equal
// rank.
void PetAiDecide::AddCandidate(const char* name, GameObject* target, Pet* pet, float rank)
{
    DecideCandidate candidate;
    candidate.behaviourName = name;
    candidate.target = target;
    candidate.pet = pet;
    candidate.rank = rank;
    Lists().candidates.push_back(candidate);
}

void PetAiDecide::AddTaskCandidate(Pet* pet)
{
    if (m_settings.isTaskOn && pet->CanSetTask())
        AddCandidate(kSetTaskName, nullptr, pet, m_settings.taskRank);
}

void PetAiDecide::AddSleepCandidate(Pet* pet)
{
    if (m_settings.isSleepOn && pet->IsTired())
        AddCandidate(kSleepName, nullptr, pet, m_settings.sleepRank);
}

void PetAiDecide::AddLayEggCandidate(Pet* pet)
{
    // The count must be below the limit before laying: with a limit of 20, a pet may lay at 19 but
    // not at 20.
    if (m_settings.isLayEggOn && pet->CanLayEgg() && GetProgressionPetCount() < m_settings.maxPets)
        AddCandidate(kLayEggName, nullptr, pet, m_settings.layEggRank);
}

// Tries prey, then food, then affection, stopping at the first that claims the object. An object
// being eaten, hidden or frozen gives no candidate.
void PetAiDecide::AddObjectCandidates(Pet* pet, GameObject* object)
{
    const int state = object->GetState();
    if (state == Pet::kStateBeingEaten || state == GameObject::kStateHidden || state == GameObject::kStateFrozen)
        return;
    if (AddPreyCandidate(pet, object) || AddFoodCandidate(pet, object))
        return;
    AddAffectionCandidates(pet, object);
}

// For a carnivore every pet is handled here, even one it cannot hunt, so affection never makes a
// carnivore follow or flee another pet.
bool PetAiDecide::AddPreyCandidate(Pet* pet, GameObject* object)
{
    if (!pet->IsCarnivore())
        return false;
    Pet* prey = CastByType<Pet>(object);
    if (!prey)
        return false;
    // Carnivores, pets at stage 0 and pets too large are no prey. With a multiplier of 1.5, prey
    // of size 2 needs a hunter of size 3 or more.
    if (prey->IsCarnivore() || prey->GetStage() == 0 || prey->GetSize() * m_settings.carnivoreSizeMult > pet->GetSize())
        return true;
    AddEatOrFollowCandidate(pet, object, m_settings.dinoEatDistance);
    return true;
}

// Food the pet does not want still counts as handled, so a non-carnivore neither follows nor flees
// it out of affection. A carnivore answers false instead, which passes food on to the affection
// source.
bool PetAiDecide::AddFoodCandidate(Pet* pet, GameObject* object)
{
    if (pet->IsCarnivore())
        return false;
    PetFood* food = CastByType<PetFood>(object);
    if (!food)
        return false;
    // A pet that wants nothing never chooses food, not even a fruit whose
    // solid did not load (its type is empty too).
    const std::string& wanted = pet->GetWanted();
    if (!wanted.empty() && food->GetFoodType() == wanted)
        AddEatOrFollowCandidate(pet, object, m_settings.foodEatDistance);
    return true;
}

void PetAiDecide::AddAffectionCandidates(Pet* pet, GameObject* object)
{
    const SharedPtr<PetStats> stats = pet->GetStats();
    if (!stats)
        return;
    // Feelings for the type and for this one object add up: -0.3 and -0.4 make -0.7, enough to
    // flee although neither is alone.
    const float c = stats->GetTypeAffection(object->GetTypeName()) + stats->GetObjectAffection(object->GetId());
    const float d = (CentreOf(object) - CentreOf(pet)).Length();
    // Dividing by the distance makes near objects matter more: an affection of -0.8 ranks 0.2 at
    // distance 4 and 0.4 at distance 2. Following also needs more than the minimum distance, so a
    // pet already close to what it loves stays free for other things.
    if (c < kFearLimit && m_settings.isFleeOn)
        AddCandidate(kFleeName, object, pet, -c / d);
    else if (c > kLoveLimit && d > m_settings.loveMinDistance && m_settings.isFollowOn)
        AddFollowCandidate(pet, object, c / d);
}

void PetAiDecide::AddEatOrFollowCandidate(Pet* pet, GameObject* object, float reach)
{
    // Nearer ranks higher by where the two are; within reach by the measure
    // that following uses for arrival. What the keeper carries is followed,
    // never taken from his hands.
    const float d = (object->GetPosition() - pet->GetPosition()).Length();
    const bool isWithinReach =
        GetReachDistance(pet, object) <= reach && object->GetState() != PetTakeable::kStateCarried;
    // Eating has a fixed rank, while following loses rank with distance: a base of 10 at distance
    // 4 gives 6. Within reach but with eating switched off, neither branch adds anything, as there
    // is nowhere nearer to go.
    if (m_settings.isEatOn && isWithinReach)
        AddCandidate(kEatName, object, pet, m_settings.eatRank);
    else if (m_settings.isFollowFoodOn && !isWithinReach)
        AddFollowCandidate(pet, object, m_settings.followFoodRank - d);
}

void PetAiDecide::AddFollowCandidate(Pet* pet, GameObject* object, float rank)
{
    AddCandidate(pet->IsCarnivore() ? kDinoFollowName : kFollowName, object, pet, rank);
}

// Must be the last source called, because it adds only to an empty list. Its rank therefore never
// competes with another candidate.
void PetAiDecide::AddForageCandidate(Pet* pet)
{
    if (m_settings.isForageOn && Lists().candidates.empty())
        AddCandidate(kForageName, nullptr, pet, m_settings.forageRank);
}

DinoDecide::~DinoDecide() = default;

}
