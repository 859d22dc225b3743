/*
 * Runs an errand from its file to its rewards. Load and Save go through the same sequence: sphere,
 * start trigger, two messages, completion trigger, awards. Update then moves the task from waiting
 * to started to completed, and Complete gives the awards. Draw shows the message that Update or
 * Complete selected through m_messageState. The setter's id is held by the task and handed to both
 * triggers, so it has to be set after they are loaded.
 */
#include "gameflow/tasks/Task.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/tasks/Award.h"
#include "gameflow/tasks/TaskMessage.h"
#include "gameflow/tasks/TaskTrigger.h"

#include <string>

namespace Tovu {

namespace {

GameObject* MakeTask()
{
    return new Task;
}

// Reads a trigger's keyword line and its record; false after the message
// for the step that failed.
bool LoadTrigger(File* file, Task* task, SharedPtr<TaskTrigger>& trigger, const char* noName, const char* badName,
                 const char* badRecord)
{
    std::string keyword;
    if (!file->GetDataLine(keyword)) {
        ReportError(noName);
        return false;
    }
    // The keyword decides the class, and that class reads its own record. The result goes straight
    // into the caller's member, so after a failed record the task still holds the partly read
    // trigger.
    trigger = CreateTaskTrigger(keyword);
    if (!trigger) {
        ReportError(badName);
        return false;
    }
    if (!trigger->Load(file)) {
        ReportError(badRecord);
        return false;
    }
    trigger->SetTask(task);
    return true;
}

bool LoadMessage(File* file, Task* task, SharedPtr<TaskMessage>& message, const char* failure)
{
    // CreateTaskMessage takes the type number from the file and Load the record behind it. An
    // unknown type arrives here as null and is reported with the same text as a bad record.
    message = CreateTaskMessage(task, file);
    if (!message || !message->Load(file)) {
        ReportError(failure);
        return false;
    }
    return true;
}

bool SaveTrigger(File* file, TaskTrigger& trigger)
{
    // The keyword goes first, as LoadTrigger needs it to choose the class before it can read the
    // record.
    return file->Write(trigger.GetTypeName()) && trigger.Save(file);
}

}

Task::Task()
{
    // A speech bubble is drawn with the depth test off, so anything drawn after it could paint
    // over it.
    SetDrawLast(true);
}

Task::~Task() = default;

bool Task::Load(File* file)
{
    // Awards are appended below, so a second Load would otherwise add to the first one's. The
    // triggers and messages need no clearing, as they are replaced.
    m_awards.clear();
    if (!m_sphere.Load(*file)) {
        ReportError("Task: failed to load b sphere");
        return false;
    }
    if (!LoadTrigger(file, this, m_startTrigger, "Task: expected trigger name", "Task: bad trigger type name",
                     "Task: failed to load trigger objective"))
        return false;
    if (!LoadMessage(file, this, m_startMessage, "Task: failed to load start text") ||
        !LoadMessage(file, this, m_endMessage, "Task: failed to load end text"))
        return false;
    if (!LoadTrigger(file, this, m_completionTrigger, "Task: expected completion trigger name",
                     "Task: bad completion trigger type name", "Task: failed to load completion trigger"))
        return false;
    // A count of zero or less reads no awards and still loads the task.
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected num awards");
        return false;
    }
    // A count larger than the file ends at its first missing keyword.
    for (int i = 0; i < count; ++i) {
        std::string keyword;
        if (!file->GetDataLine(keyword)) {
            file->ReportError("Expected award name.");
            return false;
        }
        const SharedPtr<Award> award = CreateAward(keyword);
        if (!award) {
            file->ReportError("Bad award type");
            return false;
        }
        if (!award->Load(file)) {
            file->ReportError("Failed to load award");
            return false;
        }
        m_awards.push_back(award);
    }
    return true;
}

