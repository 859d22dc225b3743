/*
 * Builds the tasks that pets set and connects them to the zoo code. MakePetTask finds a free id,
 * chooses a task file from the pet's list or from the shared general files, loads the task and
 * puts it in the pet's level. A failure on the way returns null before the level has been changed.
 * RegisterTaskTypes installs the hooks through which the zoo reaches this code, so it has to run
 * before pets can set tasks.
 */
#include "gameflow/tasks/PetTaskMaking.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/sound/SingleSoundFxManager.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/tasks/PetTaskMaker.h"
#include "zoo/tasks/TaskList.h"
#include "gameflow/tasks/Task.h"

#include <string>

namespace Tovu {

namespace {

constexpr int kHungryPetTutorialFlag = 0;
// Counted from the array, so a file name added there joins the turn without a change here.
constexpr int kNumGeneralFiles = static_cast<int>(sizeof kGeneralPetTaskFiles / sizeof kGeneralPetTaskFiles[0]);

// Index of the file to hand out next, kept within 0 to kNumGeneralFiles - 1.
int s_nextGeneralFile = 0;

// Lets zoo code name a setter without knowing the Task class; an object of another kind is left
// alone and gives false.
bool SetSetter(GameObject* object, int setterId)
{
    Task* task = dynamic_cast<Task*>(object);
    if (!task)
        return false;
    task->SetSetterId(setterId);
    return true;
}

}

SharedPtr<GameObject> MakePetTask(Pet* pet)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    Level* level = pet ? pet->GetLevel() : nullptr;
    if (!level)
        return SharedPtr<GameObject>();
    // Both bounds are read once, on the first call that gets this far; a later change of the
    // config has no effect on them.
    static const int s_lower = TruncateToInt(engine->GetConfigFloat("lower-pet-task"));
    static const int s_upper = TruncateToInt(engine->GetConfigFloat("upper-pet-task"));
    // With every id taken the task would get id 0 and replace whatever
    // object has it: no task then.
    const int id = FindFreeGameObjectId(s_lower, s_upper);
    if (id == 0) {
        engine->ReportError("No free game object id for a pet task.");
        return SharedPtr<GameObject>();
    }
    std::string fileName;
    const SharedPtr<TaskList> list = pet->GetTaskList();
    if (!list || list->IsEmpty()) {
        if (pet->IsCarnivore())
            return SharedPtr<GameObject>();
        fileName = kGeneralPetTaskFiles[s_nextGeneralFile];
        // The turn moves on before the file is opened, so a file that fails to load does not hold
        // up the ones after it. With four files, index 3 is followed by (3 + 1) % 4 = 0.
        s_nextGeneralFile = (s_nextGeneralFile + 1) % kNumGeneralFiles;
    } else {
        fileName = list->GetNextTaskFile();
    }
    // Whatever filled the list, nothing outside the data folder is opened.
    if (!TaskList::IsInsideDataFolder(fileName)) {
        engine->ReportError("Bad task file name: " + fileName);
        return SharedPtr<GameObject>();
    }
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Failed to open task file");
        return SharedPtr<GameObject>();
    }
    SharedPtr<Task> task(new Task);
    task->SetId(id);
    task->SetRoomId(pet->GetRoomId());
    if (!task->Load(&file)) {
        file.ReportError("Failed to load task");
        return SharedPtr<GameObject>();
    }
    task->SetState(Task::kStateWaiting);
    // This must follow Load, which creates the triggers that SetSetterId passes the id on to.
    task->SetSetterId(pet->GetId());
    // The level gets the task once it is complete; on the failures above, the SharedPtr simply
    // lets go of it.
    level->AddGameObject(task);
    Singleton<Tutorial>::Instance()->ShowOnce(
        Localise("You must take good care of your pets!*@When a pet is hungry, she will ask for food. Can you feed "
                 "your new pet ?*"),
        kHungryPetTutorialFlag);
    SingleSoundFxManager::Instance()->PlayWav("rubber_ducky.wav", 1.0f);
    return task;
}

void ResetGeneralPetTaskTurn()
{
    s_nextGeneralFile = 0;
}

void RegisterTaskTypes()
{
    RegisterTask();
    SetPetTaskMaker(&MakePetTask);
    SetTaskSetterHook(&SetSetter);
}

}
