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
// With ZOOS and FRAMES it goes on through every screen a player meets,
// for the longest frame of each:
//   3. FRAMES frames of the zoo, of the title and of the main menu;
//   4. the demo: its zoo's load over frames, then FRAMES of its frames;
//   5. the zoo list with 4 zoos, then with ZOOS, from the tests' zoo server
//      on the loopback address: the frames until the list's reply shows,
//      FRAMES frames, and FRAMES frames after a page turn;
//   6. a visit of the zoo started in 2, downloaded from that server: the
//      frames until the reply comes and its load over the list's frames,
//      then FRAMES frames of the visited zoo.
//
// Usage: front_end_bench DATA WIDTH HEIGHT [ZOOS FRAMES]
//   DATA the data.glue to read (or a folder of loose files), WIDTH and
//   HEIGHT the window's size in pixels (64 to 4096), ZOOS the zoos of the
//   long zoo list (4 to 1000), FRAMES the frames of each screen (1 to 60).
//
// Prints:
//   start-up to the title's first frame: X ms of work, at 30 frames a
//     second Y ms (N loading steps, the slowest S ms)
//   start to the zoo's first frame: X ms of work, at 30 frames a second
//     Y ms (level loaded and game started after L ms in F frames, then the
//     fade-out of 2 s)
// and with ZOOS and FRAMES:
//   longest frame, FRAMES frames each: zoo X ms, title X ms, main menu X ms,
//     demo X ms, visited zoo X ms
//   longest frame of a load over frames: start X ms (F frames), demo X ms
//     (F frames), visit X ms (F frames)
//   zoo list, FRAMES frames: 4 zoos X ms/frame (the longest frame until
//     the reply showed X ms), ZOOS zoos X ms/frame (likewise X ms, after a
//     page turn X ms/frame), the longest X ms
//   zoo list's own drawing and update: 4 zoos X ms, ZOOS zoos X ms
//   longest frame of all: X ms
#include "foundation/core/Singleton.h"
#include "foundation/files/FileImplMem.h"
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
#include "gui/containers/GuiComposite.h"
#include "gui/players/SetUpNewGamePlayers.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/EsPetListOnlineZoos.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/ZooVisit.h"
#include "gameflow/states/EsPetDemo.h"
#include "gameflow/states/EsPetMainMenu.h"
#include "gameflow/states/EsPetStartGame.h"
#include "gameflow/states/EsPetTitle.h"
#include "tests/support/TestGLContext.h"
#include "tests/support/ZooTestServer.h"
#include "bench/support/BenchData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// Frames added to span while more holds, up to kMaxFrames in all.
template <typename More>
void AddFramesWhile(const TestGLContext& context, Span& span, More more)
{
    while (span.frames < kMaxFrames && more())
        span.Add(Frame(context));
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
// message. The frames of the level's load go to load.
bool TimeStart(const TestGLContext& context, Span& load)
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
    AddFramesWhile(context, loading,
                   [screen] { return screen->IsWaitingToStart() && IsCurrent(EsPetStartGame::kStateName); });
    const double startedMs = MsSince(start);
    if (!IsCurrent(EsPetStartGame::kStateName) && !IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo does not load\n", kProgram);
        return false;
    }
    Span fade = loading;
    AddFramesWhile(context, fade, [] { return !IsCurrent(kZooPlayStateName); });
    if (!IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the zoo does not take over\n", kProgram);
        return false;
    }
    // The frame that hands over draws the zoo; one more is its first whole
    // frame of play.
    fade.Add(Frame(context));
    load = loading;
    std::printf("start to the zoo's first frame: %.1f ms of work, at 30 frames a second %.1f ms (level loaded "
                "and game started after %.1f ms in %d frames, then the fade-out of 2 s)\n",
                fade.workMs, fade.paced, startedMs, loading.frames);
    return true;
}


// Up to FRAMES frames while the state is current.
Span FramesOf(const TestGLContext& context, const char* state, long frames)
{
    Span span;
    AddFramesWhile(context, span, [&] { return span.frames < frames && IsCurrent(state); });
    return span;
}