bool Task::Save(File* file)
{
    // All four are dereferenced below. A task that was made but not loaded ends here, with no
    // report.
    if (!m_startTrigger || !m_completionTrigger || !m_startMessage || !m_endMessage)
        return false;
    // The chain stops at the first write that fails, so nothing is written behind a gap.
    bool isWritten = m_sphere.Save(*file) && SaveTrigger(file, *m_startTrigger) && m_startMessage->Save(file) &&
                     m_endMessage->Save(file) && SaveTrigger(file, *m_completionTrigger) &&
                     file->WriteComment("// num awards") && file->WriteInteger(static_cast<int>(m_awards.size()));
    for (const SharedPtr<Award>& award : m_awards) {
        if (!isWritten)
            return false;
        isWritten = file->WriteComment("// award ") && file->Write(award->GetTypeName());
        if (isWritten && !award->Save(file)) {
            file->ReportError("Failed to save awards");
            return false;
        }
    }
    return isWritten;
}

void Task::Update()
{
    // The branches below go by the state at entry: a task that starts in this call has its
    // completion trigger asked in the next one at the earliest.
    const int state = GetState();
    if (state == kStateCompleted)
        return;
    // An id of -1 means no setter, and the task then runs without this check. The test for a
    // completed task comes first, so a finished task stays when its setter leaves.
    if (m_setterId != -1) {
        const SharedPtr<GameObject> setter = Singleton<SingleEngine>::Instance()->GetGameObject(m_setterId);
        if (!setter || setter->GetState() == kStateHidden) {
            SetState(kStateHidden);
            return;
        }
    }
    if (state == kStateWaiting) {
        // The sphere first: the trigger is not asked while the keeper is away.
        GameObject* player = GetPlayerObject(0);
        // A missing player, or one without a sphere, counts as being away.
        const BoundingSphere* playerSphere = player ? player->GetBoundingSphere() : nullptr;
        if (!playerSphere || !m_sphere.Intersects(*playerSphere))
            return;
        if (!m_startTrigger || !m_completionTrigger || !m_startTrigger->IsTriggered())
            return;
        // The completion trigger is started at the moment the errand begins, before Update first
        // asks it whether it is triggered.
        m_completionTrigger->Start();
        m_messageState = kMessageStart;
        SetState(kStateStarted);
    } else if (state == kStateStarted) {
        if (m_completionTrigger && m_completionTrigger->IsTriggered())
            Complete();
    } else {
        ReportError("Unexpected state for task!");
    }
}

void Task::Complete()
{
    // Update calls this after testing m_completionTrigger, which is used below without a check.
    // The state changes before the awards are given, so an award that led back into Update would
    // find the task completed and could not give everything twice.
    m_messageState = kMessageEnd;
    SetState(kStateCompleted);
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->GetTaskHistory().Add(m_setterId);
    // Held: an award may change the registry (a worker adding objects).
    const std::vector<SharedPtr<Award>> awards = m_awards;
    for (const SharedPtr<Award>& award : awards)
        award->Give();
    // The pet is released last, after the history entry and the awards. A trigger that has no
    // setter pet leaves nothing to release.
    if (const SharedPtr<Pet> pet = m_completionTrigger->GetSetterPet())
        pet->SetTask(SharedPtr<GameObject>());
}

void Task::Draw()
{
    // Show is called on every draw, so a message that should appear once has to remember that
    // itself, as TaskText does.
    if (m_messageState == kMessageStart && m_startMessage)
        m_startMessage->Show();
    else if (m_messageState == kMessageEnd && m_endMessage)
        m_endMessage->Show();
}

void Task::SetSetterId(int id)
{
    // The triggers keep the id for themselves. If they are not loaded yet, the id reaches the task
    // alone and is not passed on later.
    if (m_completionTrigger)
        m_completionTrigger->SetSetterId(id);
    if (m_startTrigger)
        m_startTrigger->SetSetterId(id);
    m_setterId = id;
}

void Task::AddAward(SharedPtr<Award> award)
{
    // Null is refused because Save and Complete use the entries of m_awards without checking them.
    if (award)
        m_awards.push_back(award);
}

void RegisterTask()
{
    // The factory gets a function that makes a blank task; it has no triggers or messages until
    // Load has run.
    Singleton<SingleGameObjectFactory>::Instance()->Add(Task::kTypeName, &MakeTask);
}

}
