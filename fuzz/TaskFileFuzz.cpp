// Feeds arbitrary bytes to the task reader as a task file in memory: every
// trigger, message and award record. A task that loads is set by a pet
// (first byte odd) or by nobody, put in the zoo beside the keeper, a fruit
// and the pet, and runs a few frames of updates and draws (its triggers
// asked, its messages shown, its awards given); the pet then eats, and the
// keeper carries the fruit. Then the task is saved as text, read again and
// saved a second time: the two saves must match.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "gameflow/tasks/Task.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tovu;

std::string SaveText(Task& task)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("saved", File::kCurrentVersion, false, false, true);
    if (!task.Save(&out))
        return std::string();
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

SharedPtr<Task> ReadTask(const std::string& text)
{
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(text);
    SharedPtr<Task> task(new Task);
    if (!file.OpenRead("fuzz-task.txt", false, false) || !task->Load(&file))
        return SharedPtr<Task>();
    return task;
}

// The keeper (1), a pet (5000) that has not eaten for 11 seconds and a
// fruit of "c.comp" (6000), in room 0 of a level of id 0.
void MakeZoo(Level& level, PetPlayer*& keeper, Pet*& pet, PetFood*& fruit)
{
    keeper = new PetPlayer;
    keeper->SetRoomId(0);
    level.AddGameObject(SharedPtr<GameObject>(keeper));
    pet = new Veg;
    pet->SetId(5000);
    pet->SetSpecies("rabbit");
    pet->SetStats(SharedPtr<PetStats>(new PetStats));
    pet->GetStats()->timeSinceLastMeal = 11;
    level.AddGameObject(SharedPtr<GameObject>(pet));
    fruit = new PetFood;
    fruit->SetId(6000);
    fruit->SetSolid(SolidComponent::LoadSolid("c.comp"));
    level.AddGameObject(SharedPtr<GameObject>(fruit));
}

void Run(Task& task, bool hasSetter)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    SharedPtr<Level> level(new Level);
    PetPlayer* keeper = nullptr;
    Pet* pet = nullptr;
    PetFood* fruit = nullptr;
    MakeZoo(*level, keeper, pet, fruit);
    task.SetId(30000);
    task.SetState(Task::kStateWaiting);
    if (hasSetter)
        task.SetSetterId(pet->GetId());
    level->AddGameObject(SharedPtr<GameObject>(&task));
    for (int frame = 1; frame <= 6; ++frame) {
        engine->SetTime(frame * 0.05);
        if (frame == 3)
            pet->GetStats()->timeSinceLastMeal = 0;
        if (frame == 4)
            keeper->SetCarried(fruit);
        task.Update();
        task.Draw();
    }
    keeper->SetCarried(nullptr);
    engine->ClearGameObjects();
    engine->ClearMessageQueue();
}

// What the awards and messages leave behind goes, so that inputs do not
// pile up state from one to the next.
void Forget()
{
    Singleton<LevelServeOnFly>::Destroy();
    Singleton<Tutorial>::Instance()->Reset();
    PetTakeable::ClearActivatedTypes();
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(Singleton<SingleEngine>::Instance()->GetGameState()->GetPlayer(0))) {
        info->GetTaskHistory().Clear();
        info->TakePendingHearts(2147483647);
        info->TakePendingHearts(2147483647);
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("b.bill", "// File version\n11\n\nt.bmp\n1\nt.bmp\n0.5\n2\n");
    fuzz::WriteData("heartexplode.txt", "t.leaf\n4\n0.2\n6\n");
    SetGameConfigDefaults();
    RegisterPetGameTypes();
    RegisterTaskTypes();
    Singleton<SingleEngine>::Instance()->GetGameState()->AddPlayer(new PetPlayerInfo(0, "fuzz", false, false));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool hasSetter = (data[0] & 1) != 0;
    const SharedPtr<Task> task = ReadTask(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (task) {
        Run(*task, hasSetter);
        // Every task that loads can be written, and reads back the same.
        const std::string first = SaveText(*task);
        if (first.empty())
            std::abort();
        const SharedPtr<Task> again = ReadTask(first);
        if (!again || SaveText(*again) != first)
            std::abort();
    }
    Forget();
    return 0;
}
