#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "world/objects/VisibleGameObject.h"
#include "gameflow/tasks/Award.h"
#include "gameflow/tasks/TaskMessage.h"
#include "gameflow/tasks/TaskTrigger.h"

#include <vector>

namespace Tovu {

class File;
class Frustum;
class Matrix;

// A small errand in the zoo, as a rule set by a pet (its setter). Once the
// keeper's sphere meets the task's sphere and the start trigger holds, the
// task starts ('.') and shows its start message; once the completion
// trigger holds it completes ('-'): it shows its end message, enters player
// 0's task history, gives its awards in order and releases the pet that set
// it. A task whose setter has gone (left the game, or hidden) hides itself
// (state 2) unless it is complete. A completed task stays, drawing its end
// message; it never goes back.
//
// The task is read from a task file (a versioned text data file): its
// sphere, the start trigger's keyword and record, the start and end
// messages (type number and record each), the completion trigger's keyword
// and record, "// num awards" and the number of awards, and each award as
// "// award ", its keyword and its record. Load reads neither the state nor
// the setter: whoever makes the task sets them afterwards (SetState with
// '/' for a new task, then SetSetterId).
//
// The task owns its triggers, messages and awards. It is drawn in the
// running state's last pass, never culled, and casts no shadow. Type name
// "task". Main thread only.
class Task : public VisibleGameObject {
public:
    static constexpr const char* kTypeName = "task";
    static constexpr int kStateWaiting = '/';
    static constexpr int kStateStarted = '.';
    static constexpr int kStateCompleted = '-';
    static constexpr int kMessageNone = 0;
    static constexpr int kMessageStart = 1;
    static constexpr int kMessageEnd = 2;

    Task();
    ~Task() override;

    // True when the whole task file was read; otherwise false after a
    // report, what was read so far staying in place.
    bool Load(File* file) override;
    // False, after a report, when an award could not be written; also false
    // for a task that holds no triggers or messages, or when the file
    // refused a write.
    bool Save(File* file) override;
    void Update() override;
    // The current message's Show: the start message while started, the end
    // message once completed, nothing before.
    void Draw() override;
    const BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return kTypeName; }
    void DrawShadow() override {}
    void CullAndDraw(Frustum*) override { Draw(); }

    // Hands the id to the completion trigger, then to the start trigger,
    // and keeps it; load the task first.
    void SetSetterId(int id);
    int GetSetterId() const { return m_setterId; }
    int GetMessageState() const { return m_messageState; }
    const BoundingSphere& GetSphere() const { return m_sphere; }
    SharedPtr<TaskTrigger> GetStartTrigger() const { return m_startTrigger; }
    SharedPtr<TaskTrigger> GetCompletionTrigger() const { return m_completionTrigger; }
    SharedPtr<TaskMessage> GetStartMessage() const { return m_startMessage; }
    SharedPtr<TaskMessage> GetEndMessage() const { return m_endMessage; }
    const std::vector<SharedPtr<Award>>& GetAwards() const { return m_awards; }
    // Appended behind the awards read from the file.
    void AddAward(SharedPtr<Award> award);

private:
    void Complete();

    BoundingSphere m_sphere;
    SharedPtr<TaskTrigger> m_startTrigger;
    SharedPtr<TaskTrigger> m_completionTrigger;
    SharedPtr<TaskMessage> m_startMessage;
    SharedPtr<TaskMessage> m_endMessage;
    std::vector<SharedPtr<Award>> m_awards;
    int m_setterId = -1;
    int m_messageState = kMessageNone;
};

// Registers the game-object type "task" with the game-object factory.
void RegisterTask();

}
