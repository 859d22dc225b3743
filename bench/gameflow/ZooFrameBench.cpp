// Frames of the running zoo: the game's own zoo-play state ("pet-main") on
// a level with extra pets, updated and drawn by the engine as each timer
// tick of the program does (the engine's draw, then its update), through
// the OpenGL back end on a hidden 640x480 window: with Mesa's software
// renderer under Xvfb, as the tests draw.
//
// Usage: zoo_frame_bench LEVEL N FRAMES [DATA] [--trace-allocations] [--waiting-request] [--organ-keys]
//   LEVEL is the level-factory file to play ("level0.tovu2"), N the number
//   of grown pets added beside the level's own (0 to 1000), FRAMES the
//   number of frames measured (1 to 100000), after 30 frames of settling.
//   DATA is a data.glue archive or a folder of plain data files; by default
//   the data.glue of the build folder this program is in.
//   --trace-allocations prints a backtrace of every heap allocation made in
//   one frame after the measured ones, on standard error.
//   --waiting-request measures FRAMES frames more while a zoo-list request
//   of the online client waits on a zoo server (the tests' own, on the
//   loopback address) that answers only after 5 s, and prints them as a
//   third line:
//     with a request waiting 5 s: update X ms, draw Y ms (still waiting: yes)
//   --organ-keys puts an organ beside the keeper in the first room, as the
//   object he uses, with its on-screen keyboard shown (slid in during the
//   settling frames) and the mouse over its keys; the first line then ends
//   ", the organ's keys shown:".
//
// The pets are herbivores of the four species in turn, grown (stage 1),
// spread over the first room's ground on a grid, each made by the zoo's
// pet worker ("add-pet") from its record. The game runs as a new player's
// zoo that is not saved.
//
// It prints one line per half of the frame, averaged over the measured
// frames, and the wait for the renderer after the last one:
//   zoo frame, LEVEL with N extra pets, FRAMES frames:
//     update X ms (P% of a 33 ms frame), A allocations per frame
//     draw Y ms, B allocations per frame
//     renderer finished Z ms after the last draw
// A frame ends as the game's shell ends it, with the back buffer swapped to
// the window (which waits for the rasteriser, so the draw time includes the
// rasterising); nothing reads the frame back. One read of a pixel after the
// measured frames shows that nothing was left queued; its time is the last
// line. Allocations are calls of operator new.
#include "bench/support/BenchData.h"
#include "bench/support/CountingAllocator.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/SingleGameObjectFactory.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/GlueFile.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "world/levels/Level.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/player/PetPlayer.h"
#include "gameflow/artefacts/ArtefactOrgan.h"
#include "gameflow/online/PetOnline.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/ZooTestServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace Tovu {
namespace {

constexpr const char* kProgram = "zoo_frame_bench";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kSettlingFrames = 30;
constexpr int kFirstPetId = 5500;
const char* const kSpecies[] = {"rabbit", "cat", "dog", "sqirrel"};
const char* const kParts[] = {"arms", "body", "ears", "head", "legs", "tail"};

// The data.glue of the build folder: beside this program or one folder up.
std::string DefaultData()
{
    char path[4096] = {};
    const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder = size > 0 ? std::string(path, static_cast<size_t>(size)) : std::string();
    for (int up = 0; up < 2; ++up) {
        const size_t slash = folder.rfind('/');
        if (slash == std::string::npos)
            break;
        folder.resize(slash);
        if (FILE* file = std::fopen((folder + "/data.glue").c_str(), "rb")) {
            std::fclose(file);
            return folder + "/data.glue";
        }
    }
    return "data.glue";
}

// Pet i's "add-pet" record, as a level file holds it.
std::string PetRecord(int i, int room, float x, float z)
{
    const std::string species = kSpecies[i % 4];
    const int skin = i % 5 + 1;
    std::string text = "// File version\n11\n\n// Room ID\n" + std::to_string(room) +
                       "\n// num stages\n2\n// num meshes this stage\n1\n// meshes follow\nkn-egg" +
                       std::to_string(i % 3 + 1) + "\n// num meshes this stage\n6\n// meshes follow\n";
    for (const char* part : kParts)
        text += species + "-" + part + "-" + std::to_string(skin) + "\n";
    text += "// current stage\n1\n// carnivore\n0\n// size\n1.0\n// Pet stats\n0\n0\n0\n0\n0\n0\n0\n" +
            std::to_string(kFirstPetId + i) + "\n1\n" + std::to_string(x) + "\n0\n" + std::to_string(z) + "\n0\n" +
            std::to_string((i * 137) % 360) + "\n0\n0\n0\n0\n0\n";
    return text;
}

// The pet through the game's own worker; false after a message.
bool AddPetByWorker(Level& level, int i, int room, float x, float z)
{
    SharedPtr<LevelWorker> worker(Singleton<SingleLevelWorkerFactory>::Instance()->Create("add-pet"));
    if (!worker) {
        std::printf("%s: the game registers no \"add-pet\" worker\n", kProgram);
        return false;
    }
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())->SetData(PetRecord(i, room, x, z));
    file.OpenRead("pet.tovu2", false, false);
    if (!worker->Load(&file) || !worker->AddToLevel(&level, nullptr)) {
        std::printf("%s: pet %d does not load\n", kProgram, i);
        return false;
    }
    return true;
}

