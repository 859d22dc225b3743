#pragma once
#include "foundation/core/SharedPtr.h"
#include "zoo/behaviours/PetAi.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Tovu {

class GameObject;
class Pet;

// One thing a pet could do next: a behaviour of its map, the object it
// would aim at (none for some), and how much the pet wants it. The target
// is a plain pointer, valid while the decision runs (the decision holds the
// objects it looks at); compare it, never follow it afterwards.
struct DecideCandidate {
    const char* behaviourName = nullptr;
    GameObject* target = nullptr;
    Pet* pet = nullptr;
    float rank = 0;

    // Sorts the higher rank first.
    bool operator<(const DecideCandidate& other) const { return rank > other.rank; }
    // "Pet: <id> (<debug name>): <behaviour> obj: <id> (<type>) rank: <%f>",
    // with "obj: <none>" without a target.
    std::string ToString() const;
    // The same text into the buffer, cut to fit; allocates nothing.
    void Format(char* buffer, size_t size) const;
};


// The pet's ranked decision ("pet-ai-decide"). On activation it gathers
// candidates from its sources in a fixed order (task, sleep, lay egg, then
// every object the pet has noticed, in id order, then forage when nothing
// else was found), sorts them by rank, highest first, keeping the order of
// equal ranks, and remembers the best; once its delay has passed it switches
// the pet to that behaviour, or, with nothing chosen, decides again. While
// it waits the pet stands (when there is a delay) and turns to face player
// 0. Every source has a configuration flag ("ai-task", "ai-sleep",
// "ai-lay-egg", "ai-eat", "ai-follow-food", "ai-flee", "ai-follow",
// "ai-forage"; "y" for on) and ranks from the configuration, all read once,
// when the behaviour is made.
//
// The chosen target is held counted until the switch, and let go there, so
// that an object taken out of the game in between is never reached through
// a dangling pointer; a decision that finds nothing clears the choice, so
// that a stale one is never taken up later.
//
// A carnivore traces its sorted candidates on standard output.
class PetAiDecide : public PetAi {
public:
    PetAiDecide();
    ~PetAiDecide() override;

    // Seconds to wait before switching; set before the decision starts.
    void SetDelay(float seconds) { m_delay = seconds; }
    float GetDelay() const { return m_delay; }
    // Whether the delay has passed since the decision started.
    bool IsDue() const { return m_elapsed > m_delay; }

    void OnActivated() override;
    void Update() override;
    // Anything is better than waiting to decide.
    bool IsBetterTarget(GameObject* object) override;

    // The choice of the last decision that found a candidate; null name when
    // none has.
    const char* GetChosenName() const { return m_chosenName; }
    GameObject* GetChosenTarget() const { return m_chosenTarget.GetPtr(); }
    float GetChosenRank() const { return m_chosenRank; }
    // No choice, as after a decision that found nothing.
    void ForgetChoice();
    // The sorted candidates of the last decision any pet made: decisions
    // share one list, so that a steady zoo allocates none.
    static const std::vector<DecideCandidate>& GetCandidates();

    // The sources; each adds at most one candidate.
    void AddTaskCandidate(Pet* pet);
    void AddSleepCandidate(Pet* pet);
    void AddLayEggCandidate(Pet* pet);
    void AddObjectCandidates(Pet* pet, GameObject* object);
    // Each answers whether it handled the object (added a candidate or
    // decided that the object gives none).
    bool AddPreyCandidate(Pet* pet, GameObject* object);
    bool AddFoodCandidate(Pet* pet, GameObject* object);
    void AddAffectionCandidates(Pet* pet, GameObject* object);
    // Eats what lies within the reach (position to position), else follows
    // it with rank "ai-follow-food-rank" less the distance.
    void AddEatOrFollowCandidate(Pet* pet, GameObject* object, float reach);
    // "dino-follow" for a carnivore, "ai-follow2" otherwise.
    void AddFollowCandidate(Pet* pet, GameObject* object, float rank);
    void AddForageCandidate(Pet* pet);

private:
    struct Settings {
        bool isTaskOn;
        float taskRank;
        bool isSleepOn;
        float sleepRank;
        bool isLayEggOn;
        float layEggRank;
        float maxPets;
        bool isEatOn;
        float eatRank;
        bool isFollowFoodOn;
        float followFoodRank;
        float foodEatDistance;
        float dinoEatDistance;
        float carnivoreSizeMult;
        bool isFleeOn;
        bool isFollowOn;
        float loveMinDistance;
        bool isForageOn;
        float forageRank;
    };

    void AddCandidate(const char* name, GameObject* target, Pet* pet, float rank);
    void Decide(Pet* pet);
    void Trace(Pet* pet) const;

    Settings m_settings;
    const char* m_chosenName = nullptr;
    SharedPtr<GameObject> m_chosenTarget;
    Pet* m_chosenPet = nullptr;
    float m_chosenRank = 0;
    float m_delay = 0;
};

// A dinosaur's decision: the same as a herbivore's; the sources tell a
// carnivore by its flag.
class DinoDecide : public PetAiDecide {
public:
    ~DinoDecide() override;
};

}
