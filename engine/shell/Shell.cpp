#include "engine/shell/Shell.h"

#include "foundation/sound/BassSoundPlayer.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/GlueFile.h"
#include "foundation/files/SaveFolderGuard.h"
#include "foundation/files/Localise.h"
#include "foundation/net/HttpClient.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"
#include "foundation/core/Singleton.h"
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/core/StartState.h"
#include "engine/shell/ShellEventLoop.h"
#include "engine/shell/ShellGL.h"
#include "engine/shell/ShellInput.h"
#include "engine/shell/ShellQuit.h"
#include "engine/shell/ShellStartupFailure.h"
#include "engine/shell/ShellX11.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Tovu {

namespace {

// Held while the program runs: the save folder is this copy's.
SaveFolderGuard s_saveFolderGuard;

}

bool InitBeforeGL()
{
    SingleEngine* engine = Engine();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    GameState* settings = engine->GetGameState();
    if (settings->Get("server").empty())
        settings->Set("server", kDefaultServer, false);
    SetGameConfigDefaults();

    const std::string exeDir = ExecutableDir();
    const std::string root = FindResourceRootFrom(exeDir);
    std::printf("Root is %s\n", root.c_str());
    File::SetRoot(root, "/");
    engine->LoadConfig("./game.cfg");
    engine->ClearText();
    HttpClient::SetTimeoutMs(HttpTimeoutMs(engine->GetConfigFloat("http-timeout")));
    HttpClient::SetMaxReplyBytes(HttpMaxReplyBytes(engine->GetConfigFloat("http-max-reply")));

    if (engine->GetConfigValue("glue") == "y") {
        std::printf("Glue file is enabled.\n");
        if (!FileImplGlue::OpenGlueFile("data.glue", SharedPtr<GlueFile>(new GlueFile))) {
            std::vector<std::string> lines = {"Failed to open glue file.", "Path: " + root};
            if (!HoldsDataArchive(root))
                lines.push_back(MissingArchiveText(exeDir));
            ReportStartupFailure(lines);
            return false;
        }
        std::printf("Opened glue file ok.\n");
    } else {
        std::printf("Glue file is disabled.\n");
    }

    if (!LoadLocaliseStringTable("english.txt")) {
        ReportStartupFailure({"No localise string table."});
        return false;
    }

    if (SharedPtr<EngineState> logo = engine->GetEngineState("logo"))
        logo->SetNextState("pet-load");
    engine->ChangeState("logo", 1);
    return true;
}

bool InitAfterGL()
{
    SingleEngine* engine = Engine();
    engine->InitRenderer();
    if (!engine->LoadFonts()) {
        ReportStartupFailure({"Couldn't load font."});
        return false;
    }
    SharedPtr<BassSoundPlayer> player(new BassSoundPlayer);
    engine->SetSoundPlayer(SharedPtr<SoundPlayer>(player));
    SharedPtr<GlueFile> music(new GlueFileMem);
    if (!music->OpenGlueFile("music.glue", true)) {
        ReportStartupFailure({"Failed to open music glue file."});
        return false;
    }
    player->SetGlueFile(music);

    // A screen the tests ask for by name comes at once, in place of the
    // logo and the loading.
    ChangeToStartState(*engine);
    return true;
}