// N pets on a grid over the first room's ground (x -17 to 17, z -17 to 10).
bool AddPets(Level& level, int count)
{
    const int columns = 10;
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const float x = -17 + 34.0f * (i % columns + 0.5f) / columns;
        const float z = -17 + 27.0f * (i / columns + 0.5f) / rows;
        if (!AddPetByWorker(level, i, 0, x, z))
            return false;
    }
    return true;
}

bool LoadLevel(const std::string& name)
{
    LevelServeOnFly* server = Singleton<LevelServeOnFly>::Instance();
    int result = 2;
    for (int calls = 0; result == 2 && calls < 100000; ++calls)
        result = server->Load(name, false, 0, false);
    if (result != 1)
        std::printf("%s: the level %s does not load\n", kProgram, name.c_str());
    return result == 1;
}

// The game as the start-up leaves it, then a new player's game of the
// level with the pets, in the zoo-play state.
bool SetUp(const std::string& levelName, int count)
{
    SetGameConfigDefaults();
    Engine()->SetViewport(kWidth, kHeight);
    Engine()->InitRenderer();
    Controller::LoadSettings();
    FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
    if (!Singleton<SingleCharacterManager>::Instance()->Load(Engine()->GetConfigValue("characters")) ||
        !Singleton<FontManager>::Instance()->Init()) {
        std::printf("%s: the characters or fonts do not load\n", kProgram);
        return false;
    }
    // The shadows' texture and shared pieces, as the engine's loading steps
    // make them.
    if (!BasicShadow::Init()) {
        std::printf("%s: the shadows do not load\n", kProgram);
        return false;
    }
    const SharedPtr<EngineState> zoo = Engine()->GetEngineState(kZooPlayStateName);
    if (!zoo || !zoo->Load()) {
        std::printf("%s: the zoo-play state does not load\n", kProgram);
        return false;
    }
    SetUpNewGamePlayers(1);
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->SetNoSave(true);
    if (!LoadLevel(levelName))
        return false;
    const SharedPtr<Level> level = Singleton<LevelServeOnFly>::Instance()->GetLevel();
    if (!level || !AddPets(*level, count))
        return false;
    Engine()->StartGame(false);
    Engine()->ChangeState(kZooPlayStateName, 1);
    if (Engine()->GetCurrentState().GetPtr() != zoo.GetPtr()) {
        std::printf("%s: the zoo-play state does not become current\n", kProgram);
        return false;
    }
    return true;
}

// An organ beside the keeper (who starts at 5, 10) as his used object, its
// keyboard sliding in, the mouse over its keys; false after a message.
bool ShowOrganKeys(Level& level)
{
    SharedPtr<GameObject> organ(Singleton<SingleGameObjectFactory>::Instance()->Create("organ"));
    PetPlayer* keeper = GetPetPlayer();
    if (!organ || !keeper) {
        std::printf("%s: the game has no organ or no keeper\n", kProgram);
        return false;
    }
    organ->SetId(kFirstPetId - 1);
    organ->SetRoomId(0);
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData("// File version\n11\n\n7\n0\n8\n0\n0\n0\norgan-coll.leaf\n");
    file.OpenRead("organ.txt", false, false);
    if (!organ->Load(&file)) {
        std::printf("%s: the organ does not load\n", kProgram);
        return false;
    }
    level.AddGameObject(organ);
    ArtefactOrgan* played = static_cast<ArtefactOrgan*>(organ.GetPtr());
    keeper->SetUsedObject(played);
    played->ShowKeys(true);
    Engine()->OnMousePos(kWidth / 2, kHeight / 3);
    return true;
}

struct Figures {
    double updateSeconds = 0;
    double drawSeconds = 0;
    long updateAllocations = 0;
    long drawAllocations = 0;
};

