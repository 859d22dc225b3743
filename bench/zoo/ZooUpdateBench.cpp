// The zoo's update without drawing: a shipped level with a crowd of pets
// living in its first room, run for a number of frames of 1/30 s. Each frame
// is what the zoo-play state does besides drawing: the engine's messages,
// the room's objects (floors and walls gathered near each, its behaviour,
// its controller) and one collision pass (player 0 and one other object
// looking at the whole room).
//
// Usage: zoo_update_bench LEVEL N FRAMES [DATA] [--grown-ground] [--trace-allocations]
//                         [--dump-positions FILE]
//   LEVEL is a level-factory file of the data ("level0.tovu2"), N the
//   number of pets added (1 to 5000), FRAMES the number measured (1 to
//   100000). DATA is a data.glue archive or a folder of the plain data
//   files; without it the archive beside the build's bench folder.
//   --grown-ground lays copies of the room's ground beside it, one for
//   every 100 pets or part of it (at most 12, so N up to 1200), and spreads
//   the pets over all of them as thick as 100 pets stand on one: the cost
//   of a crowd that grows with the ground. The copies are the room's
//   scenery, fences and all, without its trees.
//   --trace-allocations prints a backtrace of every heap allocation of the
//   first frame measured that makes any (on standard error).
//   --dump-positions writes every object of the room after the last frame
//   to FILE, one a line in ascending id order: its id, type, state,
//   position and heading, exact to the last bit of each float, so that two
//   builds run with the same arguments can be compared with diff.
//
// One pet in ten is a dinosaur (size 1); the others are herbivores of the
// four species, sizes 0.5 to 1.2, each wanting one of the four fruits, so
// that they go for the fruit of the level's trees. All are hatched and
// spread over the room on a grid. The level's portals are taken out, so
// that every pet stays in the room measured. The pets' traces go to
// /dev/null while the frames run. After 150 frames (5 s) of settling it
// prints
//   "<N> pets, <F> frames, <t> ms/frame, <a> allocations/frame"
// and a second line with the steady frames (those in which nothing was
// eaten, laid or hatched: no object joined or left the registry and no pet
// ate), the allocations made in them, and the pets still alive. What
// happens in the other frames (a grave, the messages of a meal, the
// tutorial's texts) allocates by its nature. A third line gives the
// processor time the frames took on this thread, which a machine busy with
// other work inflates less than the time on the clock:
//   "  thread cpu time <c> ms/frame"
#include "foundation/core/Random.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/GlueFile.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLImpl.h"
#include "foundation/math/Matrix.h"
#include "scene/solids/SolidComposite.h"
#include "scene/characters/SingleCharacterManager.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/Room.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/objects/Portal.h"
#include "world/running/EngineRunningBase.h"
#include "zoo/collisions/ZooCollisionPass.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"
#include "zoo/registration/PetGameTypes.h"
#include "zoo/workers/LevelWorkerAddPet.h"
#include "bench/support/BenchData.h"
#include "bench/support/CountingAllocator.h"
#include "tests/zoo/InertShopDoor.h"
#include "tests/zoo/InertTasks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

constexpr const char* kProgram = "zoo_update_bench";
constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kSettlingFrames = 150;
// Clear of every id range the game gives out (pets, food, graves, shop
// items, trees, tasks: 5000 to 39999), so that even 5000 pets take no id
// of the level's own objects or of what the pets make.
constexpr int kFirstPetId = 40000;
// The room's ground copies of --grown-ground: 3 across and 4 deep, the
// room's own at (0, 0), each as large as the zoo's fenced ground.
constexpr int kPetsPerGround = 100;
constexpr int kGroundColumns = 3;
constexpr int kGroundRows = 4;
constexpr float kGroundWidth = 48;
constexpr float kGroundDepth = 40;
// The column and row of the room's own ground.
constexpr int kHomeColumn = 1;
constexpr int kHomeRow = 1;

const char* const kSpecies[] = {"rabbit", "cat", "dog", "sqirrel"};
const char* const kParts[] = {"arms", "body", "ears", "head", "legs", "tail"};
const char* const kFruits[] = {"fruit1.comp", "fruit2.comp", "fruit3.comp", "fruit4.comp"};

