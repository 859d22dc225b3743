#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Time.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "world/behaviours/HeadingInterpolator.h"
#include "world/effects/ExplosionEffect.h"
#include "zoo/commands/PetCommand.h"
#include "zoo/pets/PetRoomIndex.h"
#include "zoo/pets/PetStats.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <map>
#include <string>
#include <vector>

namespace Tovu {

class Behaviour;
class Room;
class SolidComponent;

// The zoo animal: a takeable drawn as the meshes of its current growth
// stage. It starts as an egg (stage 0), hatches when the keeper drops it,
// eats and grows up to "pet-max-size", lays eggs once fed enough, sets the
// player tasks and can be eaten by a dinosaur, leaving a grave. What it
// does at any moment is one behaviour of its own map of named behaviours;
// the decision ("pet-ai-decide") chooses the next.
//
// The pet owns its stages, behaviours, statistics (shared with the worker
// that made it) and its task list. What it has noticed, the task it has set
// and the dinosaur that ate it are held by id and looked up again, so an
// object taken out of the game is never reached through them and no two
// pets keep each other alive. A behaviour the pet leaves lets go of its
// target for the same reason.
//
// Its work is spread over files by concern: Pet.cpp (its life, deciding
// and menus), PetNoticing.cpp, PetGrowth.cpp, PetEaten.cpp (with the
// counts) and PetCollisions.cpp.
//
// Its level record is the takeable's orientation; the pet's own record is
// written by the pet level worker. Type name "pet". Main thread only.
class Pet : public PetTakeableMesh {
public:
    static constexpr const char* kTypeName = "pet";
    static constexpr int kStateBeingEaten = 9;

    Pet();
    ~Pet() override;

    // Sets the pending-decision flag and the decision's delay; the next
    // update decides.
    virtual void ReDecide(float delay);
    virtual void Decide();

    void Draw() override;
    const char* GetTypeName() override { return kTypeName; }
    void Update() override;
    void OnAddToLevel(Level* level) override;
    void OnPlayerCollision(CharacterGameObject* player) override;
    void OnObjectCollision(GameObject* other) override;
    void SetOrientation(const Orientation& orientation) override;
    // The character's placement of the bounding sphere, which the pet
    // reports to the room index.
    void RecalcTransform(const Matrix& parent) override;
    // A pet that is gone (state 2) lets go of the targets of its
    // behaviours, so that it keeps no other pet alive.
    void SetState(int state) override;
    // Lets go of the targets of its behaviours, as a gone pet does, and
    // leaves the herbivore or carnivore count: the counts are of the pets
    // of the levels that exist, so a zoo that is left (the demo's, the one
    // before a new start) counts for nothing in the next. What it gathered
    // of the level goes too, the objects whose volumes it linked included.
    void OnLevelGone() override;
    // The culled draw, then the hatching stars.
    void CullAndDraw(Frustum* frustum) override;
    // The volume is worked out when it is next asked for, and then only
    // once the pet has moved: a pet is set in place many times a frame, and
    // other pets meet it through its box alone (GetCollisionBox).
    void RecalcCollisionVolume() override;
    HeightWallSet* GetCollisionVolume() override;
    // The box of the collision volume where the pet stands, false when it
    // has no volume (as GetCollisionVolume). The volume is not worked out
    // for it where its shape about the pet is known: the pet only moves and
    // turns about the upright, which moves the box and keeps its size
    // within a few hundredths.
    bool GetCollisionBox(BoundingBox& box);
    void RefreshHeights() override;
    // Room for the contact shapes of the pets near it and the volumes as well.
    void ReserveHeights(const Level& level) override;
    void OnHitGround() override;
    // Aims the current behaviour.
    void SetTarget(GameObject* target) override;
    void BeEaten(GameObject* eater) override;
    void Drop() override;
    void ShowNearMenu() override;
    void ShowCarriedMenu() override;
    void OnRoomChanged() override;
    std::string GetDisplayName() override;
    int GetSellPrice() override;
    void OnFoodPlaced(PetTakeable* food) override;
    void OnGateChanged(PetTakeable* gate) override;