void RunFrame(const TestGLContext& context, Figures& figures)
{
    using Clock = std::chrono::steady_clock;
    Engine()->SetTime(Engine()->GetElapsedTime() + kFrameSeconds);
    const Clock::time_point start = Clock::now();
    const long before = GetAllocationCount();
    Engine()->Draw();
    context.SwapBuffers();
    const Clock::time_point drawn = Clock::now();
    const long afterDraw = GetAllocationCount();
    Engine()->Update();
    const Clock::time_point updated = Clock::now();
    figures.drawSeconds += std::chrono::duration<double>(drawn - start).count();
    figures.updateSeconds += std::chrono::duration<double>(updated - drawn).count();
    figures.drawAllocations += afterDraw - before;
    figures.updateAllocations += GetAllocationCount() - afterDraw;
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    bool isTracing = false;
    bool isWaiting = false;
    bool isOrganShown = false;
    // The options come last, in any order.
    for (; argc > 4; --argc) {
        const std::string option = argv[argc - 1];
        if (option == "--trace-allocations")
            isTracing = true;
        else if (option == "--waiting-request")
            isWaiting = true;
        else if (option == "--organ-keys")
            isOrganShown = true;
        else
            break;
    }
    if (argc < 4 || argc > 5) {
        std::printf("usage: zoo_frame_bench LEVEL N FRAMES [DATA] [--trace-allocations] [--waiting-request] "
                    "[--organ-keys]\n");
        return 2;
    }
    const std::string level = argv[1];
    const long count = BenchNumber(argv[2], 0, 1000);
    const long frames = BenchNumber(argv[3], 1, 100000);
    if (count < 0 || frames < 0) {
        std::printf("%s: N must be a number from 0 to 1000 and FRAMES from 1 to 100000\n", kProgram);
        return 2;
    }
    const std::string data = argc == 5 ? argv[4] : DefaultData();

    int status = 1;
    std::unique_ptr<ZooTestServer> server;
    if (isWaiting) {
        server = std::make_unique<ZooTestServer>();
        server->AnswerAfterMs(5000);
    }
    {
        TestGLContext context(kWidth, kHeight);
        if (!context.IsReady())
            return 1;
        context.StartDrawing();
        if (OpenBenchData(data, kProgram) && SetUp(level, int(count)) &&
            (!isOrganShown || ShowOrganKeys(*Singleton<LevelServeOnFly>::Instance()->GetLevel()))) {
            // Read by the online client when the zoo's first update makes it.
            if (server)
                Engine()->GetGameState()->Set("server", server->ServerSetting(), false);
            Figures settling;
            for (int i = 0; i < kSettlingFrames; ++i)
                RunFrame(context, settling);
            Figures figures;
            for (long i = 0; i < frames; ++i)
                RunFrame(context, figures);
            const auto waitStart = std::chrono::steady_clock::now();
            unsigned char pixel[3];
            TovuGL::GetScreenshot(pixel, 1, 1);
            const double waitSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
            std::printf("zoo frame, %s with %ld extra pets, %ld frames%s:\n", level.c_str(), count, frames,
                        isOrganShown ? ", the organ's keys shown" : "");
            std::printf("  update %.3f ms (%.2f%% of a 33 ms frame), %.2f allocations per frame\n",
                        figures.updateSeconds * 1000 / frames, figures.updateSeconds * 100 / frames / 0.033,
                        double(figures.updateAllocations) / frames);
            std::printf("  draw %.3f ms, %.2f allocations per frame\n", figures.drawSeconds * 1000 / frames,
                        double(figures.drawAllocations) / frames);
            std::printf("  renderer finished %.3f ms after the last draw\n", waitSeconds * 1000);
            if (server) {
                PetOnline* online = Singleton<PetOnline>::Instance();
                online->ListZoos();
                Figures waiting;
                for (long i = 0; i < frames; ++i)
                    RunFrame(context, waiting);
                std::printf("  with a request waiting 5 s: update %.3f ms, draw %.3f ms (still waiting: %s)\n",
                            waiting.updateSeconds * 1000 / frames, waiting.drawSeconds * 1000 / frames,
                            online->GetRequests().GetNumReqs() == 1 ? "yes" : "no");
            }
            if (isTracing) {
                Figures traced;
                SetAllocationTracing(true);
                RunFrame(context, traced);
                SetAllocationTracing(false);
                std::printf("traced one frame: %ld allocations in the update, %ld in the draw\n",
                            traced.updateAllocations, traced.drawAllocations);
            }
            status = 0;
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
