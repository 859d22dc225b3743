#include "zoo/tasks/PetTaskMaker.h"

#include "engine/objects/GameObject.h"

namespace Tovu {

namespace {

PetTaskMaker s_maker = nullptr;
TaskSetterHook s_setterHook = nullptr;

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

void SetTaskSetterHook(TaskSetterHook hook)
{
    s_setterHook = hook;
}

bool SetTaskSetterId(GameObject* task, int setterId)
{
    return s_setterHook && task && s_setterHook(task, setterId);
}

}
