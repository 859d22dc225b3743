// One running frame of a level with a crowd of objects walking on its floor:
// the running state's update (the level's current room and every object in
// it: gathering the polygons near each, then its controller) and its draw
// for one player screen (camera, room scenery, objects culled against the
// view, their shadows), through the OpenGL back end on a hidden 640x480
// window: with Mesa's software renderer under Xvfb, as the tests draw.
//
// Usage: running_frame_bench DATA LEVEL COUNT [--frames N] [--trace-allocations]
//                            [benchmark options...]
//   DATA is a data.glue archive or a folder of the plain data files, LEVEL
//   the level-factory file to play ("level0.tovu2"), COUNT the number of
//   walking objects, added beside the level's own (the keeper of
//   "level0.tovu2"). --frames N settles and averages the summary over N
//   frames in place of 60 and 300 (a quick check that it still runs).
//   --trace-allocations prints a backtrace of every heap allocation made in
//   one steady frame (link with symbols exported to read the names).
//
// The program registers the game's object types as the game does, by
// linking the game-flow layer, so that it loads the levels the game ships.
//
// Every walker is a free-moving object with the collision volume
// "coll_hex.leaf", drawn as "fruit1.comp", walking at 2 per second on a
// circle (turning 20 degrees a second) under the characters' controller,
// which keeps it inside the play area. The frame's figures are taken after
// 60 frames of settling, as averages over the benchmark's iterations, and
// once more over a fixed 300 frames at the end, whose first line is
// "steady frame with COUNT walkers, averaged over 300 frames:":
//   update_ms, draw_ms            time per frame of each half,
//   update_allocs, draw_allocs    calls of operator new per frame.
// A frame ends with a read of one pixel, so that the draw time includes the
// rasterising the driver would otherwise still have queued.
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/running/EngineRunningBase.h"
#include "world/running/PlayerScreen.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "bench/support/BenchData.h"
#include "bench/support/CountingAllocator.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/TestWalker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kSettlingFrames = 60;
constexpr int kSummaryFrames = 300;
constexpr float kWalkSpeed = 2.0f;
constexpr float kTurnSpeed = 20.0f;
// Walker ids start at this or above the largest id the level gave out,
// whichever is higher.
constexpr int kFirstWalkerId = 100;

// Looks over the zoo from above its south edge towards its middle.
class OverviewCamera : public Camera {
public:
    void Draw() override { TovuGL::LookAt(0, 16, 24, 0, 0, -4, 0, 1, 0); }
    // The sky would be drawn under the turn alone; the zoo's own sky is
    // not part of the engine.
    void SetView() override {}
};

struct World {
    SharedPtr<EngineRunningBase> state;
    std::vector<SharedPtr<TestWalker>> walkers;
};

World* s_world = nullptr;

void ClearCaches()
{
    // The characters and fonts go before the textures they point to.
    Singleton<SingleCharacterManager>::Instance()->Clear();
    Singleton<FontManager>::Destroy();
    Singleton<SingleLeafServer>::Instance()->Clear();
    SingleTextureServer::ReleaseTextures();
}

// The level built to its end; null after a message.
SharedPtr<Level> LoadLevel(const std::string& name)
{
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    for (int calls = 0; result == 2 && calls < 1000; ++calls)
        result = server->Load(name, false, 0, false);
    if (result != 1) {
        std::printf("running_frame_bench: the level %s does not load\n", name.c_str());
        return SharedPtr<Level>();
    }
    return server->GetLevel();
}

