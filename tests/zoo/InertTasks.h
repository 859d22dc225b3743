#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"

namespace Tovu {

// The shipped levels set tasks ("add-task" records), whose object type
// belongs to the game flow, above the zoo. For the zoo's tests and benchmark
// that load such a level, an inert object of the type "task" takes each
// task's place: it accepts the task file without reading it, shows nothing
// and does nothing.
class InertTask : public GameObject {
public:
    bool Load(File*) override { return true; }
    void Draw() override {}
    const BoundingSphere* GetBoundingSphere() override { return nullptr; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "task"; }
    bool Save(File*) override { return true; }
};

// While it lives, the type "task" makes inert tasks; afterwards nobody
// makes the type.
class InertTasks {
public:
    InertTasks()
    {
        Singleton<SingleGameObjectFactory>::Instance()->Add("task", []() -> GameObject* { return new InertTask; });
    }
    ~InertTasks() { Singleton<SingleGameObjectFactory>::Instance()->Add("task", nullptr); }
    InertTasks(const InertTasks&) = delete;
    InertTasks& operator=(const InertTasks&) = delete;
};

}