// The running level as a zoo's text, as its upload writes it.
std::string ZooText()
{
    File memory(true, File::kImplMemory);
    if (!memory.OpenWrite("memfile", File::kCurrentVersion, false, true, true) ||
        !Singleton<LevelServeOnFly>::Instance()->SaveFactory(&memory))
        return std::string();
    const std::vector<unsigned char>& bytes = static_cast<FileImplMem*>(memory.GetImpl().GetPtr())->GetBuffer();
    return std::string(bytes.begin(), bytes.end());
}

// Frames of the zoo list until it shows n zoos; false after a message.
bool ListFrames(const TestGLContext& context, const EsPetListOnlineZoos& list, long n, Span& span)
{
    const Clock::time_point start = Clock::now();
    AddFramesWhile(context, span, [&] {
        return list.GetNumZoos() != n && IsCurrent(EsPetListOnlineZoos::kStateName) && MsSince(start) < 30000;
    });
    if (list.GetNumZoos() != n) {
        std::printf("%s: the zoo list does not show its %ld zoos\n", kProgram, n);
        return false;
    }
    return true;
}

// The zoo list's own share of a frame, the part that could grow with its
// zoos: its buttons drawn and its update (the replies, the tiles settled),
// the least of 30 times, so that other programs' load counts least. What
// they drew goes to the window before the next frame is timed.
double ListWorkMs(const TestGLContext& context, EsPetListOnlineZoos& list)
{
    double least = 0;
    for (int i = 0; i < 30; ++i) {
        const Clock::time_point start = Clock::now();
        list.GetScreen()->Render();
        list.Update();
        const double ms = MsSince(start);
        least = i == 0 ? ms : std::min(least, ms);
    }
    context.SwapBuffers();
    return least;
}

// Steps 3 to 6; false after a message.
bool TimeScreens(const TestGLContext& context, long zoos, long frames, const Span& startLoad)
{
    const Span zoo = FramesOf(context, kZooPlayStateName, frames);
    const std::string zooText = ZooText();
    if (zooText.empty()) {
        std::printf("%s: the zoo cannot be written\n", kProgram);
        return false;
    }
    Engine()->ChangeState(EsPetTitle::kStateName, 1);
    const Span title = FramesOf(context, EsPetTitle::kStateName, frames);
    Engine()->ChangeState(EsPetMainMenu::kStateName, 1);
    const Span menu = FramesOf(context, EsPetMainMenu::kStateName, frames);

    Engine()->ChangeState(EsPetDemo::kStateName, 1);
    const auto* demo = dynamic_cast<EsPetDemo*>(Engine()->GetCurrentState().GetPtr());
    if (!demo) {
        std::printf("%s: the demo does not come\n", kProgram);
        return false;
    }
    Span demoLoad;
    AddFramesWhile(context, demoLoad, [demo] { return demo->IsLoading() && IsCurrent(EsPetDemo::kStateName); });
    const Span demoPlay = FramesOf(context, EsPetDemo::kStateName, frames);

    // The zoo server of the tests, with 4 zoos of the started zoo's text,
    // then ZOOS.
    ZooTestServer server;
    for (int id = 1; id <= 4; ++id)
        server.Publish(id, "keeper " + std::to_string(id), zooText);
    Engine()->GetGameState()->Set("server", server.ServerSetting(), false);
    Singleton<PetOnline>::Destroy();
    Engine()->ChangeState(EsPetListOnlineZoos::kStateName, 1);
    auto* list = dynamic_cast<EsPetListOnlineZoos*>(Engine()->GetCurrentState().GetPtr());
    if (!list) {
        std::printf("%s: the zoo list does not come\n", kProgram);
        return false;
    }
    Span fewReply;
    if (!ListFrames(context, *list, 4, fewReply))
        return false;
    const Span fewZoos = FramesOf(context, EsPetListOnlineZoos::kStateName, frames);
    const double fewWorkMs = ListWorkMs(context, *list);
    for (long id = 5; id <= zoos; ++id)
        server.Publish(int(id), "keeper " + std::to_string(id), "");
    Singleton<PetOnline>::Instance()->ListZoos();
    Span manyReply;
    if (!ListFrames(context, *list, zoos, manyReply))
        return false;
    const Span manyZoos = FramesOf(context, EsPetListOnlineZoos::kStateName, frames);
    const double manyWorkMs = ListWorkMs(context, *list);
    list->PageNext();
    const Span turned = FramesOf(context, EsPetListOnlineZoos::kStateName, frames);

    // Zoo 1 chosen: its download, then its load over the list's frames.
    DownloadCommand(1).Do();
    Span visitLoad;
    AddFramesWhile(context, visitLoad,
                   [] { return !IsCurrent(kZooPlayStateName) && IsCurrent(EsPetListOnlineZoos::kStateName); });
    if (!IsCurrent(kZooPlayStateName)) {
        std::printf("%s: the visited zoo does not play\n", kProgram);
        return false;
    }
    const Span visit = FramesOf(context, kZooPlayStateName, frames);

    std::printf("longest frame, %ld frames each: zoo %.1f ms, title %.1f ms, main menu %.1f ms, demo %.1f ms, "
                "visited zoo %.1f ms\n",
                frames, zoo.slowestMs, title.slowestMs, menu.slowestMs, demoPlay.slowestMs, visit.slowestMs);
    std::printf("longest frame of a load over frames: start %.1f ms (%d frames), demo %.1f ms (%d frames), visit "
                "%.1f ms (%d frames)\n",
                startLoad.slowestMs, startLoad.frames, demoLoad.slowestMs, demoLoad.frames, visitLoad.slowestMs,
                visitLoad.frames);
    auto perFrame = [](const Span& span) { return span.frames > 0 ? span.workMs / span.frames : 0.0; };
    const double listLongest = std::max({fewReply.slowestMs, manyReply.slowestMs, fewZoos.slowestMs,
                                         manyZoos.slowestMs, turned.slowestMs});
    std::printf("zoo list, %ld frames: 4 zoos %.2f ms/frame (the longest frame until the reply showed %.1f ms), "
                "%ld zoos %.2f ms/frame (likewise %.1f ms, after a page turn %.2f ms/frame), the longest %.1f ms\n",
                frames, perFrame(fewZoos), fewReply.slowestMs, zoos, perFrame(manyZoos), manyReply.slowestMs,
                perFrame(turned),
                listLongest);
    std::printf("zoo list's own drawing and update: 4 zoos %.3f ms, %ld zoos %.3f ms\n", fewWorkMs, zoos,
                manyWorkMs);
    std::printf("longest frame of all: %.1f ms\n",
                std::max({zoo.slowestMs, title.slowestMs, menu.slowestMs, demoPlay.slowestMs, visit.slowestMs,
                          startLoad.slowestMs, demoLoad.slowestMs, visitLoad.slowestMs, listLongest}));
    return true;
}
}
}