// Draws nothing; the characters' skins are "uploaded" to it.
class NullGL : public TovuGLImpl {
public:
    void Viewport(int, int, int, int) override {}
    void Init() override {}
    void InitFrame(float, float, float) override {}
    void ClearRect(int, int, int, int, float, float, float) override {}
    void SetPerspectiveProjection(float, float) override {}
    void LookAt(float, float, float, float, float, float, float, float, float) override {}
    void SetColour(float, float, float, float) override {}
    void DrawLine(const VertexBase&, const VertexBase&) override {}
    void DrawQuad(const TovuGL::Vert*) override {}
    void DrawTriList(const std::vector<TovuGL::Tri>&) override {}
    void SetMatrixMode(int) override {}
    void SetIdentity() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translate(float, float, float) override {}
    void Scale(float, float, float) override {}
    void RotateX(float) override {}
    void RotateY(float) override {}
    void RotateZ(float) override {}
    void GetMatrix(int, float* m) override
    {
        for (int i = 0; i < 16; ++i)
            m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    void PushAttrib(unsigned) override {}
    void PopAttrib() override {}
    void Enable(unsigned) override {}
    void Disable(unsigned) override {}
    void SetAlphaBlend() override {}
    void SetDepthMask(bool) override {}
    void DestroyTexture(const unsigned*) override {}
    void CreateTexture(unsigned* id, bool, bool, int, int, const unsigned char*) override { *id = 1; }
    void UseTexture(unsigned) override {}
    void SetTextureMode(int) override {}
    VertexBase MouseToWorld(int, int) override { return VertexBase(); }
    void GetScreenshot(unsigned char*, int, int) override {}
    void DrawLighting(const VertexBase&, const VertexBase&, const VertexBase&, const VertexBase&,
                      const VertexBase&) override
    {
    }
};

// The running zoo without its screens: the level's current room updated.
class UpdateOnlyState : public EngineRunningBase {
public:
    void DrawPlayerScene() override {}
};

// Sends standard output to /dev/null for as long as it lives.
class QuietOutput {
public:
    QuietOutput()
    {
        std::fflush(stdout);
        m_saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        if (m_saved >= 0) {
            dup2(m_saved, 1);
            close(m_saved);
        }
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int m_saved = -1;
};

SharedPtr<Level> LoadLevel(const std::string& name)
{
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    for (int calls = 0; result == 2 && calls < 100000; ++calls)
        result = server->Load(name, false, 0, false);
    if (result != 1) {
        std::printf("%s: the level %s does not load\n", kProgram, name.c_str());
        return SharedPtr<Level>();
    }
    return server->GetLevel();
}

// Where ground copy number i lies from the room's own (0 for that one).
VertexBase GroundOffset(int i)
{
    const int cell = (i + kHomeRow * kGroundColumns + kHomeColumn) % (kGroundColumns * kGroundRows);
    return VertexBase(kGroundWidth * static_cast<float>(cell % kGroundColumns - kHomeColumn), 0,
                      kGroundDepth * static_cast<float>(cell / kGroundColumns - kHomeRow));
}

// Adds copies of the room's ground, so that there are count grounds in all,
// and widens the play bounds over them (before any object is moved: the
// controllers read the bounds once).
bool GrowGround(Level& level, int count)
{
    Room* room = level.GetCurrentRoom();
    SharedPtr<SolidComponent> scenery = room ? room->GetScenery() : SharedPtr<SolidComponent>();
    SolidComposite* composite = dynamic_cast<SolidComposite*>(scenery.GetPtr());
    if (!composite) {
        std::printf("%s: the room's scenery is not a composite\n", kProgram);
        return false;
    }
    const SharedPtr<SolidComponent> ground = scenery->Clone();
    float minX = 0;
    float maxX = 0;
    float minZ = 0;
    float maxZ = 0;
    for (int i = 1; i < count; ++i) {
        const VertexBase offset = GroundOffset(i);
        SharedPtr<SolidComponent> copy = ground->Clone();
        Orientation at;
        at.SetVertex(offset);
        copy->SetOrientation(at);
        composite->AddComponent(copy);
        minX = std::min(minX, offset.x);
        maxX = std::max(maxX, offset.x);
        minZ = std::min(minZ, offset.z);
        maxZ = std::max(maxZ, offset.z);
    }
    Matrix identity;
    identity.SetIdentity();
    scenery->CreateBoundingSphere(identity);
    scenery->CreateCollisionPolys(identity);
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const char* const bounds[] = {"bound_min_x", "bound_max_x", "bound_min_z", "bound_max_z"};
    const float grown[] = {minX, maxX, minZ, maxZ};
    for (int i = 0; i < 4; ++i) {
        const float value = engine->GetConfigFloat(bounds[i]) + grown[i];
        engine->SetConfigValue(bounds[i], std::to_string(value).c_str());
    }
    return true;
}

// The pets, through the pet level worker, on a grid over the play area of
// each ground in turn, perGround to a ground.
bool AddPets(Level& level, int count, int perGround)
{
    const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
    const int columns = 40;
    const int rows = (perGround + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const bool isDino = i % 10 == 9;
        SharedPtr<LevelWorkerAddPet> worker(new LevelWorkerAddPet);
        worker->SetPetId(kFirstPetId + i);
        worker->SetRoomId(level.GetRoomId());
        worker->SetCarnivore(isDino);
        worker->AddStage({"kn-egg" + std::to_string(1 + i % 3)});
        if (isDino) {
            worker->AddStage({"dinosaur"});
            worker->SetSize(1.0f);
        } else {
            const std::string species = kSpecies[i % 4];
            std::vector<std::string> parts;
            for (const char* part : kParts)
                parts.push_back(species + "-" + part + "-" + std::to_string(1 + (i / 4) % 5));
            worker->AddStage(parts);
            worker->SetSize(0.5f + 0.7f * static_cast<float>((i * 37) % 100) / 100);
        }
        worker->SetCurrentStage(1);
        const int k = i % perGround;
        const VertexBase offset = GroundOffset(i / perGround);
        Orientation at;
        at.SetVertex(VertexBase(offset.x - 17 + 34.0f * (static_cast<float>(k % columns) + 0.5f) / columns, 0.5f,
                                offset.z - 17 + 28.0f * (static_cast<float>(k / columns) + 0.5f) / rows));
        at.SetYRot(static_cast<float>((i * 137) % 360));
        worker->SetOrientation(at);
        factory->AddWorker(worker, true);
        const SharedPtr<Pet> pet = worker->GetPet();
        if (!pet) {
            std::printf("%s: pet %d was not made\n", kProgram, i);
            return false;
        }
        if (!isDino)
            pet->SetWanted(kFruits[i % 4]);
    }
    return true;
}

void RemovePortals(Level& level)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    std::vector<int> portals;
    for (const auto& entry : engine->GetGameObjectsInRoom(level.GetId(), level.GetRoomId())) {
        if (dynamic_cast<Portal*>(entry.second.GetPtr()))
            portals.push_back(entry.first);
    }
    for (const int id : portals)
        engine->EraseGameObject(id);
}

struct Zoo {
    SharedPtr<UpdateOnlyState> state;
    ZooCollisionPass collisions;
    double time = 0;
};

// The processor time this thread has used, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void RunFrame(Zoo& zoo)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    zoo.time += kFrameSeconds;
    engine->SetTime(zoo.time);
    engine->Update();
    if (Level* level = zoo.state->GetLevel())
        zoo.collisions.Run(*level);
}

