#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

namespace Tovu {

class GameObject;
class Pet;

// STAND-IN for the task files a pet can set, with their loop and current
// positions, until the task list is built; it holds nothing yet.
class TaskList : public Shareable {};

// Makes a task for the pet to set the player, registered in the pet's room
// with the pet as its setter; null when there is none to set. The task
// layer plugs its maker in; until one is plugged in no pet sets a task.
using PetTaskMaker = SharedPtr<GameObject> (*)(Pet* pet);
void SetPetTaskMaker(PetTaskMaker maker);
SharedPtr<GameObject> CreatePetTask(Pet* pet);

}
