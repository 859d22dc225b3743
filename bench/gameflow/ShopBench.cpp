// Velka's shop as the game runs it: the game's own shop state ("pet-shop")
// entered from its own running zoo ("pet-main", a new player's
// "level0.tovu2"), drawn through the OpenGL back end on a hidden 640x480
// window (Mesa's software renderer under Xvfb, as the tests draw), with
// the shipped configuration beside the data.
//
// Usage: shop_bench DATA FRAMES
//   DATA the data.glue to read (or a folder of loose files; its game.cfg
//   is read when there is one), FRAMES the shop frames to measure (1 to
//   100000), after 30 frames of settling.
//
// Prints:
//   shop start-up load: X ms (N items)
//   enter the shop: first X ms, later Y ms (the mean of 5 entries), A
//     allocations an entry
//   steady shop frame, FRAMES frames: draw X ms, update Y ms, A
//     allocations/frame
// An entry is the change of state itself (which reads the shop's files
// again) and its first frame. A frame ends as the game's shell ends it,
// with the back buffer swapped to the window; the welcome note is closed
// before the steady frames, which show the row of items turning.
// Allocations are calls of operator new.
#include "bench/support/BenchData.h"
#include "bench/support/CountingAllocator.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/GlueFile.h"
#include "engine/core/GameConfig.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/objects/Controller.h"
#include "world/objects/FreeMovingGameObject.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/shop/EsPetShop.h"
#include "tests/support/TestGLContext.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace Tovu {
namespace {

constexpr const char* kProgram = "shop_bench";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kSettlingFrames = 30;
constexpr int kLaterEntries = 5;
constexpr const char* kLevel = "level0.tovu2";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double drawMs = 0;
    double updateMs = 0;
    long allocations = 0;
};

void RunFrame(const TestGLContext& context, Figures& figures)
{
    Engine()->SetTime(Engine()->GetElapsedTime() + kFrameSeconds);
    const long before = GetAllocationCount();
    const Clock::time_point start = Clock::now();
    Engine()->Draw();
    context.SwapBuffers();
    const Clock::time_point drawn = Clock::now();
    Engine()->Update();
    figures.updateMs += std::chrono::duration<double, std::milli>(Clock::now() - drawn).count();
    figures.drawMs += std::chrono::duration<double, std::milli>(drawn - start).count();
    figures.allocations += GetAllocationCount() - before;
}

bool IsCurrent(const char* name)
{
    const SharedPtr<EngineState> state = Engine()->GetEngineState(name);
    return state && Engine()->GetCurrentState().GetPtr() == state.GetPtr();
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

// The game as the start-up leaves it, with the shop loaded as the start-up
// loads it (timed), then a new player's game of the first zoo in the
// zoo-play state.
bool SetUp()
{
    SetGameConfigDefaults();
    // The configuration beside the data, as the game reads it.
    struct stat info;
    if (stat((File::GetRoot() + "game.cfg").c_str(), &info) == 0)
        Engine()->LoadConfig("game.cfg");
    Engine()->SetViewport(kWidth, kHeight);
    Engine()->InitRenderer();
    Controller::LoadSettings();
    FreeMovingGameObject::SetDefaultGravity(Engine()->GetConfigFloat("gravity"));
    if (!Singleton<SingleCharacterManager>::Instance()->Load(Engine()->GetConfigValue("characters")) ||
        !Singleton<FontManager>::Instance()->Init() || !BasicShadow::Init()) {
        std::printf("%s: the characters, fonts or shadows do not load\n", kProgram);
        return false;
    }
    const SharedPtr<EngineState> zoo = Engine()->GetEngineState(kZooPlayStateName);
    if (!zoo || !zoo->Load()) {
        std::printf("%s: the zoo-play state does not load\n", kProgram);
        return false;
    }
    auto* shop = dynamic_cast<EsPetShop*>(Engine()->GetEngineState(EsPetShop::kStateName).GetPtr());
    const Clock::time_point start = Clock::now();
    if (!shop || !shop->Load()) {
        std::printf("%s: the shop does not load\n", kProgram);
        return false;
    }
    std::printf("shop start-up load: %.2f ms (%zu items)\n", MsSince(start), shop->GetItems().size());
    SetUpNewGamePlayers(1);
    if (PetPlayerInfo* player = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))) {
        player->SetName("bench");
        player->SetNoSave(true);
    }
    if (!LoadLevel(kLevel))
        return false;
    Engine()->StartGame(false);
    Engine()->ChangeState(kZooPlayStateName, 1);
    if (!IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo-play state does not become current\n", kProgram);
        return false;
    }
    return true;
}

// From the zoo into the shop and its first frame: milliseconds, and the
// allocations added to the count.
double Enter(const TestGLContext& context, long& allocations)
{
    const long before = GetAllocationCount();
    const Clock::time_point start = Clock::now();
    Engine()->ChangeState(EsPetShop::kStateName, 1);
    Figures first;
    RunFrame(context, first);
    const double ms = MsSince(start);
    allocations += GetAllocationCount() - before;
    return ms;
}

void Leave(const TestGLContext& context)
{
    Engine()->ChangeState(kZooPlayStateName, 1);
    Figures frames;
    for (int i = 0; i < 10; ++i)
        RunFrame(context, frames);
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    if (argc != 3) {
        std::printf("usage: shop_bench DATA FRAMES\n");
        return 2;
    }
    const long frames = BenchNumber(argv[2], 1, 100000);
    if (frames < 0) {
        std::printf("%s: FRAMES must be a number from 1 to 100000\n", kProgram);
        return 2;
    }
    const std::string data = argv[1];

    int status = 1;
    {
        TestGLContext context(kWidth, kHeight);
        if (!context.IsReady())
            return 1;
        context.StartDrawing();
        if (OpenBenchData(data, kProgram) && SetUp()) {
            Figures settling;
            for (int i = 0; i < kSettlingFrames; ++i)
                RunFrame(context, settling);
            long firstAllocations = 0;
            const double firstMs = Enter(context, firstAllocations);
            if (IsCurrent(EsPetShop::kStateName)) {
                Leave(context);
                double laterMs = 0;
                long laterAllocations = 0;
                for (int i = 0; i < kLaterEntries; ++i) {
                    laterMs += Enter(context, laterAllocations);
                    Leave(context);
                }
                std::printf("enter the shop: first %.2f ms, later %.2f ms (the mean of %d entries), %.0f "
                            "allocations an entry\n",
                            firstMs, laterMs / kLaterEntries, kLaterEntries,
                            double(firstAllocations + laterAllocations) / (kLaterEntries + 1));

                Engine()->ChangeState(EsPetShop::kStateName, 1);
                Singleton<Tutorial>::Instance()->Clear();
                for (int i = 0; i < kSettlingFrames; ++i)
                    RunFrame(context, settling);
                Figures figures;
                for (long i = 0; i < frames; ++i)
                    RunFrame(context, figures);
                std::printf(
                    "steady shop frame, %ld frames: draw %.3f ms, update %.3f ms, %.2f allocations/frame\n",
                    frames, figures.drawMs / frames, figures.updateMs / frames,
                    double(figures.allocations) / frames);
                status = 0;
            } else {
                std::printf("%s: the shop does not become current\n", kProgram);
            }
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
