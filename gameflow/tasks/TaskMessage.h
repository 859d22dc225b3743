#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

class BillBoard;
class ExplosionEffect;
class File;
class GameObject;
class Task;

// What a task shows while it is started (its start message) or once it is
// completed (its end message). The task calls Show from its Draw every
// frame; each kind decides whether that shows something once or every
// frame. A message is made by its type number (CreateTaskMessage), which
// Save writes before the record; it points back to its task without owning
// it.
class TaskMessage : public Shareable {
public:
    TaskMessage() = default;
    ~TaskMessage() override = default;

    // False after a report with the file name and line.
    virtual bool Load(File* file) = 0;
    // The type number, then the record; false when the file refused a write.
    virtual bool Save(File* file) = 0;
    virtual void Show() = 0;

    Task* GetTask() const { return m_task; }
    void SetTask(Task* task) { m_task = task; }

protected:
    Task* m_task = nullptr;
};

// Reads the type number and answers a new message of that type (0 to 3)
// for the task, its record not read yet; null for another number, and,
// after "Expected task message type int", when there is none.
SharedPtr<TaskMessage> CreateTaskMessage(Task* task, File* file);

// Type 0: a text in the tutorial box (one localised data line), handed to
// the box at the first Show after the task was loaded.
class TaskText : public TaskMessage {
public:
    static constexpr int kType = 0;

    bool Load(File* file) override;
    bool Save(File* file) override;
    void Show() override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    bool m_isShown = false;
};

// Type 1: a speech bubble above the setter with a small turning model of
// the thing it wants. The record: the bubble's billboard file, the finder
// number, the number of arguments and the arguments, one a line. The
// finder chooses the thing, once: 0 the object whose id is the first
// argument; 1 the first fruit (in id order) of the food type the first
// argument names; 2 the first pet of the current room of the species it
// names. Finders 1 and 2 make that the setter pet's wanted thing. Until the
// thing is found the bubble draws nothing and looks again every frame.
//
// Nothing is drawn without a setter that is a takeable, while it is gone,
// dying or carried, while player 0's camera looks down from above, or when
// the thing found has left the game or has no size to scale by. The model
// is scaled so that its bounding sphere's radius becomes
// "speech-bubble-scale".
class TaskSpeechBubble : public TaskMessage {
public:
    static constexpr int kType = 1;
    static constexpr float kSpinRate = 45.0f;
    static constexpr float kRaise = 2.0f;

    TaskSpeechBubble();
    ~TaskSpeechBubble() override;

    bool Load(File* file) override;
    bool Save(File* file) override;
    void Show() override;

    int GetTargetId() const { return m_targetId; }
    float GetSpinAngle() const { return m_spinAngle; }
    int GetFinder() const { return m_finder; }
    const std::vector<std::string>& GetArguments() const { return m_arguments; }

private:
    int FindTarget(GameObject* setter) const;

    SharedPtr<BillBoard> m_bubble;
    std::string m_bubbleName;
    int m_targetId = -1;
    int m_finder = 0;
    std::vector<std::string> m_arguments;
    float m_spinAngle = 0;
    // "speech-bubble-scale", read at the first drawing; -1 before.
    float m_scale = -1;
};

// Type 2, no record: a burst of hearts made at the first Show, 2.0 above
// where the setter stood then, and drawn where it was made from then on;
// nothing without a setter.
class TaskParticles : public TaskMessage {
public:
    static constexpr int kType = 2;
    static constexpr float kRaise = 2.0f;
    static constexpr const char* kEffectFile = "heartexplode.txt";

    TaskParticles();
    ~TaskParticles() override;

    bool Load(File*) override { return true; }
    bool Save(File* file) override;
    void Show() override;

    // Null until the first Show that found the setter.
    const ExplosionEffect* GetHearts() const { return m_hearts.GetPtr(); }

private:
    SharedPtr<ExplosionEffect> m_hearts;
};

// Type 3, no record: nothing.
class TaskNoMessage : public TaskMessage {
public:
    static constexpr int kType = 3;

    bool Load(File*) override { return true; }
    bool Save(File* file) override;
    void Show() override {}
};

// Whether player 0's camera looks down from above: the zoo camera's top
// view, unless another query is plugged in (tests do; null puts the
// camera's back).
using TopViewQuery = bool (*)();
void SetTopViewQuery(TopViewQuery query);

}
