// Feeds arbitrary bytes to the level server as a level-factory file in
// memory (a downloaded zoo), reads and builds it step by step, and when it
// builds, saves the factory as text and loads that text again: the level
// loaded from the save must hold the same rooms and objects (ids, types,
// rooms, states, spheres, placements, portal destinations) as the level
// built from the input, so that a save losing anything shows, and saving it
// again must give the same text. The first byte chooses the text or the
// binary form; the rest is the file. The data folder holds the rooms
// "r.room" (over "c.comp" and "l.lite") and "empty.room", a gate solid
// "g.comp", the pencil's "pencil.move" and "t.txt", a task file for the
// "add-task" records; the level-worker and game-object types are every
// type the game registers at start-up (RegisterPetGameTypes, then the
// tasks' RegisterTaskTypes) and "test-plain", which has no record of its
// own.
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/objects/Portal.h"
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "scene/solids/SolidComponent.h"
#include "fuzz/SceneFuzzSupport.h"
#include "tests/support/TestGameObject.h"

#include <algorithm>
#include <cmath>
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

// What can be seen of a level from outside, its numbers in one list, so
// that two levels compare value by value.
struct LevelView {
    std::vector<std::string> names;
    std::vector<int> integers;
    std::vector<float> floats;
};

void AddOrientation(LevelView& view, const Orientation& orientation)
{
    for (float value : {orientation.GetX(), orientation.GetY(), orientation.GetZ(), orientation.GetXRot(),
                        orientation.GetYRot(), orientation.GetZRot()})
        view.floats.push_back(value);
}

LevelView ViewOf(const Level& level)
{
    LevelView view;
    view.integers.push_back(level.GetNumRooms());
    view.integers.push_back(level.GetRoomId());
    for (int i = 0; i < level.GetNumRooms(); ++i) {
        const Room* room = level.GetRoom(i);
        view.integers.push_back(room->GetId());
        view.integers.push_back(room->IsIndoors() ? 1 : 0);
        view.floats.push_back(room->GetFogDensity());
        const SharedPtr<SolidComponent> scenery = room->GetScenery();
        view.names.push_back(scenery ? scenery->GetName() : std::string("(none)"));
    }
    view.integers.push_back(static_cast<int>(level.GetGameObjects().size()));
    for (const SharedPtr<GameObject>& object : level.GetGameObjects()) {
        view.names.push_back(object->GetTypeName());
        view.integers.push_back(object->GetId());
        view.integers.push_back(object->GetRoomId());
        view.integers.push_back(object->GetState());
        // Spheres and orientations may be shared statics of their type:
        // each is copied at once.
        const BoundingSphere* sphere = object->GetBoundingSphere();
        view.integers.push_back(sphere ? 1 : 0);
        if (sphere) {
            const VertexBase centre = sphere->GetCentre();
            for (float value : {centre.x, centre.y, centre.z, sphere->GetRadius()})
                view.floats.push_back(value);
        }
        const Orientation* orientation = object->GetOrientation();
        view.integers.push_back(orientation ? 1 : 0);
        if (orientation)
            AddOrientation(view, *orientation);
        if (const Portal* portal = dynamic_cast<const Portal*>(object.GetPtr()))
            view.integers.push_back(portal->GetDestinationId());
    }
    return view;
}

// Text files keep six decimals: a number read back may differ by half of
// the last one, and by the float's own rounding.
bool IsSameNumber(float saved, float loaded)
{
    if (std::isnan(saved) || std::isnan(loaded))
        return std::isnan(saved) && std::isnan(loaded);
    if (saved == loaded)
        return true;
    const float size = std::max(std::fabs(saved), std::fabs(loaded));
    return std::fabs(saved - loaded) <= 1e-6f + 1e-6f * size;
}

bool IsSameLevel(const LevelView& a, const LevelView& b)
{
    if (a.names != b.names || a.integers != b.integers || a.floats.size() != b.floats.size())
        return false;
    for (size_t i = 0; i < a.floats.size(); ++i) {
        if (!IsSameNumber(a.floats[i], b.floats[i]))
            return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("l.lite", "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    fuzz::WriteData("r.room", "// File version\n11\n\nl.lite\nc.comp\n0\n0.5\n");
    fuzz::WriteData("empty.room", "// File version\n11\n\nl.lite\nc.comp\n1\n0\n");
    // A gate whose solid has a door (its second child) and the pencil's
    // turning solid, for the zoo's furniture records.
    fuzz::WriteData("g.comp", "// File version\n11\n2\nc.comp\n-0.5\n0\n0\n0\n0\n0\nt.leaf\n0\n0\n0\n0\n0\n0\n");
    fuzz::WriteData("pencil.move", "// File version\n11\nc.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n45\n0\n");
    fuzz::WriteData("t.txt", "// File version\n11\n\n0\n0\n0\n100\ntime\n-1\n-1\n12\n-1\n24\n-1\n-1\n0\n0\n"
                             "Hello\n3\nplayer-moved\n0\n");
    SetGameConfigDefaults();
    RegisterPetGameTypes();
    RegisterTaskTypes();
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
            const LevelView built = ViewOf(*level);

            const std::string first = SaveText(server);
            if (first.empty())
                std::abort();
            LevelServeOnFly again;
            File saved(true, File::kImplMemory);
            static_cast<FileImplMem*>(saved.GetImpl().GetPtr())->SetData(first);
            if (!saved.OpenRead("saved", false, false))
                std::abort();
            again.NewFactory();
            if (LoadAll(again, saved) != 1 || !again.GetLevel())
                std::abort();
            // The rooms were visited in turn above: the reloaded level goes
            // to the same current room before it is compared.
            Level* reloaded = again.GetLevel().GetPtr();
            for (int i = 0; i < reloaded->GetNumRooms(); ++i)
                reloaded->SetRoom(i);
            if (!IsSameLevel(built, ViewOf(*reloaded)) || SaveText(again) != first)
                std::abort();
        }
    }
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
    return 0;
}
