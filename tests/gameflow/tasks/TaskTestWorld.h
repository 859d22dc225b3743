#pragma once
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/food/PetFood.h"
#include "gameflow/progression/GameProgression.h"
#include "gameflow/tasks/Task.h"
#include "gameflow/tasks/TaskMessage.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TovuGLRecorder.h"
#include "tests/zoo/ZooTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

// The zoo of the task tests: the zoo test world (keeper id 1 at the origin
// in room 0, player 0's record "Ann"), served by the level server as a level
// of two outdoor rooms, with a recording renderer, a speech-bubble
// billboard "bubble.bill" and a fruit solid "fruit1.comp" (a leaf of radius
// about 0.35) in the data folder. The level server, the game progression,
// the top-view query and the scene caches are new and put back afterwards.
class TaskTestWorld : public ZooTestWorld {
public:
    TaskTestWorld()
    {
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<GameProgression>::Destroy();
        ClearSceneCaches();
        SetTopViewQuery(nullptr);
        gl = TovuGLRecorder::Install();
        TovuGL::Init();
        Write("light.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
        Write("empty.comp", "// File version\n11\n\n0\n");
        Write("yard.room", "// File version\n11\n\nlight.lite\nempty.comp\n1\n0\n");
        Write("bubble.bmp", SolidBmp(4, 4, {250, 250, 250}));
        Write("bubble_a.bmp", SolidBmp(4, 4, {255, 255, 255}));
        Write("bubble.bill", "// File version\n11\n\nbubble.bmp\n1\nbubble_a.bmp\n0.6\n2\n");
        Write("fruit1.comp", "// File version\n11\n\n1\nfruit.leaf\n0\n0\n0\n0\n0\n0\n");
        Write("fruit.leaf", FruitLeaf());
        const SharedPtr<File> file = MemoryFile(FactoryText("1\nadd_room\n2\nyard.room\nyard.room\n"));
        LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
        int result = 2;
        for (int step = 0; step < 100 && result == 2; ++step)
            result = server->LoadFromFile(file.GetPtr(), "yard.tovu2", 0, false);
        EXPECT_EQ(result, 1);
        // Room 0 is the one being played.
        if (server->GetLevel())
            server->GetLevel()->SetRoom(0);
    }
    ~TaskTestWorld()
    {
        Engine()->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<GameProgression>::Destroy();
        SetTopViewQuery(nullptr);
        ClearSceneCaches();
    }

    // A task read from the lines of a task file after its version; null
    // when the load failed.
    static SharedPtr<Task> Read(const std::string& lines)
    {
        const SharedPtr<File> file = MemoryFile("// File version\n11\n\n" + lines, "test-task.txt");
        SharedPtr<Task> task(new Task);
        return task->Load(file.GetPtr()) ? task : SharedPtr<Task>();
    }

    // A task read from the lines, waiting in room 0 with the id and setter
    // given.
    Task* AddTask(const std::string& lines, int id = 30000, int setterId = -1)
    {
        const SharedPtr<Task> task = Read(lines);
        EXPECT_TRUE(task);
        if (!task)
            return nullptr;
        task->SetId(id);
        task->SetState(Task::kStateWaiting);
        if (setterId != -1)
            task->SetSetterId(setterId);
        return Add(task.GetPtr());
    }

    // A fruit of "fruit1.comp" off its tree at the place given, in room 0.
    PetFood* AddFruit(int id, float x = 0, float y = 0, float z = 0)
    {
        PetFood* fruit = new PetFood;
        fruit->SetId(id);
        fruit->SetSolid(SolidComponent::LoadSolid("fruit1.comp"));
        Orientation at;
        at.SetVertex(VertexBase(x, y, z));
        fruit->SetOrientation(at);
        return Add(fruit);
    }

    // One frame: the engine time moves on by dt, the objects update in the
    // order given, then each task among them draws.
    void Frame(float dt, const std::vector<GameObject*>& objects)
    {
        Step(dt, objects);
        for (GameObject* object : objects) {
            if (dynamic_cast<Task*>(object))
                object->Draw();
        }
    }

    // The renderer's calls that begin with the text, in order.
    std::vector<std::string> CallsOf(const std::string& start) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : gl->Calls()) {
            if (call.rfind(start, 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    SharedPtr<TovuGLRecorder> gl;

private:
    // A text leaf of version 12: one untextured solid triangle from
    // (-0.3, 0, 0) to (0.3, 0.4, 0).
    static std::string FruitLeaf()
    {
        return LeafLines("4\n", 2, {{-0.3f, 0, 0, 0, 0}, {0.3f, 0, 0, 0, 0}, {0, 0.4f, 0, 0, 0}}, false, 1, 1);
    }
};

// A task file's lines after its version: a sphere of radius 100 about the
// origin, the triggers and messages given, and the award lines.
inline std::string TaskLines(const std::string& start, const std::string& startMessage,
                             const std::string& endMessage, const std::string& completion, int numAwards = 0,
                             const std::string& awards = "")
{
    return "0\n0\n0\n100\n" + start + startMessage + endMessage + completion + std::to_string(numAwards) + "\n" +
           awards;
}

}