// What changes when something is eaten, laid or hatched: the registry's
// version, and the meals of all pets.
struct ZooEvents {
    unsigned registryVersion = 0;
    float meals = 0;
    int eatenByDinos = 0;
    bool operator==(const ZooEvents& other) const
    {
        return registryVersion == other.registryVersion && meals == other.meals &&
               eatenByDinos == other.eatenByDinos;
    }
};

ZooEvents CurrentEvents()
{
    ZooEvents events;
    events.registryVersion = SingleEngine::GetRegistryVersion();
    events.eatenByDinos = Pet::GetEatenByDinosCount();
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        if (Pet* pet = dynamic_cast<Pet*>(entry.second.GetPtr())) {
            if (pet->GetStats())
                events.meals += pet->GetStats()->foodCount;
        }
    }
    return events;
}

int LivePets()
{
    int count = 0;
    for (const auto& entry : Singleton<SingleEngine>::Instance()->GetGameObjects()) {
        const int state = entry.second->GetState();
        if (dynamic_cast<Pet*>(entry.second.GetPtr()) && state != GameObject::kStateHidden &&
            state != Pet::kStateBeingEaten)
            ++count;
    }
    return count;
}

// The room's objects as they stand, one a line (see the usage above).
bool DumpPositions(const std::string& path, Level& level)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::printf("%s: %s cannot be written\n", kProgram, path.c_str());
        return false;
    }
    for (const auto& entry :
         Singleton<SingleEngine>::Instance()->GetGameObjectsInRoom(level.GetId(), level.GetRoomId())) {
        GameObject* object = entry.second.GetPtr();
        const VertexBase at = object->GetPosition();
        const Orientation* orientation = object->GetOrientation();
        const float heading = orientation ? orientation->GetYRot() : 0.0f;
        std::fprintf(file, "%d %s %d %a %a %a %a\n", entry.first, object->GetTypeName(), object->GetState(),
                     static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
                     static_cast<double>(heading));
    }
    const bool isWritten = std::fclose(file) == 0;
    if (!isWritten)
        std::printf("%s: %s was not written whole\n", kProgram, path.c_str());
    return isWritten;
}

// A whole number within [low, high]; -1 for anything else.
int Number(const char* text, int low, int high)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value) : -1;
}

std::string DefaultData(const char* program)
{
    const std::string path = program;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    return folder + "/../data.glue";
}