namespace {

// One copy of the game on a save folder: a second one stops before it
// changes anything there, the log included. False after that failure has
// been shown, with the program's status.
bool LockSaveFolder(int& status)
{
    bool isHeldElsewhere = false;
    std::string lockError;
    if (!s_saveFolderGuard.Lock(GetSaveDir(), isHeldElsewhere, lockError)) {
        if (isHeldElsewhere) {
            status = ShowUnloggedStartupFailure("Tovu Kolbrin is already running with the save folder " +
                                                GetSaveDir() + ".");
            return false;
        }
        // A folder that takes no lock file takes no save either; the game
        // still plays, and each failed save says so.
        std::printf("%s\n", lockError.c_str());
    }
    // What saves of a copy that crashed left half written.
    RemoveStaleTemporaries(GetSaveDir());
    return true;
}

// The engine's hooks into the shell, the renderer and the settings.
void SetUpEngine()
{
    SingleEngine* engine = Engine();
    // Every reported error is kept in "errors.txt", not only the engine's.
    engine->LogReportedErrors();
    engine->SetMessageBoxShower(&ShowRunningMessageBox);
    engine->SetQuitRequester(&RequestApplicationQuit);
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    GameState* settings = engine->GetGameState();
    settings->SetFileName("gs.cfg");
    settings->Load();
}

// The display, then the main window or the full-screen window in the
// chosen mode; false after the failure has been reported.
bool OpenWindow()
{
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportStartupFailure({"Can't open the game's window: " + TakeAGLError()});
        return false;
    }
    // Without a display SDL falls back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsUnseenVideoDriver(driver)) {
        ReportStartupFailure({std::string("Can't open the game's window: no display (only SDL's \"") + driver +
                              "\" video driver).", "Start the game on a desktop, or set DISPLAY."});
        RestoreDisplay();
        return false;
    }
    if (StrEqual(driver, "x11"))
        ReportXErrorsAndGoOn();
    if (IsFullScreen()) {
        ChooseFullScreenMode();
        if (CreateFullScreenWindow())
            return true;
    } else if (CreateMainWindow()) {
        return true;
    }
    RestoreDisplay();
    return false;
}

// The GL context, then the start of the engine's clock; a window sizes the
// viewport from its drawable area. False after the failure has been
// reported and the display restored.
bool OpenGL()
{
    SingleEngine* engine = Engine();
    if (IsFullScreen()) {
        SDL_DisplayMode current = {};
        SDL_GetCurrentDisplayMode(ShellGL().display, &current);
        const int rate = static_cast<int>(FrameRate(engine->GetConfigFloat("fixed_frame_rate")));
        SetupGLFullScreen(current.w, current.h, SDL_BITSPERPIXEL(current.format), rate);
        engine->SetViewport(current.w, current.h);
    } else {
        SetupGLWindow(ShellGL().window);
    }
    if (!ShellGL().context) {
        RestoreDisplay();
        return false;
    }
    ShellGL().clock.Start();
    MakeCurrent();
    if (!IsGLUsable()) {
        ReportStartupFailure({"Can't set up OpenGL: the context answers no GL version."});
        DisposeGL();
        RestoreDisplay();
        return false;
    }
    if (!IsFullScreen())
        ViewportFromWindow();
    return true;
}

// Shut-down: the controller, the GL context, then the window and the
// display mode.
void ShutDown()
{
    CloseController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::printf("Disposing..\n");
    DisposeGL();
    std::printf("Restoring original res..\n");
    RestoreDisplay();
    std::printf("Done.\n");
}

}

int RunShell()
{
    // Diagnostics go to standard output; keep them in order with the exit.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A hang-up during start-up waits for the event loop, which quits.
    CatchHangUp();
    int status = 1;
    if (!LockSaveFolder(status))
        return status;
    SetUpEngine();
    if (!InitBeforeGL())
        return ShowStartupFailure();
    SetFullScreen(Engine()->GetGameState()->Get("fullscreen") == "y");
    if (!OpenWindow())
        return ShowStartupFailure();
    // The frame timer's rate from the configuration.
    FrameSchedule schedule(FrameInterval(Engine()->GetConfigFloat("fixed_frame_rate")));
    if (!OpenGL())
        return ShowStartupFailure();
    // What needs the GL context: renderer set-up, fonts and sound.
    if (!InitAfterGL()) {
        DisposeGL();
        RestoreDisplay();
        return ShowStartupFailure();
    }
    // Game controllers are optional: without the subsystem the keyboard and
    // mouse still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        OpenFirstController();
    else
        ReportAGLError();

    // Ticks and input until a quit command is left unhandled.
    EventLoop(schedule, {[] { return ShellGL().clock.Seconds(); }, &OnFrameTimer, &OnAppEvent, {}}).Run();
    ShutDown();
    return 0;
}

}
