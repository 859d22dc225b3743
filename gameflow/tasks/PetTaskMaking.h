#pragma once
#include "foundation/core/SharedPtr.h"

namespace Tovu {

class GameObject;
class Pet;

// The general pet task files, which a herbivore without a task list of its
// own sets in turn; the turn is shared by all pets and starts at the first
// file when the program starts.
constexpr const char* kGeneralPetTaskFiles[] = {"pet-task-pet1.txt", "pet-task-pet2.txt", "pet-task-pet3.txt",
                                                "pet-task-pet4.txt"};

// The task the pet sets: a new task read from the next file of the pet's
// task list, or from the next general file for a herbivore without one (a
// carnivore without one sets none), with the first free id between
// "lower-pet-task" and "upper-pet-task", waiting, the pet as its setter, in
// the pet's level and room. The first one of a player shows the tutorial's
// note on hungry pets; each plays "rubber_ducky.wav". Null, after a report,
// when no id is free or the file does not open or load; null without one for
// a pet in no level or a carnivore with nothing to set.
SharedPtr<GameObject> MakePetTask(Pet* pet);

// Puts the general files' turn back at the first file, as a program start
// finds it.
void ResetGeneralPetTaskTurn();

// Registers the game-object type "task" and plugs the task layer into the
// zoo: pets set their tasks through MakePetTask, and the task-adding level
// worker names a loaded task's setter through the zoo's SetTaskSetterId.
void RegisterTaskTypes();

}
