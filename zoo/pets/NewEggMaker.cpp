#include "zoo/pets/NewEggMaker.h"

#include "foundation/core/Singleton.h"
#include "scene/characters/Character.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"

namespace Tovu {

int MakeNewEgg(Pet* parent)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    if (!parent || !parent->GetLevel() || !parent->GetPetStage(0))
        return 0;
    static const int s_lower = static_cast<int>(engine->GetConfigFloat("lower-pet"));
    static const int s_upper = static_cast<int>(engine->GetConfigFloat("upper-pet"));
    const int id = FindFreeGameObjectId(s_lower, s_upper);
    if (id == 0) {
        engine->ReportError("No free game object id for a new egg.");
        return 0;
    }
    // The egg's stage is a copy of the parent's: the same meshes, animated
    // on their own.
    const SharedPtr<PetStage> parentEgg = parent->GetPetStage(0);
    SharedPtr<PetStage> stage(new PetStage(parentEgg->GetLabel()));
    for (int i = 0; i < parentEgg->GetNumMeshes(); ++i) {
        SharedPtr<Character> mesh = parentEgg->GetMesh(i)->Clone();
        mesh->SetName(parentEgg->GetMesh(i)->GetName());
        stage->AddMesh(mesh);
    }
    SharedPtr<Pet> egg(new Veg);
    egg->SetId(id);
    egg->SetRoomId(parent->GetRoomId());
    egg->SetSpecies(parent->GetSpecies());
    egg->SetStats(SharedPtr<PetStats>(new PetStats));
    egg->AddStage(stage);
    egg->SetStage(0);
    egg->SetOrientation(*parent->GetOrientation());
    parent->GetLevel()->AddGameObject(egg);
    return id;
}

}