// COUNT walkers spread over the play area on a grid, each with its own
// heading and turning either way.
bool AddWalkers(Level& level, int count, World& world)
{
    SharedPtr<SolidComponent> look = SolidComponent::LoadSolid("fruit1.comp");
    if (!look) {
        std::printf("running_frame_bench: can't load the walkers' look\n");
        return false;
    }
    const int columns = 10;
    const int rows = (count + columns - 1) / columns;
    // The registry is ordered by id: its last entry holds the largest.
    const GameObjectMap& objects = Singleton<SingleEngine>::Instance()->GetGameObjects();
    const int firstId = objects.empty() ? kFirstWalkerId : std::max(kFirstWalkerId, objects.rbegin()->first + 1);
    for (int i = 0; i < count; ++i) {
        SharedPtr<SolidComponent> volume = SolidComponent::LoadSolid("coll_hex.leaf");
        if (!volume) {
            std::printf("running_frame_bench: can't load the walkers' collision volume\n");
            return false;
        }
        SharedPtr<TestWalker> walker(new TestWalker(firstId + i));
        walker->SetRoomId(level.GetRoomId());
        walker->SetController(SharedPtr<Controller>(new CharacterControl));
        walker->SetLook(look);
        const float x = -17 + 34.0f * (i % columns + 0.5f) / columns;
        const float z = -17 + 27.0f * (i / columns + 0.5f) / rows;
        walker->PlaceAt(x, 0, z);
        walker->SetCollisionVolume(volume);
        walker->Walk(static_cast<float>((i * 137) % 360), kWalkSpeed);
        walker->SetTurnVel(i % 2 ? kTurnSpeed : -kTurnSpeed);
        level.AddGameObject(walker);
        world.walkers.push_back(walker);
    }
    return true;
}

bool SetUpWorld(const std::string& levelName, int count, World& world)
{
    SetGameConfigDefaults();
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(kWidth, kHeight);
    Controller::LoadSettings();
    // The characters a level's "characters" worker asks for.
    if (!Singleton<SingleCharacterManager>::Instance()->Load(engine->GetConfigValue("characters"))) {
        std::printf("running_frame_bench: the character list does not load\n");
        return false;
    }
    // The fonts of the organ's on-screen keys, which the first zoo's last
    // task brings.
    if (!Singleton<FontManager>::Instance()->Init()) {
        std::printf("running_frame_bench: the fonts do not load\n");
        return false;
    }
    SharedPtr<Level> level = LoadLevel(levelName);
    if (!level || !level->GetCurrentRoom()) {
        std::printf("running_frame_bench: the level %s has no room\n", levelName.c_str());
        return false;
    }
    if (!AddWalkers(*level, count, world))
        return false;
    world.state = SharedPtr<EngineRunningBase>(new EngineRunningBase);
    SharedPtr<PlayerScreen> screen(new PlayerScreen);
    screen->SetCamera(new OverviewCamera);
    screen->SetRect(0, 0, 1, 1);
    world.state->AddPlayerScreen(screen);
    world.state->OnNewRoom();
    if (!world.state->GetLevel()) {
        std::printf("running_frame_bench: the running state took no level\n");
        return false;
    }
    return true;
}

void Update(World& world)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetTime(engine->GetElapsedTime() + kFrameSeconds);
    world.state->Update();
}

void Draw(World& world)
{
    TovuGL::InitFrame(0.3f, 0.5f, 0.8f);
    TovuGL::PushMatrix();
    world.state->Draw();
    TovuGL::PopMatrix();
    unsigned char pixel[3];
    TovuGL::GetScreenshot(pixel, 1, 1);
}

// Times and allocation counts of frames, summed.
struct FrameFigures {
    double updateSeconds = 0;
    double drawSeconds = 0;
    long updateAllocations = 0;
    long drawAllocations = 0;
};

void RunFrame(World& world, FrameFigures& figures)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const long before = GetAllocationCount();
    Update(world);
    const Clock::time_point updated = Clock::now();
    const long afterUpdate = GetAllocationCount();
    Draw(world);
    const Clock::time_point drawn = Clock::now();
    figures.updateSeconds += std::chrono::duration<double>(updated - start).count();
    figures.drawSeconds += std::chrono::duration<double>(drawn - updated).count();
    figures.updateAllocations += afterUpdate - before;
    figures.drawAllocations += GetAllocationCount() - afterUpdate;
}