    bool IsCarnivore() const { return m_isCarnivore; }
    // A carnivore notices what lies up to 80 away.
    void SetCarnivore(bool isCarnivore);
    const std::string& GetSpecies() const { return m_species; }
    void SetSpecies(const std::string& species) { m_species = species; }
    bool IsEgg() const { return m_isEgg; }
    // Whether a dinosaur that reaches the pet may eat it: not while it is
    // an egg or in the keeper's hands.
    bool IsPrey() const;
    float GetSize() const { return m_size; }
    bool IsAsleep() const { return m_isAsleep; }
    void SetAsleep(bool isAsleep) { m_isAsleep = isAsleep; }
    bool IsEating() const { return m_isEating; }
    // Whether the current behaviour is laying an egg; neither a new object
    // noticed nor a fruit touched then makes the pet decide again.
    bool IsLayingEgg();
    bool IsTired() const { return false; }
    SharedPtr<PetStats> GetStats() const { return m_stats; }
    void SetStats(SharedPtr<PetStats> stats) { m_stats = stats; }
    SharedPtr<TaskList> GetTaskList() const { return m_taskList; }
    void SetTaskList(SharedPtr<TaskList> taskList) { m_taskList = taskList; }
    // The open task the pet has set; null when none, or when it has left
    // the game.
    SharedPtr<GameObject> GetTask() const;
    // Also notes now as the time of the last task.
    void SetTask(SharedPtr<GameObject> task);
    Time GetLastTaskTime() const { return m_lastTaskTime; }
    const std::string& GetWanted() const { return m_wanted; }
    void SetWanted(const std::string& wanted) { m_wanted = wanted; }
    int GetStage() const { return m_stage; }
    int GetNumStages() const { return static_cast<int>(m_stages.size()); }
    SharedPtr<PetStage> GetPetStage(int index) const;
    void AddStage(SharedPtr<PetStage> stage);
    float GetTimeAtStage() const { return m_timeAtStage; }
    float GetNoticeDistance() const { return m_noticeDistance; }
    int GetPetsEaten() const { return m_petsEaten; }
    // The dinosaur that ate the pet; null when none did or it has left the
    // game.
    SharedPtr<Pet> GetEatenBy() const;
    bool IsDecisionPending() const { return m_isDecisionPending; }
    ExplosionEffect& GetStars() { return m_stars; }
    // The heading the pet turns towards at each update.
    HeadingInterpolator& GetHeadingInterpolator() { return m_headingInterpolator; }
    // Null for a name the pet has no behaviour under.
    SharedPtr<Behaviour> GetNamedBehaviour(const std::string& name) const;

    static float GetMaxSize();
    static int GetHerbivoreCount() { return s_herbivores; }
    static int GetCarnivoreCount() { return s_carnivores; }
    static int GetEatenByDinosCount() { return s_eatenByDinos; }
    // A new game: every count back to 0. The pets counted until now are out
    // of the counts for good, and their going later changes nothing.
    static void ResetCounters();

