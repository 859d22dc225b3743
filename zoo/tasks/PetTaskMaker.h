#pragma once
#include "foundation/core/SharedPtr.h"
#include "zoo/tasks/TaskList.h"

namespace Tovu {

class GameObject;
class Pet;

// The zoo knows tasks only as game objects of type "task": the task itself
// (its file, triggers, messages and awards) belongs to the game-flow layer,
// which plugs in the two operations below when it registers its types. Until
// it has, no pet sets a task and no task learns a setter.

// Makes the task the pet sets the player, from the pet's task list (or, for
// a herbivore without one, the general pet task files), registered in the
// pet's room with the pet as its setter; null when there is none to set.
using PetTaskMaker = SharedPtr<GameObject> (*)(Pet* pet);
void SetPetTaskMaker(PetTaskMaker maker);
SharedPtr<GameObject> CreatePetTask(Pet* pet);

// Makes the object with that id the task's setter, as the task-adding level
// worker does for a loaded task; false, changing nothing, when the object is
// not a task or nothing is plugged in. The task's triggers must be loaded.
using TaskSetterHook = bool (*)(GameObject* task, int setterId);
void SetTaskSetterHook(TaskSetterHook hook);
bool SetTaskSetterId(GameObject* task, int setterId);

}