int Run(const std::string& data, const std::string& levelName, int count, int frames, bool isGrown, bool isTracing,
        const std::string& dumpPath)
{
    SetGameConfigDefaults();
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new NullGL));
    Controller::LoadSettings();
    FreeMovingGameObject::SetDefaultGravity(Singleton<SingleEngine>::Instance()->GetConfigFloat("gravity"));
    MtSeed(1);
    std::srand(1);
    if (!OpenBenchData(data, kProgram))
        return 1;
    if (!Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt")) {
        std::printf("%s: the character list does not load\n", kProgram);
        return 1;
    }
    RegisterPortal();
    RegisterPortalDestination();
    RegisterPetGameTypes();
    // The level's tasks and its shop door belong to the game flow; here
    // they stand idle.
    InertTasks tasks;
    InertShopDoors shopDoors;
    SharedPtr<Level> level = LoadLevel(levelName);
    if (!level || level->GetNumRooms() == 0)
        return 1;
    level->SetRoom(0);
    RemovePortals(*level);
    const int grounds = isGrown ? (count + kPetsPerGround - 1) / kPetsPerGround : 1;
    if (isGrown && !GrowGround(*level, grounds))
        return 1;
    if (!AddPets(*level, count, isGrown ? kPetsPerGround : count))
        return 1;

    Zoo zoo;
    zoo.state = SharedPtr<UpdateOnlyState>(new UpdateOnlyState);
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->RegisterEngineState(kZooPlayStateName, zoo.state.GetPtr());
    engine->ChangeState(kZooPlayStateName, 1);
    zoo.state->OnNewRoom();
    if (!zoo.state->GetLevel()) {
        std::printf("%s: the running state took no level\n", kProgram);
        return 1;
    }

    double seconds = 0;
    double cpuSeconds = 0;
    long allocations = 0;
    int steadyFrames = 0;
    long steadyAllocations = 0;
    {
        QuietOutput quiet;
        for (int i = 0; i < kSettlingFrames; ++i)
            RunFrame(zoo);
        bool isTraced = false;
        for (int i = 0; i < frames; ++i) {
            if (isTracing && !isTraced) {
                // Frames run untimed until one allocates, traced.
                const long untraced = GetAllocationCount();
                RunFrame(zoo);
                if (GetAllocationCount() != untraced) {
                    std::fprintf(stderr, "traced frame:\n");
                    SetAllocationTracing(true);
                    RunFrame(zoo);
                    SetAllocationTracing(false);
                    isTraced = true;
                }
            }
            const ZooEvents eventsBefore = CurrentEvents();
            const long before = GetAllocationCount();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadSeconds();
            RunFrame(zoo);
            cpuSeconds += ThreadSeconds() - cpuStart;
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const long made = GetAllocationCount() - before;
            allocations += made;
            if (CurrentEvents() == eventsBefore) {
                ++steadyFrames;
                steadyAllocations += made;
            }
        }
    }
    std::printf("%d pets, %d frames, %.4f ms/frame, %.2f allocations/frame", count, frames,
                seconds * 1000 / frames, static_cast<double>(allocations) / frames);
    if (isGrown)
        std::printf(", on %d grounds", grounds);
    std::printf("\n");
    std::printf("  steady frames: %d of %d, %ld allocations in them; pets alive at the end: %d\n", steadyFrames,
                frames, steadyAllocations, LivePets());
    std::printf("  thread cpu time %.4f ms/frame\n", cpuSeconds * 1000 / frames);
    if (!dumpPath.empty() && !DumpPositions(dumpPath, *level))
        return 1;
    return 0;
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    std::string dumpPath;
    if (argc > 5 && std::string(argv[argc - 2]) == "--dump-positions") {
        dumpPath = argv[argc - 1];
        argc -= 2;
    }
    bool isTracing = false;
    if (argc > 4 && std::string(argv[argc - 1]) == "--trace-allocations") {
        isTracing = true;
        --argc;
    }
    bool isGrown = false;
    if (argc > 4 && std::string(argv[argc - 1]) == "--grown-ground") {
        isGrown = true;
        --argc;
    }
    if (argc < 4 || argc > 5) {
        std::printf("usage: %s LEVEL N FRAMES [DATA] [--grown-ground] [--trace-allocations] [--dump-positions FILE]\n",
                    kProgram);
        return 2;
    }
    const int count = Number(argv[2], 1, 5000);
    const int frames = Number(argv[3], 1, 100000);
    if (count < 0 || frames < 0 || (isGrown && count > kPetsPerGround * kGroundColumns * kGroundRows)) {
        std::printf("%s: N must be a number from 1 to 5000 (to %d on a grown ground) and FRAMES from 1 to 100000\n",
                    kProgram, kPetsPerGround * kGroundColumns * kGroundRows);
        return 2;
    }
    const std::string data = argc == 5 ? argv[4] : DefaultData(argv[0]);
    const int status = Run(data, argv[1], count, frames, isGrown, isTracing, dumpPath);
    Singleton<SingleEngine>::Instance()->ClearGameObjects();
    Singleton<LevelServeOnFly>::Destroy();
    Singleton<SingleCharacterManager>::Instance()->Clear();
    return status;
}