    float GetWalkSpeed();
    float GetRunSpeed();
    // An unknown name changes nothing.
    void SwitchBehaviour(const std::string& name, GameObject* target);
    void Follow(GameObject* object);
    // What the pet notices of one other object of its room.
    void UpdateNearby(GameObject* object);
    // The noticed objects still in the game, in id order; ids of objects
    // that have left it are forgotten. The second form fills the list given
    // (emptied first), so that a caller can keep its room.
    std::vector<SharedPtr<GameObject>> GetNearby();
    void GetNearby(std::vector<SharedPtr<GameObject>>& out);
    bool IsNearby(int id) const;
    // The pet's place in the room index; only the index uses it.
    PetRoomIndex::Entry& GetIndexEntry() { return m_indexEntry; }
    void PlayAnim(const std::string& name);
    bool CanLayEgg() const;
    void ResetLayingState();
    // After a failed laying: the time at the stage starts again, the food
    // eaten is kept.
    void PutOffLaying() { m_timeAtStage = 0; }
    bool CanSetTask();
    // False, changing nothing, for a stage the pet does not have.
    bool SetStage(int stage);
    void NextStage();
    // Refuses a size of 0 or less, above the maximum or equal to the
    // current one; false when refused.
    bool SetSize(float size);
    void Hatch();
    void Eat(GameObject* food);
    std::string GetInfoText();
    std::string GetGraveText();
    std::string GetDebugName();
    // The name of the first mesh ("<pet with no mesh>" without one), as the
    // debug name ends; for traces that must not allocate.
    const char* GetFirstMeshName() const;
    void MakeHerbivoresFlee(GameObject* object);

protected:
    std::vector<SharedPtr<PetStage>> m_stages;
    int m_stage = 0;
    float m_timeAtStage = 0;
    std::map<std::string, SharedPtr<Behaviour>> m_behaviours;
    // The behaviour of m_behaviours every herbivore of the room switches to
    // when a pet is eaten, found without a search of the map: in a crowd
    // the search misses the cache at every node, for every herbivore.
    Behaviour* m_fleeBehaviour = nullptr;
    // The map's only eat and egg behaviours, which set the eating and egg
    // flags when switched to, told without a cast for the same reason.
    Behaviour* m_eatBehaviour = nullptr;
    Behaviour* m_eggBehaviour = nullptr;
    bool m_isDecisionPending = false;
    HeadingInterpolator m_headingInterpolator;
    // Ids of the objects noticed, ascending; a vector, so that noticing
    // and forgetting reuse its room.
    std::vector<int> m_nearby;
    float m_noticeDistance = 10;
    bool m_isCarnivore = false;
    float m_size = 1;
    SharedPtr<PetStats> m_stats;
    Time m_lastTaskTime;
    bool m_isEating = false;
    std::string m_species;
    bool m_isEgg = true;
    int m_eatenById = 0;
    int m_taskId = 0;
    std::string m_wanted;
    ExplosionEffect m_stars;
    SharedPtr<TaskList> m_taskList;
    bool m_isAsleep = false;
    int m_petsEaten = 0;

private:
    // Which class-wide count the pet raised on hatching, so that it lowers
    // that one, once, when it is eaten; none for an egg.
    enum class Counted { kNone, kHerbivore, kCarnivore };
    Counted m_counted = Counted::kNone;
    // The counts' reset the pet was counted after: a pet counted before the
    // last reset (one of the zoo played before, let go of only once the next
    // has loaded) is no longer in the counts and takes nothing off them.
    unsigned m_countedGeneration = 0;
    static unsigned s_countGeneration;

private:
    // SwitchBehaviour once the behaviour is found, one of m_behaviours.
    void SwitchBehaviourTo(Behaviour* behaviour, GameObject* target);
    // Every behaviour lets go of its target.
    void LetGoOfTargets();
    // On the herbivore or carnivore count, once, as the pet first passes
    // the egg.
    void EnterCount();
    // Off the herbivore or carnivore count, once, unless the counts have
    // been reset since it was counted.
    void LeaveCount();
    // Adds the id; false when it was there already.
    bool AddNearby(int id);
    void RemoveNearby(int id);

    PetRoomIndex::Entry m_indexEntry;
    // Works the collision volume out for the current placement, where it
    // is not already.
    void PlaceCollisionVolume();

    // The solid and placement of the collision volume worked out last, and
    // its box about that placement's position.
    const SolidComponent* m_volumeSolid = nullptr;
    Orientation m_volumeOrientation;
    BoundingBox m_volumeShape;
    // Moved since the volume was worked out.
    bool m_isVolumeStale = true;
    // What the pet touches that is not a pet, held for as long as the
    // heights it moves on link their volumes (besides the room's pieces near
    // it; they hold the contact shapes of the other pets it touches themselves,
    // AddPetContact), so that no volume linked goes before the next
    // gathering. None of these objects holds a pet, so the holds make no
    // ring.
    std::vector<SharedPtr<GameObject>> m_volumeOwners;
    // The room the heights last made room for; only compared.
    const Room* m_reservedRoom = nullptr;

    static int s_herbivores;
    // The pets MakeHerbivoresFlee tells, kept for its room.
    static std::vector<SharedPtr<Pet>> s_fleeList;
    static int s_carnivores;
    static int s_eatenByDinos;
};

// A herbivore, the dinosaurs' prey.
class Veg : public Pet {
public:
    Veg();
};

// A carnivore: it decides as a herbivore does, but every pet it notices is
// prey or nothing to it, and while it forages or chases it looks for the
// nearest herbivore it can see, once a second.
class Dino : public Pet {
public:
    Dino();
    void ReDecide(float delay) override;
    void Decide() override;

    // Counts the frame time; once a second has passed, follows the nearest
    // hatched herbivore of the level's current room that is neither dying
    // nor gone and that it can see, when there is one.
    void HuntPrey();
    float GetPreySearchTimer() const { return m_preySearchTimer; }

private:
    float m_preySearchTimer = 0;
};

// HUD button "info" at a hatched pet: its information text in the tutorial
// box. The pet is held by id: a pet that has left the game shows nothing.
class InfoCommand : public PetCommand {
public:
    explicit InfoCommand(Pet* pet);
    bool Do() override;

private:
    int m_petId = 0;
};

}
