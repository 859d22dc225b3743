#include "zoo/workers/LevelWorkerAddTask.h"

#include "engine/core/SingleEngine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/File.h"
#include "world/levels/Level.h"
#include "zoo/tasks/PetTaskMaker.h"

#include <cstdio>
#include <cstring>

namespace Tovu {

namespace {

constexpr const char* kTaskTypeName = "task";

bool ReadInteger(File* file, int& value, const char* message)
{
    if (file->GetInteger(value))
        return true;
    std::printf("%s\n", message);
    return false;
}

}

bool LevelWorkerAddTask::Load(File* file)
{
    if (!LoadRoomId(file))
        return false;
    if (!ReadInteger(file, m_taskId, "Expected Task G.O. ID"))
        return false;
    if (!file->GetDataLine(m_taskFileName)) {
        std::printf("Expected task filename\n");
        return false;
    }
    // Task files are data files: a record from elsewhere names no folder.
    if (!IsBareFileName(m_taskFileName)) {
        std::printf("Bad task file name, folders are not allowed: %s\n", m_taskFileName.c_str());
        return false;
    }
    if (!ReadInteger(file, m_taskState, "Expected task state"))
        return false;
    return ReadInteger(file, m_setterId, "Expected task setter ID");
}

bool LevelWorkerAddTask::Save(File* file)
{
    // The live state of the task this record made. Whatever else goes under
    // its id is not its task: a record from elsewhere may share ids, with
    // another kind of object or with a task of another record (a done
    // record beside a live one), and writing that one's state here would
    // make a second live task under the id, which does not load.
    int state = m_taskState;
    const SharedPtr<GameObject> task = Singleton<SingleEngine>::Instance()->GetGameObject(m_taskId);
    if (task && task.GetPtr() == m_madeTask && std::strcmp(task->GetTypeName(), kTaskTypeName) == 0)
        state = task->GetState();
    return SaveRoomId(file) && file->WriteComment("// ID") && file->WriteInteger(m_taskId) &&
           file->WriteComment("// task filename") && file->Write(m_taskFileName) &&
           file->WriteComment("// task state") && file->WriteInteger(state) && file->WriteInteger(m_setterId);
}

bool LevelWorkerAddTask::AddToLevel(Level* level, PlacementList*)
{
    if (m_taskState == kStateDone || m_taskState == kStateGone)
        return true;
    if (!level)
        return false;
    SharedPtr<GameObject> task(Singleton<SingleGameObjectFactory>::Instance()->Create(kTaskTypeName));
    if (!task) {
        std::printf("No task type to make task %d from\n", m_taskId);
        return false;
    }
    task->SetLevel(level);
    task->SetId(m_taskId);
    task->SetRoomId(GetRoomId());

    File file(true, File::kImplGlue);
    if (!file.OpenRead(m_taskFileName)) {
        std::printf("Failed to open task file\n");
        return false;
    }
    if (!task->Load(&file)) {
        std::printf("Failed to load task\n");
        return false;
    }
    task->SetState(m_taskState);
    if (m_setterId != -1) {
        SetTaskSetterId(task.GetPtr(), m_setterId);
        if (const SharedPtr<GameObject> setter = Singleton<SingleEngine>::Instance()->GetGameObject(m_setterId))
            task->SetRoomId(setter->GetRoomId());
    }
    if (!AddGameObjectToLevel(level, task))
        return false;
    m_madeTask = task.GetPtr();
    return true;
}

}
