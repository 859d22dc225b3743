#include "zoo/workers/LevelWorkerAddPet.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2MultiSkin.h"
#include "scene/characters/CharacterMd2Regular.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/solids/SolidComponent.h"
#include "scene/textures/SingleTextureServer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <cctype>
#include <cstdio>

namespace Tovu {

namespace {

constexpr const char* kCollisionVolume = "coll_hex.leaf";
constexpr const char* kEggLabel = "egg";
constexpr float kShadowSize = 1.0f;
constexpr float kSphereHeight = 1.0f;
// A skin number longer than this is no skin the data has.
constexpr size_t kMaxSkinDigits = 6;

// Species, part and skin number of a body-part mesh name such as
// "cat-body-1"; false for any other form.
bool SplitPartName(const std::string& name, std::string& species, std::string& part, std::string& skin)
{
    const std::vector<std::string> pieces = Split(name, '-');
    if (pieces.size() != 3 || pieces[0].empty() || pieces[1].empty() || pieces[2].empty() ||
        pieces[2].size() > kMaxSkinDigits)
        return false;
    for (const char c : pieces[2]) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    species = pieces[0];
    part = pieces[1];
    skin = pieces[2];
    return true;
}

// A copy of the character registered under the name, carrying the name;
// null when there is none.
SharedPtr<Character> GetNamedCharacter(const std::string& name)
{
    SharedPtr<Character> character = Singleton<SingleCharacterManager>::Instance()->GetCharacter(name);
    if (character)
        character->SetName(name);
    return character;
}

// The body part "species-part" in the skins of number skin; null when the
// character is missing or takes no skins.
SharedPtr<Character> GetBodyPart(const std::string& species, const std::string& part, const std::string& skin)
{
    SharedPtr<Character> character = GetNamedCharacter(species + "-" + part);
    CharacterMd2MultiSkin* skinned = dynamic_cast<CharacterMd2MultiSkin*>(character.GetPtr());
    if (!skinned)
        return SharedPtr<Character>();
    SingleTextureServer* textures = Singleton<SingleTextureServer>::Instance();
    std::vector<Texture*> skins;
    if (Texture* main = textures->Get("kn-pet" + skin + ".bmp", ""))
        skins.push_back(main);
    if (!dynamic_cast<CharacterMd2Regular*>(skinned)) {
        if (Texture* second = textures->Get("kn-pet" + skin + "a.bmp", ""))
            skins.push_back(second);
    }
    skinned->SetSkins(skins);
    return character;
}

// The mesh as found; a missing one is reported, since the pet plays on
// without it, unseen in that stage (a zoo made elsewhere may name meshes
// this game lacks).
SharedPtr<Character> Reported(SharedPtr<Character> mesh, const std::string& name, int petId)
{
    if (!mesh)
        Engine()->ReportError("Pet " + std::to_string(petId) + ": no mesh " + name +
                              " in the character list; the pet goes without it.");
    return mesh;
}

}

int FindFreePetId()
{
    static const int s_lower = TruncateToInt(Engine()->GetConfigFloat("lower-pet"));
    static const int s_upper = TruncateToInt(Engine()->GetConfigFloat("upper-pet"));
    return FindFreeGameObjectId(s_lower, s_upper);
}

LevelWorkerAddPet::LevelWorkerAddPet() : m_stats(new PetStats), m_taskList(new TaskList) {}

LevelWorkerAddPet::~LevelWorkerAddPet() = default;

void LevelWorkerAddPet::SetTaskList(SharedPtr<TaskList> taskList)
{
    if (taskList)
        m_taskList = taskList;
}

void LevelWorkerAddPet::SetOrientation(const Orientation& orientation)
{
    m_orientation = orientation;
    m_hasOrientation = true;
}

void LevelWorkerAddPet::SetDisplayName(const std::string& name)
{
    m_displayName = name;
    m_hasDisplayName = !name.empty();
}

int LevelWorkerAddPet::CountPetStages() const
{
    int count = 0;
    for (size_t i = 0; i < m_stages.size(); ++i) {
        if (i == 0)
            count += m_stages[0].empty() ? 0 : 1;
        else
            count += m_stages[i].size() == 1 ? 2 : 1;
    }
    return count;
}

std::string LevelWorkerAddPet::CheckStages() const
{
    for (size_t i = 1; i < m_stages.size(); ++i) {
        if (m_stages[i].size() < 2)
            continue;
        for (const std::string& name : m_stages[i]) {
            std::string species;
            std::string part;
            std::string skin;
            if (!SplitPartName(name, species, part, skin))
                return "Bad mesh name for pet, expected species-part-number: " + name;
        }
    }
    // A pet without stages (no egg either) stands at stage 0 of none.
    const int count = CountPetStages();
    if (count == 0 && m_currentStage == 0)
        return std::string();
    if (m_currentStage < 0 || m_currentStage >= count)
        return "Current stage " + std::to_string(m_currentStage) + " is not a stage of the pet (it has " +
               std::to_string(CountPetStages()) + ")";
    return std::string();
}

bool LevelWorkerAddPet::Load(File* file)
{
    int roomId = 0;
    if (!file->GetInteger(roomId)) {
        file->ReportError("Expected room ID for Pet Levwl Worker");
        return false;
    }
    SetRoomId(roomId);
    int numStages = 0;
    if (!file->GetInteger(numStages)) {
        file->ReportError("Expected num stages");
        return false;
    }
    // Stages and names are read one at a time: a huge count runs into the
    // end of the data, never into a reservation.
    m_stages.clear();
    for (int i = 0; i < numStages; ++i) {
        int numMeshes = 0;
        if (!file->GetInteger(numMeshes)) {
            file->ReportError("Expected num meshes for stage");
            return false;
        }
        std::vector<std::string> names;
        for (int j = 0; j < numMeshes; ++j) {
            std::string name;
            if (!file->GetDataLine(name)) {
                file->ReportError("Expected mesh name");
                return false;
            }
            names.push_back(name);
        }
        m_stages.push_back(names);
    }
    if (!file->GetInteger(m_currentStage)) {
        file->ReportError("Expected current stage");
        return false;
    }
    int isCarnivore = 0;
    if (!file->GetInteger(isCarnivore)) {
        file->ReportError("Expected carnivore flag");
        return false;
    }
    m_isCarnivore = isCarnivore != 0;
    if (!file->GetFloat(m_size)) {
        file->ReportError("Expected size");
        return false;
    }
    if (!m_stats->Load(file)) {
        file->ReportError("Failed to load pet stats");
        return false;
    }
    if (!file->GetInteger(m_state)) {
        file->ReportError("Expected state");
        return false;
    }
    if (!file->GetInteger(m_petId)) {
        file->ReportError("Expected Pet ID or -1");
        return false;
    }
    int hasOrientation = 0;
    if (!file->GetInteger(hasOrientation)) {
        file->ReportError("Expected Pet has OR flag");
        return false;
    }
    m_hasOrientation = hasOrientation != 0;
    if (m_hasOrientation && !m_orientation.Load(*file)) {
        file->ReportError("Failed to load last OR for pet");
        return false;
    }
    int hasName = 0;
    if (!file->GetInteger(hasName)) {
        file->ReportError("Expected display name flag for pet");
        return false;
    }
    m_hasDisplayName = hasName != 0;
    if (m_hasDisplayName && !file->GetLocalisedString(m_displayName)) {
        file->ReportError("Expected pet name");
        return false;
    }
    if (!m_taskList->Load(file)) {
        file->ReportError("Failed to load task list for pet");
        return false;
    }
    // A downloaded zoo may hold any names and numbers: a record that would
    // make a broken pet is refused here, before anything is built of it.
    // A pet that is gone or eaten makes no object, so its stages are never
    // built: its record is kept as it was read.
    if (m_state == GameObject::kStateHidden || m_state == Pet::kStateBeingEaten)
        return true;
    const std::string refusal = CheckStages();
    if (!refusal.empty()) {
        file->ReportError(refusal);
        return false;
    }
    return true;
}

bool LevelWorkerAddPet::Save(File* file)
{
    Pet* pet = m_pet.GetPtr();
    bool isWritten = file->WriteComment("// Room ID") && file->WriteInteger(pet ? pet->GetRoomId() : GetRoomId());
    isWritten = isWritten && file->WriteComment("// num stages") &&
                file->WriteInteger(static_cast<int>(m_stages.size()));
    for (const std::vector<std::string>& stage : m_stages) {
        isWritten = isWritten && file->WriteComment("// num meshes this stage") &&
                    file->WriteInteger(static_cast<int>(stage.size())) && file->WriteComment("// meshes follow");
        for (const std::string& name : stage)
            isWritten = isWritten && file->Write(name);
    }
    isWritten = isWritten && file->WriteComment("// current stage") &&
                file->WriteInteger(pet ? pet->GetStage() : m_currentStage);
    isWritten = isWritten && file->WriteComment("// carnivore") && file->WriteInteger(m_isCarnivore ? 1 : 0);
    isWritten = isWritten && file->WriteComment("// size") && file->WriteFloat(pet ? pet->GetSize() : m_size);
    if (!isWritten)
        return false;
    const SharedPtr<PetStats> stats = pet ? pet->GetStats() : m_stats;
    if (!stats || !stats->Save(file)) {
        file->ReportError(pet ? "Failed to save stats for pet" : "Failed to save (static) pet stats");
        return false;
    }
    int state = pet ? pet->GetState() : m_state;
    // A pet the keeper carries is put down by the next load.
    if (pet && state == Pet::kStateCarried)
        state = 0;
    isWritten = file->WriteInteger(state) && file->WriteInteger(m_petId);
    if (pet) {
        isWritten = isWritten && file->WriteInteger(1) && pet->GetOrientation()->Save(*file);
    } else if (m_hasOrientation) {
        isWritten = isWritten && file->WriteInteger(1) && m_orientation.Save(*file);
    } else {
        std::printf("NO ORIENTATION FOR PET!!\n");
        isWritten = isWritten && file->WriteInteger(0);
    }
    const std::string& name = pet ? pet->GetName() : m_displayName;
    if (!name.empty())
        isWritten = isWritten && file->WriteInteger(1) && file->Write(name);
    else
        isWritten = isWritten && file->WriteInteger(0);
    if (!isWritten)
        return false;
    const SharedPtr<TaskList> taskList = pet ? pet->GetTaskList() : m_taskList;
    if (!taskList || !taskList->Save(file)) {
        file->ReportError(pet ? "Failed to save task list (1)" : "Failed to save task list (2)");
        return false;
    }
    return true;
}

bool LevelWorkerAddPet::AddToLevel(Level* level, PlacementList*)
{
    if (m_state == GameObject::kStateHidden || m_state == Pet::kStateBeingEaten)
        return true;
    if (!level)
        return false;
    const std::string refusal = CheckStages();
    if (!refusal.empty()) {
        Engine()->ReportError(refusal);
        return false;
    }
    if (m_petId == -1) {
        const int id = FindFreePetId();
        if (id == 0) {
            Engine()->ReportError("No free game object id for a pet.");
            return true;
        }
        m_petId = id;
    }
    SharedPtr<Pet> pet(m_isCarnivore ? static_cast<Pet*>(new Dino) : static_cast<Pet*>(new Veg));
    pet->SetLevel(level);
    pet->SetId(m_petId);
    pet->SetRoomId(GetRoomId());
    // No one carries a pet the zoo has only just read: a record that says
    // so (a save never does) would leave it held by nobody, out of reach
    // and still; it lies in the zoo, as the save would put it.
    pet->SetState(m_state == Pet::kStateCarried ? 0 : m_state);

    static const float s_radius = Engine()->GetConfigFloat("pet-sphere-radius");
    pet->SetCollisionVolume(SolidComponent::LoadSolid(kCollisionVolume));
    pet->SetSpheres(s_radius, 0, kSphereHeight, 0);
    pet->SetShadowSize(kShadowSize);
    pet->SetCarnivore(m_isCarnivore);
    pet->SetSize(m_size);
    pet->SetOrientation(m_hasOrientation ? m_orientation : Orientation());

    if (!m_stages.empty() && !m_stages[0].empty()) {
        SharedPtr<PetStage> egg(new PetStage(kEggLabel));
        egg->AddMesh(Reported(GetNamedCharacter(m_stages[0][0]), m_stages[0][0], m_petId));
        pet->AddStage(egg);
    }
    for (size_t i = 1; i < m_stages.size(); ++i) {
        const std::vector<std::string>& names = m_stages[i];
        std::string label = "Meshes: ";
        for (const std::string& name : names)
            label += name + " ";
        SharedPtr<PetStage> stage(new PetStage(label));
        if (names.size() == 1) {
            // A dinosaur's body is one mesh, held by a stage of its own.
            SharedPtr<PetStage> body(new PetStage(kEggLabel));
            body->AddMesh(Reported(GetNamedCharacter(names[0]), names[0], m_petId));
            pet->AddStage(body);
            pet->SetSpecies("dino");
        } else {
            for (const std::string& name : names) {
                std::string species;
                std::string part;
                std::string skin;
                if (!SplitPartName(name, species, part, skin))
                    continue;
                stage->AddMesh(Reported(GetBodyPart(species, part, skin), species + "-" + part, m_petId));
                pet->SetSpecies(species);
            }
        }
        pet->AddStage(stage);
    }

    pet->SetStats(m_stats);
    pet->SetTaskList(m_taskList);
    pet->SetStage(m_currentStage);
    if (m_hasDisplayName)
        pet->SetName(m_displayName);
    pet->OnAddToLevel(level);
    if (!AddGameObjectToLevel(level, pet))
        return false;
    m_pet = pet;
    return true;
}

}
