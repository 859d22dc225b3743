// The game's front end timed through the OpenGL back end on a hidden window
// (Mesa's software renderer under Xvfb, as the tests draw), with the game's
// own engine states, as the program runs them from its start:
//   1. from the program's start (the settings, the data archive, the string
//      table, the renderer and the fonts) through the loading screen
//      ("pet-load", one step of the start-up loading a frame) to the title's
//      first frame; the logo's fixed 3 seconds before the loading are left
//      out;
//   2. from the start screen's activation ("pet-start", a new player's game
//      of the first zoo) to the zoo's first frame ("pet-main").
// Frames run back to back, the engine's clock a 30th of a second on each
// time, as the game's frame timer steps it; each frame ends with the back
// buffer swapped to the window. A frame of the game lasts at least its
// timer's 33 ms, so beside the work each figure gives the time the player
// waits at that rate: the work of a frame, or 33 ms when it took less.
//
// Usage: front_end_bench DATA WIDTH HEIGHT
//   DATA the data.glue to read (or a folder of loose files), WIDTH and
//   HEIGHT the window's size in pixels (64 to 4096).
//
// Prints:
//   start-up to the title's first frame: X ms of work, at 30 frames a
//     second Y ms (N loading steps, the slowest S ms)
//   start to the zoo's first frame: X ms of work, at 30 frames a second
//     Y ms (level loaded and game started after L ms in F frames, then the
//     fade-out of 2 s)
#include "foundation/core/Singleton.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/Localise.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"
#include "scene/leaves/SingleLeafServer.h"
#include "scene/text/FontManager.h"
#include "scene/textures/SingleTextureServer.h"
#include "world/levels/LevelServeOnFly.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/states/EsPetStartGame.h"
#include "gameflow/states/EsPetTitle.h"
#include "tests/support/TestGLContext.h"
#include "bench/support/BenchData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tovu {
namespace {

constexpr const char* kProgram = "front_end_bench";
constexpr double kFrameSeconds = 1.0 / 30;
constexpr int kMaxFrames = 10000;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsCurrent(const char* name)
{
    const SharedPtr<EngineState> state = Engine()->GetEngineState(name);
    return state && Engine()->GetCurrentState().GetPtr() == state.GetPtr();
}

// What the frames took: the work, and the player's wait at the game's rate.
struct Span {
    double workMs = 0;
    double paced = 0;
    int frames = 0;
    double slowestMs = 0;

    void Add(double ms)
    {
        workMs += ms;
        paced += std::max(ms, kFrameSeconds * 1000);
        slowestMs = std::max(slowestMs, ms);
        ++frames;
    }
};

// One frame as the game's timer runs it; its milliseconds.
double Frame(const TestGLContext& context)
{
    const Clock::time_point start = Clock::now();
    Engine()->SetTime(Engine()->GetElapsedTime() + kFrameSeconds);
    Engine()->Draw();
    Engine()->Update();
    context.SwapBuffers();
    return MsSince(start);
}

// The program's start before its window, as the shell does it.
bool StartProgram(const std::string& data)
{
    SetGameConfigDefaults();
    // No zoo server: the id request of a new player fails at once.
    Engine()->GetGameState()->Set("server", "", false);
    if (!OpenBenchData(data, kProgram))
        return false;
    if (!LoadLocaliseStringTable("english.txt")) {
        std::printf("%s: no string table in %s\n", kProgram, data.c_str());
        return false;
    }
    return true;
}

// The start-up to the title's first frame; false after a message.
bool TimeStartUp(const TestGLContext& context, int width, int height, Clock::time_point start)
{
    Engine()->InitRenderer();
    Engine()->SetViewport(width, height);
    if (!Engine()->LoadFonts()) {
        std::printf("%s: the fonts do not load\n", kProgram);
        return false;
    }
    const double beforeWindowMs = MsSince(start);
    Engine()->ChangeState("pet-load", 1);
    Span loading;
    while (!IsCurrent(EsPetTitle::kStateName) && loading.frames < kMaxFrames) {
        loading.Add(Frame(context));
        if (IsCurrent("pet-load") && loading.frames > 500) {
            std::printf("%s: the start-up loading does not finish\n", kProgram);
            return false;
        }
    }
    if (!IsCurrent(EsPetTitle::kStateName)) {
        std::printf("%s: the title does not come\n", kProgram);
        return false;
    }
    const double titleMs = Frame(context);
    std::printf("start-up to the title's first frame: %.1f ms of work, at 30 frames a second %.1f ms "
                "(%d loading steps, the slowest %.1f ms)\n",
                beforeWindowMs + loading.workMs + titleMs, beforeWindowMs + loading.paced + titleMs,
                loading.frames - 1, loading.slowestMs);
    return true;
}

// The start of a new player's game to the zoo's first frame; false after a
// message.
bool TimeStart(const TestGLContext& context)
{
    SetUpNewGamePlayers(1);
    if (PlayerInfo* player = GetPlayerInfo(0))
        player->SetName("bench");
    if (PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0)))
        info->SetNoSave(true);
    const Clock::time_point start = Clock::now();
    Engine()->ChangeState(EsPetStartGame::kStateName, 1);
    const auto* screen = dynamic_cast<EsPetStartGame*>(Engine()->GetCurrentState().GetPtr());
    if (!screen) {
        std::printf("%s: the start screen does not come\n", kProgram);
        return false;
    }
    Span loading;
    while (screen->IsWaitingToStart() && IsCurrent(EsPetStartGame::kStateName) && loading.frames < kMaxFrames)
        loading.Add(Frame(context));
    const double startedMs = MsSince(start);
    if (!IsCurrent(EsPetStartGame::kStateName) && !IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo does not load\n", kProgram);
        return false;
    }
    Span fade = loading;
    while (!IsCurrent(kZooPlayStateName) && fade.frames < kMaxFrames)
        fade.Add(Frame(context));
    if (!IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo does not take over\n", kProgram);
        return false;
    }
    // The frame that hands over draws the zoo; one more is its first whole
    // frame of play.
    fade.Add(Frame(context));
    std::printf("start to the zoo's first frame: %.1f ms of work, at 30 frames a second %.1f ms (level loaded "
                "and game started after %.1f ms in %d frames, then the fade-out of 2 s)\n",
                fade.workMs, fade.paced, startedMs, loading.frames);
    return true;
}

}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    if (argc != 4) {
        std::printf("usage: front_end_bench DATA WIDTH HEIGHT\n");
        return 2;
    }
    const long width = BenchNumber(argv[2], 64, 4096);
    const long height = BenchNumber(argv[3], 64, 4096);
    if (width < 0 || height < 0) {
        std::printf("%s: WIDTH and HEIGHT must be numbers from 64 to 4096\n", kProgram);
        return 2;
    }
    const Clock::time_point start = Clock::now();
    int status = 1;
    {
        if (!StartProgram(argv[1]))
            return 1;
        TestGLContext context{int(width), int(height)};
        if (!context.IsReady())
            return 1;
        context.StartDrawing();
        if (TimeStartUp(context, int(width), int(height), start) && TimeStart(context))
            status = 0;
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
