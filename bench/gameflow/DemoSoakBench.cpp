// Visits of the attract mode one after another, as an idle title brings
// them: each enters the game's own demo state ("pet-demo"), which loads the
// demo zoo afresh, plays FRAMES frames of it (the engine's draw, then its
// update, through the OpenGL back end on a hidden 640x480 window: Mesa's
// software renderer under Xvfb, as the tests draw) and leaves it. With
// --starts, as many starts of a new player's zoo ("level0.tovu2") follow,
// each as the start state makes one, played as long in the zoo-play state
// ("pet-main"). Whatever a visit or a start leaves behind shows as a
// resident size or a frame time that grows from the first to the last.
//
// Before the visits measured, the demo is visited until each of its four
// rooms has been played once (at most 100 visits): the first play of a room
// makes what it keeps for the next (the search grid of its pets), and the
// renderer's first frames of each room upload their textures.
//
// Usage: demo_soak_bench DATA VISITS [FRAMES] [--starts]
//   DATA is a data.glue archive or a folder of plain data files, VISITS
//   the number of visits (2 to 1000), FRAMES the frames of each (1 to
//   10000, 90 unless given: three seconds of the game's 30 a second).
//
// It prints how many visits the warming up took, then, for the visits
// and then for the starts:
//   demo soak, VISITS visits of FRAMES frames:
//     first: resident R MB, heap H MB, frame F ms, occluders O
//     last: resident R MB (+P%), heap H MB (+P%), occluders O
//     room N: frame F ms first, F ms (+P%) at the last visit of it, K of VISITS
//     resident after each (MB): R1 R2 ...
//     heap after each (MB): H1 H2 ...
// The resident size and the heap in use (the C library's count of the
// bytes its allocations hold, which a free gives back at once, unlike the
// resident size) are read after each visit; the frame time is that
// visit's mean, the first and the last frame of a visit left out (the zoo's
// loading and the change of state), and as it depends on the room drawn
// the first visit is set against the last of the same room.
#include "bench/support/BenchData.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/GlueFile.h"
#include "foundation/render/TovuGL.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "zoo/houses/Occluder.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/states/EsPetDemo.h"
#include "tests/support/TestGLContext.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tovu {
namespace {

constexpr const char* kProgram = "demo_soak_bench";
constexpr const char* kDemoState = "pet-demo";
constexpr const char* kRestState = "bench-rest";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;

// Where the program waits between visits: a screen that shows nothing, as
// the title would.
class RestState : public EngineState {
public:
    void Draw() override {}
};

// The resident size in bytes.
double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The bytes the C library's allocations hold.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

struct Visit {
    int room = 0;
    double residentBytes = 0;
    double heapBytes = 0;
    double frameSeconds = 0;
    size_t occluders = 0;
};

// FRAMES frames of whatever state is current; the mean time of those but
// the first and the last.
double RunFrames(const TestGLContext& context, long frames)
{
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (long i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        Engine()->SetTime(Engine()->GetElapsedTime() + kFrameSeconds);
        Engine()->Draw();
        context.SwapBuffers();
        Engine()->Update();
        if (i > 0 && i + 1 < frames)
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return frames > 2 ? seconds / double(frames - 2) : seconds;
}

bool IsCurrent(const char* name)
{
    return Engine()->GetCurrentState().GetPtr() == Engine()->GetEngineState(name).GetPtr();
}

// One visit of the demo: entered, played, left for the resting state.
bool VisitDemo(const TestGLContext& context, long frames, Visit& visit)
{
    Engine()->ChangeState(kDemoState, 1);
    if (!IsCurrent(kDemoState)) {
        std::printf("%s: the demo does not become current\n", kProgram);
        return false;
    }
    // Its zoo loads over the first frames; the visit's frames are those
    // of the zoo.
    if (const auto* demo = dynamic_cast<EsPetDemo*>(Engine()->GetEngineState(kDemoState).GetPtr())) {
        for (int loading = 0; loading < 1000 && demo->IsLoading(); ++loading)
            RunFrames(context, 1);
        visit.room = demo->GetChosenRoom();
    }
    visit.frameSeconds = RunFrames(context, frames);
    Engine()->ChangeState(kRestState, 1);
    visit.residentBytes = ResidentBytes();
    visit.heapBytes = HeapBytes();
    visit.occluders = Occluder::GetAll().size();
    return true;
}

// A new player's zoo started as the start state starts it, then played in
// the zoo-play state and left.
bool StartZoo(const TestGLContext& context, long frames, Visit& visit)
{
    SetUpNewGamePlayers(1);
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->SetNoSave(true);
    PetTakeable::ClearActivatedTypes();
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    server->ClearCache();
    int result = 2;
    for (int calls = 0; result == 2 && calls < 100000; ++calls)
        result = server->Load("level0.tovu2", false, 0, false);
    if (result != 1) {
        std::printf("%s: level0.tovu2 does not load\n", kProgram);
        return false;
    }
    BuildBoxMaps();
    Engine()->StartGame(false);
    Engine()->ChangeState(kZooPlayStateName, 1);
    if (!IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo-play state does not become current\n", kProgram);
        return false;
    }
    visit.frameSeconds = RunFrames(context, frames);
    Engine()->ChangeState(kRestState, 1);
    visit.residentBytes = ResidentBytes();
    visit.heapBytes = HeapBytes();
    visit.occluders = Occluder::GetAll().size();
    return true;
}

// The game as the start-up leaves it: the characters, fonts and shadows,
// the zoo-play state and the demo loaded, the resting state current.
bool SetUp()
{
    SetGameConfigDefaults();
    Engine()->SetViewport(kWidth, kHeight);
    Engine()->InitRenderer();
    Controller::LoadSettings();
    FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
    if (!Singleton<SingleCharacterManager>::Instance()->Load(Engine()->GetConfigValue("characters")) ||
        !Singleton<FontManager>::Instance()->Init() || !BasicShadow::Init()) {
        std::printf("%s: the characters, fonts or shadows do not load\n", kProgram);
        return false;
    }
    for (const char* name : {kZooPlayStateName, kDemoState}) {
        const SharedPtr<EngineState> state = Engine()->GetEngineState(name);
        if (!state || !state->Load()) {
            std::printf("%s: the state %s does not load\n", kProgram, name);
            return false;
        }
    }
    Engine()->RegisterEngineState(kRestState, new RestState);
    Engine()->ChangeState(kRestState, 1);
    return true;
}

double Percent(double first, double last)
{
    return first > 0 ? (last - first) * 100 / first : 0;
}

void Print(const char* what, long count, const char* counted, long frames, const std::vector<Visit>& visits)
{
    const Visit& first = visits.front();
    const Visit& last = visits.back();
    // The frame time depends on the room drawn: the first is set against
    // the last that played the same room.
    size_t same = 0;
    for (size_t i = 0; i < visits.size(); ++i)
        if (visits[i].room == first.room)
            same = i;
    std::printf("%s, %ld %s of %ld frames:\n", what, count, counted, frames);
    std::printf("  first: resident %.1f MB, heap %.1f MB, frame %.3f ms, occluders %zu\n", first.residentBytes / 1e6,
                first.heapBytes / 1e6, first.frameSeconds * 1000, first.occluders);
    std::printf("  last: resident %.1f MB (%+.1f%%), heap %.1f MB (%+.1f%%), occluders %zu\n", last.residentBytes / 1e6,
                Percent(first.residentBytes, last.residentBytes), last.heapBytes / 1e6,
                Percent(first.heapBytes, last.heapBytes), last.occluders);
    std::printf("  room %d: frame %.3f ms first, %.3f ms (%+.1f%%) at the last visit of it, %zu of %zu\n", first.room,
                first.frameSeconds * 1000, visits[same].frameSeconds * 1000,
                Percent(first.frameSeconds, visits[same].frameSeconds), same + 1, visits.size());
    std::printf("  resident after each (MB):");
    for (const Visit& visit : visits)
        std::printf(" %.1f", visit.residentBytes / 1e6);
    std::printf("\n  heap after each (MB):");
    for (const Visit& visit : visits)
        std::printf(" %.1f", visit.heapBytes / 1e6);
    std::printf("\n");
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    bool isStarting = false;
    if (argc > 3 && std::string(argv[argc - 1]) == "--starts") {
        isStarting = true;
        --argc;
    }
    if (argc < 3 || argc > 4) {
        std::printf("usage: demo_soak_bench DATA VISITS [FRAMES] [--starts]\n");
        return 2;
    }
    const long visits = BenchNumber(argv[2], 2, 1000);
    const long frames = argc == 4 ? BenchNumber(argv[3], 1, 10000) : 90;
    if (visits < 0 || frames < 0) {
        std::printf("%s: VISITS must be a number from 2 to 1000 and FRAMES from 1 to 10000\n", kProgram);
        return 2;
    }

    int status = 1;
    {
        TestGLContext context(kWidth, kHeight);
        if (!context.IsReady())
            return 1;
        context.StartDrawing();
        if (OpenBenchData(argv[1], kProgram) && SetUp()) {
            status = 0;
            std::set<int> rooms;
            long warming = 0;
            for (; warming < 100 && rooms.size() < 4 && status == 0; ++warming) {
                Visit visit;
                status = VisitDemo(context, frames, visit) ? 0 : 1;
                rooms.insert(visit.room);
            }
            if (status == 0)
                std::printf("warm-up: %ld visits until each of the %zu rooms was played\n", warming, rooms.size());
            std::vector<Visit> visited(static_cast<size_t>(visits));
            for (long i = 0; i < visits && status == 0; ++i)
                status = VisitDemo(context, frames, visited[size_t(i)]) ? 0 : 1;
            if (status == 0)
                Print("demo soak", visits, "visits", frames, visited);
            std::vector<Visit> started(static_cast<size_t>(visits));
            for (long i = 0; isStarting && i < visits && status == 0; ++i)
                status = StartZoo(context, frames, started[size_t(i)]) ? 0 : 1;
            if (isStarting && status == 0)
                Print("game starts", visits, "starts", frames, started);
        }
        // The game's objects and caches go while the context is there.
        Engine()->ClearGameObjects();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        Singleton<SingleLeafServer>::Instance()->Clear();
        Singleton<FontManager>::Destroy();
        SingleTextureServer::ReleaseTextures();
    }
    return status;
}
