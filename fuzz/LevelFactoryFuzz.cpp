// Feeds arbitrary bytes to the level server as a level-factory file in
// memory (a downloaded zoo), reads and builds it step by step, and when it
// builds, saves the factory as text, loads that text again and saves it a
// second time: the two saves must match. The first byte chooses the text or
// the binary form; the rest is the file. The data folder holds the rooms
// "r.room" (over "c.comp" and "l.lite") and "empty.room"; the game-object
// type "test-plain" has no record of its own.
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/HeightWallSet.h"
#include "fuzz/SceneFuzzSupport.h"
#include "tests/support/TestGameObject.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tovu;

// Runs load steps until the answer is not 2; each read step uses up data and
// each build step runs a worker, so the cap only bounds a faulty loop.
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

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("l.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    fuzz::WriteData("r.room", "// File version\n11\n\nl.lite\nc.comp\n0\n0.5\n");
    fuzz::WriteData("empty.room", "// File version\n11\n\nl.lite\nc.comp\n1\n0\n");
    SetGameConfigDefaults();
    Singleton<SingleGameObjectFactory>::Instance()->Add(
        "test-plain", []() -> GameObject* { return new TestGameObject(0, "test-plain"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool isBinary = (data[0] & 1) != 0;
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz.tovu2", isBinary, false))
        return 0;

    {
        LevelServeOnFly server;
        server.NewFactory();
        if (LoadAll(server, file) == 1 && server.GetLevel()) {
            Level* level = server.GetLevel().GetPtr();
            level->DrawRoom();
            HeightWallSet set;
            BoundingSphere sphere(0, 0, 0, 100);
            level->AddRoomHeights(&set, &sphere);
            level->ApplyRoomLighting();
            level->IsIndoors();
            for (int i = 0; i < level->GetNumRooms(); ++i)
                level->SetRoom(i);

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
    }
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
    return 0;
}
