#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Time.h"
#include "foundation/math/VertexBase.h"
#include "world/levels/Objective.h"

#include <string>

namespace Tovu {

class File;
class Pet;
class Task;

// A condition a task watches: its start trigger decides when a waiting task
// starts, its completion trigger when a started task is done. A trigger is
// made by keyword (CreateTaskTrigger), reads and writes its own short record
// in the task file (no comment lines unless a kind says otherwise) and is
// asked once a frame whether it holds.
//
// "The player" is the player object of player 0, "the setter" the object
// that set the task (as a rule a pet), looked up again at every question, so
// a trigger never reaches an object that has left the game. The task owns
// its triggers; a trigger points back to its task without owning it.
class TaskTrigger : public Shareable {
public:
    TaskTrigger() = default;
    ~TaskTrigger() override = default;

    // False after a report with the file name and line.
    virtual bool Load(File* file) = 0;
    // False when the file refused a write.
    virtual bool Save(File* file) = 0;
    virtual bool IsTriggered() = 0;
    // The keyword written before the record.
    virtual const char* GetTypeName() = 0;
    // Called once, on the completion trigger, when its task starts.
    virtual void Start() { m_isStarted = true; }
    virtual void SetSetterId(int id) { m_setterId = id; }

    // Null when there is no setter, it has left the game or is no pet.
    SharedPtr<Pet> GetSetterPet() const;
    int GetSetterId() const { return m_setterId; }
    bool IsStarted() const { return m_isStarted; }
    Task* GetTask() const { return m_task; }
    void SetTask(Task* task) { m_task = task; }

protected:
    bool m_isStarted = false;
    int m_setterId = -1;
    Task* m_task = nullptr;
};

// A new trigger of the kind the keyword names, compared exactly; null for
// any other text.
SharedPtr<TaskTrigger> CreateTaskTrigger(const std::string& keyword);

// "objective": an objective over (game-object id, state) pairs.
class TaskTriggerObjective : public TaskTrigger {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    // A listed object missing from the registry fails the objective.
    bool IsTriggered() override;
    const char* GetTypeName() override { return "objective"; }
    // Pairs naming id -1 name the setter from now on; the trigger keeps no
    // setter of its own, so its setter pet is always null.
    void SetSetterId(int id) override;

    const Objective& GetObjective() const { return m_objective; }

private:
    Objective m_objective;
};

// "time": play-time seconds (float), then minute, hour, day of the week, day
// of the month, month, year and window (integers). With seconds 0 or more
// it holds once player 0 has played longer than that; otherwise it holds
// while none of the compared calendar fields of the local time (minute,
// hour, day of the month, month 1 to 12, year) is past the trigger's, a
// negative field not being compared. Day of the week and window are kept
// but never compared.
class TaskTriggerTime : public TaskTrigger {
public:
    using Clock = Time (*)();

    bool Load(File* file) override;
    bool Save(File* file) override;
    bool IsTriggered() override;
    const char* GetTypeName() override { return "time"; }

    // Where the trigger reads the calendar time; Time::Now by default.
    void SetClock(Clock clock) { m_clock = clock; }
    float GetSeconds() const { return m_seconds; }

private:
    float m_seconds = 0;
    int m_minute = -1;
    int m_hour = -1;
    int m_dayOfWeek = -1;
    int m_dayOfMonth = -1;
    int m_month = -1;
    int m_year = -1;
    int m_window = 0;
    Clock m_clock = &Time::Now;
};

// "player-moved", no record: the player is more than 5.0 away from where it
// stood at Start (from the origin when Start never came, as for a start
// trigger).
class TaskTriggerPlayerMoved : public TaskTrigger {
public:
    static constexpr float kDistance = 5.0f;

    bool Load(File*) override { return true; }
    bool Save(File*) override { return true; }
    bool IsTriggered() override;
    const char* GetTypeName() override { return "player-moved"; }
    void Start() override;

private:
    VertexBase m_start;
};

// "player-pickup": one integer; not 0 holds while the player carries
// something, 0 while it carries nothing.
class TaskTriggerPlayerPickup : public TaskTrigger {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    bool IsTriggered() override;
    const char* GetTypeName() override { return "player-pickup"; }
    void Start() override {}

private:
    int m_value = 0;
};

// "pickup-type": a game-object type name; holds while the player carries an
// object of exactly that type (case counts).
class TaskTriggerPickupType : public TaskTrigger {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    bool IsTriggered() override;
    const char* GetTypeName() override { return "pickup-type"; }
    void Start() override {}

private:
    std::string m_typeName;
};

// "always", no record.
class TaskTriggerAlways : public TaskTrigger {
public:
    bool Load(File*) override { return true; }
    bool Save(File*) override { return true; }
    bool IsTriggered() override { return true; }
    const char* GetTypeName() override { return "always"; }
};

// "hungry", no record: the setter is a pet that has not eaten for more than
// 10 seconds.
class TaskTriggerHungry : public TaskTrigger {
public:
    static constexpr float kHungryTime = 10.0f;

    bool Load(File*) override { return true; }
    bool Save(File*) override { return true; }
    bool IsTriggered() override;
    const char* GetTypeName() override { return "hungry"; }
};

// "eats", no record: the setter is a pet whose time since its last meal is
// exactly 0, which holds only in the frame it eats, so the pets must be
// updated before the tasks within a frame (their ids are lower). Holding,
// it clears the pet's wanted thing.
class TaskTriggerEats : public TaskTrigger {
public:
    bool Load(File*) override { return true; }
    bool Save(File*) override { return true; }
    bool IsTriggered() override;
    const char* GetTypeName() override { return "eats"; }
};

// "hearts": after "// Num hearts", one integer; holds while player 0's heart
// score is greater.
class TaskTriggerHearts : public TaskTrigger {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    bool IsTriggered() override;
    const char* GetTypeName() override { return "hearts"; }

private:
    int m_hearts = 0;
};

}
