#include "zoo/pets/NewEggMaker.h"

#include "foundation/core/Random.h"
#include "foundation/core/Singleton.h"
#include "scene/characters/Character.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/workers/LevelWorkerAddPet.h"

namespace Tovu {

namespace {

const char* const kEggMeshes[] = {"kn-egg1", "kn-egg2", "kn-egg3"};
const char* const kBodyParts[] = {"arms", "body", "ears", "head", "legs", "tail"};
const char* const kSpecies[] = {"rabbit", "cat", "dog", "sqirrel"};

int Random(int modulo)
{
    return MtRandomInt31() % modulo;
}

// The registered name of the first mesh of the parent's stage; empty when
// the stage or its mesh is missing.
std::string FirstMeshName(Pet* parent, int stage)
{
    const SharedPtr<PetStage> meshes = parent->GetPetStage(stage);
    const SharedPtr<Character> first = meshes ? meshes->GetMesh(0) : SharedPtr<Character>();
    return first ? first->GetName() : std::string();
}

void Refuse(const std::string& why)
{
    Singleton<SingleEngine>::Instance()->ReportError("No new egg: " + why);
}

}

std::vector<std::string> MakeEggMeshList(Pet* parent)
{
    if (!parent)
        return {kEggMeshes[Random(3)]};
    const std::string name = FirstMeshName(parent, 0);
    if (name.empty())
        return {};
    return {name};
}

std::vector<std::string> MakeGrownMeshList(Pet* parent, bool isCarnivore)
{
    std::vector<std::string> names;
    if (!parent) {
        const std::string species = kSpecies[Random(4)];
        for (const char* part : kBodyParts)
            names.push_back(species + "-" + part + "-" + std::to_string(Random(5) + 1));
        return names;
    }
    if (isCarnivore) {
        const std::string name = FirstMeshName(parent, 1);
        if (!name.empty())
            names.push_back(name);
        return names;
    }
    const SharedPtr<PetStage> grown = parent->GetPetStage(1);
    for (int i = 0; grown && i < grown->GetNumMeshes(); ++i) {
        // 0 counts as 1: skin 1 is drawn twice as often as skin 2.
        int skin = Random(3);
        if (skin == 0)
            skin = 1;
        names.push_back(grown->GetMesh(i)->GetName() + "-" + std::to_string(skin));
    }
    return names;
}

int MakeNewEgg(Pet* parent)
{
    const bool isCarnivore = parent && parent->IsCarnivore();
    const std::vector<std::string> egg = MakeEggMeshList(parent);
    const std::vector<std::string> grown = MakeGrownMeshList(parent, isCarnivore);
    // A parent from a damaged record may lack either stage.
    if (egg.empty() || grown.empty()) {
        Refuse("the parent has no egg or no body meshes.");
        return 0;
    }
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    const SharedPtr<LevelFactorySimple> factory = server->GetLevelFactory();
    if (!factory || !factory->GetLevel()) {
        Refuse("there is no level to lay it in.");
        return 0;
    }
    // Checked before the worker joins the factory: a worker that makes no
    // egg would still be saved with the zoo.
    if (FindFreePetId() == 0) {
        Singleton<SingleEngine>::Instance()->ReportError("No free game object id for a new egg.");
        return 0;
    }
    SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
    worker->SetCarnivore(isCarnivore);
    worker->AddStage(egg);
    worker->AddStage(grown);
    if (parent) {
        worker->SetTaskList(parent->GetTaskList());
        worker->SetRoomId(parent->GetRoomId());
    } else {
        const SharedPtr<Level> level = server->GetLevel();
        worker->SetRoomId(level ? level->GetRoomId() : factory->GetLevel()->GetRoomId());
    }
    // Checked before it joins the factory too: the zoo is saved with it.
    const std::string refusal = worker->CheckStages();
    if (!refusal.empty()) {
        Refuse(refusal);
        return 0;
    }
    factory->AddWorker(worker, true);
    return worker->GetPet() ? worker->GetPetId() : 0;
}

}