void BM_RunningFrame(benchmark::State& state)
{
    FrameFigures figures;
    for (auto _ : state)
        RunFrame(*s_world, figures);
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["update_ms"] = benchmark::Counter(figures.updateSeconds * 1000, average);
    state.counters["draw_ms"] = benchmark::Counter(figures.drawSeconds * 1000, average);
    state.counters["update_allocs"] = benchmark::Counter(double(figures.updateAllocations), average);
    state.counters["draw_allocs"] = benchmark::Counter(double(figures.drawAllocations), average);
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMillisecond);

// The update alone, as a benchmark of its own for a steadier figure.
void BM_RunningUpdate(benchmark::State& state)
{
    const long before = GetAllocationCount();
    for (auto _ : state)
        Update(*s_world);
    state.counters["allocs"] =
        benchmark::Counter(double(GetAllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunningUpdate)->Unit(benchmark::kMicrosecond);

void PrintSummary(World& world, int count, int frames)
{
    FrameFigures figures;
    for (int i = 0; i < frames; ++i)
        RunFrame(world, figures);
    std::printf("steady frame with %d walkers, averaged over %d frames:\n", count, frames);
    std::printf("  update %.3f ms (%.2f%% of a 33 ms frame), draw %.3f ms\n", figures.updateSeconds * 1000 / frames,
                figures.updateSeconds * 100 / frames / 0.033, figures.drawSeconds * 1000 / frames);
    std::printf("  heap allocations per frame: update %.2f, draw %.2f\n", double(figures.updateAllocations) / frames,
                double(figures.drawAllocations) / frames);
}

// A whole number from 1 to 100000; 0 for anything else.
int FrameCount(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && value >= 1 && value <= 100000 ? int(value) : 0;
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    const char* const usage =
        "usage: running_frame_bench DATA LEVEL COUNT [--frames N] [--trace-allocations] [benchmark options...]\n";
    if (argc < 4 || argv[1][0] == '-') {
        std::printf("%s", usage);
        return 2;
    }
    const std::string data = argv[1];
    const std::string levelName = argv[2];
    char* end = nullptr;
    const long count = std::strtol(argv[3], &end, 10);
    if (!end || *end != '\0' || count < 0 || count > 10000) {
        std::printf("running_frame_bench: the object count must be a number from 0 to 10000\n");
        return 2;
    }
    bool isTracing = false;
    int settlingFrames = kSettlingFrames;
    int summaryFrames = kSummaryFrames;
    std::vector<char*> rest = {argv[0]};
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--trace-allocations") {
            isTracing = true;
        } else if (std::string(argv[i]) == "--frames") {
            settlingFrames = summaryFrames = i + 1 < argc ? FrameCount(argv[++i]) : 0;
            if (summaryFrames == 0) {
                std::printf("running_frame_bench: --frames takes a number from 1 to 100000\n%s", usage);
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }

    int status = 1;
    {
        TestGLContext context(kWidth, kHeight);
        if (!context.IsReady())
            return 1;
        TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
        TovuGL::Init();
        TovuGL::Viewport(0, 0, kWidth, kHeight);
        TovuGL::SetPerspectiveProjection(45.0f, float(kWidth) / kHeight);

        World world;
        if (OpenBenchData(data, "running_frame_bench") && SetUpWorld(levelName, int(count), world)) {
            s_world = &world;
            FrameFigures settling;
            for (int i = 0; i < settlingFrames; ++i)
                RunFrame(world, settling);
            if (isTracing) {
                SetAllocationTracing(true);
                FrameFigures traced;
                RunFrame(world, traced);
                SetAllocationTracing(false);
                std::printf("traced one frame: %ld allocations in the update, %ld in the draw\n",
                            traced.updateAllocations, traced.drawAllocations);
            }
            int restCount = int(rest.size());
            rest.push_back(nullptr);
            benchmark::Initialize(&restCount, rest.data());
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            PrintSummary(world, int(count), summaryFrames);
            s_world = nullptr;
            status = 0;
        }
        // Textures go while the context they live in still exists.
        world = World();
        Singleton<LevelServeOnFly>::Destroy();
        ClearCaches();
        Singleton<SingleEngine>::Destroy();
    }
    return status;
}
