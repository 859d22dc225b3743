#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"
#include "world/levels/LevelWorker.h"

#include <string>
#include <vector>

namespace Tovu {

class Pet;
class PetStats;
class TaskList;

// "add-pet": one pet of the zoo, from its growth stages (mesh names per
// stage), current stage, carnivore flag, size, statistics, state, id,
// placement, name and task list. It makes a Dino or a Veg, keeps it, and
// saves the pet's live values (stage, size, statistics, state, placement,
// name, task list) when the zoo is saved. The egg maker fills one in code
// and runs it at once.
//
// Stage 0 gives the egg stage (the character of its first mesh name).
// Every further stage is either one name (a dinosaur's body: an "egg"-named
// stage holding that character, then an empty "Meshes: " stage) or body
// parts named species-part-skin (the character species-part dressed in the
// skins "kn-pet<skin>.bmp" and, for characters that take two,
// "kn-pet<skin>a.bmp").
//
// Records may come from a downloaded zoo: a body-part name that is not
// species-part-number, or a current stage that the pet would not have, is
// refused with a message, and the record fails; nothing is made of it.
// Pet ids come from "lower-pet" to "upper-pet" when the record asks for a
// free one (-1); the id found is kept and saved.
class LevelWorkerAddPet : public LevelWorker {
public:
    static constexpr const char* kTypeName = "add-pet";

    LevelWorkerAddPet();
    ~LevelWorkerAddPet() override;

    // False after the message of the first value missing or refused.
    bool Load(File* file) override;
    // False only when the statistics or the task list cannot be written.
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // Makes the pet, unless the record is in state 2 (gone) or 9 (dead):
    // then true and nothing. With every pet id taken: reported, no pet,
    // true (the record stays for the next save). False after a report for
    // stages that cannot be turned into a pet, or when the level refuses
    // the pet's id.
    bool AddToLevel(Level* level, PlacementList* placement) override;

    void AddStage(const std::vector<std::string>& meshNames) { m_stages.push_back(meshNames); }
    const std::vector<std::vector<std::string>>& GetStages() const { return m_stages; }
    // Shared with the pet, not copied.
    void SetTaskList(SharedPtr<TaskList> taskList);
    SharedPtr<TaskList> GetTaskList() const { return m_taskList; }
    void SetCarnivore(bool isCarnivore) { m_isCarnivore = isCarnivore; }
    bool IsCarnivore() const { return m_isCarnivore; }
    // The pet's id: -1 until AddToLevel has chosen a free one.
    int GetPetId() const { return m_petId; }
    void SetPetId(int id) { m_petId = id; }
    int GetCurrentStage() const { return m_currentStage; }
    void SetCurrentStage(int stage) { m_currentStage = stage; }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    SharedPtr<PetStats> GetStats() const { return m_stats; }
    void SetOrientation(const Orientation& orientation);
    bool HasOrientation() const { return m_hasOrientation; }
    const Orientation& GetOrientation() const { return m_orientation; }
    void SetDisplayName(const std::string& name);
    // The pet made; null before AddToLevel, or when it made none.
    SharedPtr<Pet> GetPet() const { return m_pet; }

    // The number of growth stages a pet made from the stages has; a current
    // stage must lie below it.
    int CountPetStages() const;
    // Empty when the stages and current stage make a pet; otherwise the
    // message that refuses them.
    std::string CheckStages() const;

private:
    std::vector<std::vector<std::string>> m_stages;
    int m_currentStage = 0;
    bool m_isCarnivore = false;
    float m_size = 1.0f;
    SharedPtr<PetStats> m_stats;
    SharedPtr<Pet> m_pet;
    SharedPtr<TaskList> m_taskList;
    int m_state = 0;
    int m_petId = -1;
    bool m_hasOrientation = false;
    Orientation m_orientation;
    bool m_hasDisplayName = false;
    std::string m_displayName;
};

// The first free id between "lower-pet" and "upper-pet"; 0 when all are
// taken.
int FindFreePetId();

}