int main(int argc, char** argv)
{
    using namespace Tovu;
    if (argc != 4 && argc != 6) {
        std::printf("usage: front_end_bench DATA WIDTH HEIGHT [ZOOS FRAMES]\n");
        return 2;
    }
    const long width = BenchNumber(argv[2], 64, 4096);
    const long height = BenchNumber(argv[3], 64, 4096);
    if (width < 0 || height < 0) {
        std::printf("%s: WIDTH and HEIGHT must be numbers from 64 to 4096\n", kProgram);
        return 2;
    }
    const bool isEveryScreen = argc == 6;
    const long zoos = isEveryScreen ? BenchNumber(argv[4], 4, EsPetListOnlineZoos::kMaxZoos) : 0;
    const long frames = isEveryScreen ? BenchNumber(argv[5], 1, 60) : 0;
    if (zoos < 0 || frames < 0) {
        std::printf("%s: ZOOS must be a number from 4 to %d, FRAMES one from 1 to 60\n", kProgram,
                    EsPetListOnlineZoos::kMaxZoos);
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
        Span startLoad;
        if (TimeStartUp(context, int(width), int(height), start) && TimeStart(context, startLoad) &&
            (!isEveryScreen || TimeScreens(context, zoos, frames, startLoad)))
            status = 0;
        // The game's objects and caches go while the context is there.
        Engine()->ClearGameObjects();
        Singleton<ZooVisit>::Destroy();
        Singleton<PetOnline>::Destroy();
        Singleton<LevelServeOnFly>::Destroy();
        Singleton<SingleCharacterManager>::Instance()->Clear();
        Singleton<SingleLeafServer>::Instance()->Clear();
        Singleton<FontManager>::Destroy();
        SingleTextureServer::ReleaseTextures();
    }
    return status;
}
