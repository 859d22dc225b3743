// Feeds arbitrary bytes to the zoo's readers. The first byte chooses: with
// bit 1 clear the rest is a level-factory file in memory (a downloaded zoo)
// with the zoo's game-object types registered (pets, blocks, fences, gates,
// rocks, ramps, graves, doorways, the pencil), and a fuzzing takeable drawn
// as a solid as "fuzz-takeable"; it is read and built step by step, every
// takeable and pet built runs a frame, blocks work out where they would
// land and gates which way they would swing, the occluders are drawn, and
// when it builds the factory is saved as text, loaded again and saved a
// second time: the two saves must match. The data folder also holds a gate
// "g.comp" (its door the first leaf of "c.comp") and the pencil's
// "pencil.move". Bit 0 chooses the text or the binary form. With bit 1 set the rest
// is read as a pet's statistics record and then as the activated-types
// record of a progress file.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "zoo/blocks/PetBlock.h"
#include "zoo/blocks/PetGate.h"
#include "zoo/houses/Occluder.h"
#include "zoo/houses/PetHouse.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/takeables/PetTakeableComp.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tovu;

class FuzzTakeable : public PetTakeableComp {
public:
    const char* GetTypeName() override { return "fuzz-takeable"; }
};

int LoadAll(LevelServeOnFly& server, File& file)
{
    int result = 2;
    for (int step = 0; step < 100000 && result == 2; ++step)
        result = server.LoadFromFile(&file, "fuzz", 0, false);
    return result;
}

std::string SaveText(LevelServeOnFly& server)
{
    File out(true, File::kImplMemory);
    out.OpenWrite("saved", File::kCurrentVersion, false, false, true);
    if (!server.SaveFactory(&out))
        return std::string();
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(out.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

// One frame of every zoo object of the level, then a stage the record may
// not have and a size of none, both of which must be refused.
void RunZooObjects(Level& level)
{
    Singleton<SingleEngine>::Instance()->SetTime(0.03);
    for (const SharedPtr<GameObject>& object : level.GetGameObjects()) {
        PetTakeable* takeable = dynamic_cast<PetTakeable*>(object.GetPtr());
        if (!takeable)
            continue;
        takeable->RefreshHeights();
        takeable->Update();
        if (PetBlock* block = dynamic_cast<PetBlock*>(takeable)) {
            block->GetMapBox();
            block->IsLandingBlocked();
            block->DrawShadow();
        }
        if (PetGate* gate = dynamic_cast<PetGate*>(takeable)) {
            gate->GetSwingDirection();
            gate->GetSwingAngle();
        }
        if (Pet* pet = dynamic_cast<Pet*>(takeable)) {
            pet->SetStage(pet->GetNumStages());
            pet->SetSize(0);
            pet->GetInfoText();
        }
    }
}

// The occluders and doorways of the level, drawn once each after the
// occluders turned opaque.
void DrawOccluders(Level& level)
{
    Occluder::SetAllOpaque();
    for (const SharedPtr<GameObject>& object : level.GetGameObjects()) {
        if (dynamic_cast<Occluder*>(object.GetPtr()) || dynamic_cast<PetDoorway*>(object.GetPtr()))
            object->Draw();
    }
}

void FuzzLevel(File& file)
{
    LevelServeOnFly server;
    server.NewFactory();
    if (LoadAll(server, file) != 1 || !server.GetLevel())
        return;
    RunZooObjects(*server.GetLevel());
    DrawOccluders(*server.GetLevel());
    // Every zoo record that loads can be written again.
    const std::string first = SaveText(server);
    if (first.empty())
        std::abort();
    LevelServeOnFly again;
    File saved(true, File::kImplMemory);
    static_cast<FileImplMem*>(saved.GetImpl().GetPtr())->SetData(first);
    if (!saved.OpenRead("saved", false, false))
        std::abort();
    again.NewFactory();
    if (LoadAll(again, saved) != 1 || SaveText(again) != first)
        std::abort();
}

void FuzzRecords(File& file)
{
    PetStats stats;
    if (stats.Load(&file)) {
        File out(false, File::kImplMemory);
        out.OpenWrite("stats", 0, false, false, true);
        if (!stats.Save(&out))
            std::abort();
    }
    PetTakeable::LoadActivatedTypes(&file);
    PetTakeable::ClearActivatedTypes();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("l.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    fuzz::WriteData("r.room", "// File version\n11\n\nl.lite\nc.comp\n0\n0.5\n");
    fuzz::WriteData("empty.room", "// File version\n11\n\nl.lite\nc.comp\n1\n0\n");
    fuzz::WriteData("g.comp", "// File version\n11\n2\nc.comp\n-0.5\n0\n0\n0\n0\n0\nt.leaf\n0\n0\n0\n0\n0\n0\n");
    fuzz::WriteData("pencil.move", "// File version\n11\nc.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n45\n0\n");
    SetGameConfigDefaults();
    RegisterPetGameTypes();
    Singleton<SingleGameObjectFactory>::Instance()->Add(Pet::kTypeName, []() -> GameObject* { return new Veg; });
    Singleton<SingleGameObjectFactory>::Instance()->Add("fuzz-takeable",
                                                        []() -> GameObject* { return new FuzzTakeable; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isBinary = (data[0] & 1) != 0;
    const bool isRecord = (data[0] & 2) != 0;
    File file(!isRecord, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz.tovu2", isBinary, false))
        return 0;
    if (isRecord)
        FuzzRecords(file);
    else
        FuzzLevel(file);
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
    return 0;
}
