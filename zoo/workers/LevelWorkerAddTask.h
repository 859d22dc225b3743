#pragma once
#include "world/levels/LevelWorker.h"

#include <string>

namespace Tovu {

class GameObject;

// "add-task": one task of the zoo, made from its task file. Its record is
// the room id, the task's game-object id, the task file name, the task's
// state and the id of the object that set it (-1 for none). A task that is
// done (state 45) or gone (state 2) makes no object, and its record is
// written back as it was read. Saving writes the live task's state while
// the task that this record made is still the object under its id.
//
// Tasks belong to the game-flow layer above the zoo: the worker makes its
// task through the game-object factory ("task") and hands it its setter
// through the hook the task layer installs.
class LevelWorkerAddTask : public LevelWorker {
public:
    static constexpr const char* kTypeName = "add-task";
    static constexpr int kStateDone = 45;
    static constexpr int kStateGone = 2;

    // Stops at the first missing value after its message on standard
    // output.
    bool Load(File* file) override;
    bool Save(File* file) override;
    const char* GetTypeName() override { return kTypeName; }
    // False after a message when no task can be made, its file does not
    // open or the task does not load from it.
    bool AddToLevel(Level* level, PlacementList* placement) override;

    int GetTaskId() const { return m_taskId; }
    void SetTaskId(int id) { m_taskId = id; }
    const std::string& GetTaskFileName() const { return m_taskFileName; }
    void SetTaskFileName(const std::string& name) { m_taskFileName = name; }
    int GetTaskState() const { return m_taskState; }
    void SetTaskState(int state) { m_taskState = state; }
    int GetSetterId() const { return m_setterId; }
    void SetSetterId(int id) { m_setterId = id; }

private:
    int m_taskId = 0;
    std::string m_taskFileName;
    int m_taskState = 0;
    int m_setterId = -1;
    // The task this record made, only ever compared with the object under
    // its id; null while it has made none.
    const GameObject* m_madeTask = nullptr;
};

}
