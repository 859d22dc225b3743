#include "zoo/tasks/PetTaskMaker.h"

#include "engine/objects/GameObject.h"

namespace Tovu {

namespace {

PetTaskMaker s_maker = nullptr;

}

void SetPetTaskMaker(PetTaskMaker maker)
{
    s_maker = maker;
}

SharedPtr<GameObject> CreatePetTask(Pet* pet)
{
    if (!s_maker || !pet)
        return SharedPtr<GameObject>();
    return s_maker(pet);
}

}
