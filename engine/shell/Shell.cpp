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
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "engine/core/StartState.h"
#include "engine/messages/SpecialEvent.h"
#include "engine/shell/ShellInput.h"
#include "engine/shell/ShellX11.h"

#include <SDL.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVU_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TOVU_LEAK_CHECKED 1
#endif
#ifdef TOVU_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace Tovu {

namespace {

// The window in windowed mode before the settings say otherwise.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr const char* kWindowTitle = "Tovu Kolbrin";
constexpr int kFullScreenBitsPerPixel = 32;
// The title of the message box that tells of a failed start-up.
constexpr const char* kStartupFailureTitle = "Tovu Kolbrin can't start";
// Set to anything but the empty text, start-up failures show no message
// box: a box waits for a click, which nothing gives it under a test run.
constexpr const char* kNoMessageBoxVariable = "TOVU_NO_MESSAGE_BOX";

// The GL record: one per process.
struct GLRecord {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int display = 0;
    ShellClock clock;
};

GLRecord s_gl;
bool s_isFullScreen = false;
bool s_isReallyQuit = false;
bool s_isQuitPosted = false;
// The display mode in use before start-up, put back at exit.
SDL_DisplayMode s_originalMode = {};
bool s_hasOriginalMode = false;
// The full-screen mode chosen from the settings; none when no mode fits.
SDL_DisplayMode s_fullScreenMode = {};
bool s_hasFullScreenMode = false;
MouseButtonRouter s_mouseRouter;
// The game controller in use; none until SDL reports one.
SDL_GameController* s_controller = nullptr;
// What made start-up fail, for the message box; empty while none did.
std::string s_startupFailure;
// Held while the program runs: the save folder is this copy's.
SaveFolderGuard s_saveFolderGuard;
// Set by the hang-up signal; the event loop turns it into a quit command.
volatile std::sig_atomic_t s_isHangUp = 0;

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

// A start-up failure: each line printed on standard output, all of them
// logged as one line in "errors.txt" and kept for the message box that
// ShowStartupFailure puts up. A player who started the game from a desktop
// menu sees no standard output.
void ReportStartupFailure(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
        text += (text.empty() ? "" : " ") + line;
    }
    Engine()->LogError(text);
    s_startupFailure += (s_startupFailure.empty() ? "" : "\n") + text;
}

// The windowing layer's last error text, taken: it is printed ("AGL: ")
// and cleared.
std::string TakeAGLError()
{
    const char* error = SDL_GetError();
    std::string text = error && *error ? error : "unknown error";
    ReportAGLError();
    return text;
}

// The program's status after a failed start-up (1), once the failure has
// been shown in a message box, unless the environment asks for none. A box
// needs a display: without one SDL fails to show it and nothing waits.
int ShowStartupFailure(bool isLogged = true)
{
    const char* noBox = std::getenv(kNoMessageBoxVariable);
    if (!s_startupFailure.empty() && !(noBox && *noBox)) {
        const std::string text =
            s_startupFailure + (isLogged ? "\n\nThe file errors.txt in " + GetSaveDir() + " keeps this." : "");
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kStartupFailureTitle, text.c_str(), nullptr) != 0)
            std::printf("No message box: %s\n", TakeAGLError().c_str());
    }
    return 1;
}

// A message box for the player while the game runs (a save failed at
// quit), unless the environment asks for none.
void ShowRunningMessageBox(const std::string& title, const std::string& text)
{
    const char* noBox = std::getenv(kNoMessageBoxVariable);
    if (noBox && *noBox)
        return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), s_gl.window) != 0)
        std::printf("No message box: %s\n", TakeAGLError().c_str());
}

// SDL's drivers that draw nowhere anyone sees: a game on them would run
// unseen until killed.
bool IsUnseenVideoDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A hang-up (the terminal closed, the session ended) quits as SIGTERM and
// SIGINT do, through the event loop's clean shut-down.
void OnHangUp(int)
{
    s_isHangUp = 1;
}

void CatchHangUp()
{
    struct sigaction action = {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way go on rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

// Whether the current GL context answers as one: SDL can make a context
// through a driver that gives no working GL.
bool IsGLUsable()
{
    using GetStringFunction = const unsigned char* (*)(unsigned);
    constexpr unsigned kGLVersion = 0x1F02;
    auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(kGLVersion) : nullptr;
    if (!version || !*version)
        return false;
    std::printf("OpenGL %s\n", reinterpret_cast<const char*>(version));
    return true;
}

// The display's best mode for the size at the given depth and refresh rate
// (0 for any); false when it has none.
bool BestMode(int display, int bitsPerPixel, int width, int height, int refreshRate, SDL_DisplayMode& mode)
{
    SDL_DisplayMode wanted = {};
    wanted.format = bitsPerPixel > 16 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    wanted.w = width;
    wanted.h = height;
    wanted.refresh_rate = refreshRate;
    return SDL_GetClosestDisplayMode(display, &wanted, &mode) != nullptr;
}

void ViewportFromWindow()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(s_gl.window, &width, &height);
    Engine()->SetViewport(width, height);
}

void MakeCurrent()
{
    if (SDL_GL_MakeCurrent(s_gl.window, s_gl.context) != 0)
        ReportAGLError();
}

bool SetupGLWindow(SDL_Window* window)
{
    if (s_gl.context)
        return true;
    s_gl.context = SDL_GL_CreateContext(window);
    if (!s_gl.context) {
        ReportStartupFailure({"Can't set up OpenGL for the game's window: " + TakeAGLError()});
        return false;
    }
    MakeCurrent();
    if (SDL_GL_SetSwapInterval(1) != 0)
        ReportAGLError();
    return true;
}

int SetupGLFullScreen(int width, int height, int depth, int refreshRate)
{
    std::printf("In SetupGLFullScreen... width: %d height: %d depth: %d refresh: %d\n", width, height, depth,
                refreshRate);
    int error = 0;
    SDL_DisplayMode mode;
    if (BestMode(s_gl.display, depth, width, height, refreshRate, mode)) {
        if (SDL_SetWindowDisplayMode(s_gl.window, &mode) != 0)
            error = error ? error : ReportAGLError();
    }
    s_gl.context = SDL_GL_CreateContext(s_gl.window);
    if (!s_gl.context) {
        ReportStartupFailure({"Can't set up OpenGL for the full screen: " + TakeAGLError()});
        return 1;
    }
    if (SDL_GL_MakeCurrent(s_gl.window, s_gl.context) != 0)
        error = error ? error : ReportAGLError();
    else
        std::printf("Set current context\n");
    if (SDL_SetWindowFullscreen(s_gl.window, SDL_WINDOW_FULLSCREEN) != 0)
        error = error ? error : ReportAGLError();
    if (SDL_GL_SetSwapInterval(1) != 0)
        error = error ? error : ReportAGLError();
    return error;
}

void DisposeGL()
{
    if (s_gl.context) {
        // Textures hold GL names: give them back while the context exists.
        if (GetLoadStepHooks().releaseTextures)
            GetLoadStepHooks().releaseTextures();
        SDL_GL_MakeCurrent(s_gl.window, nullptr);
        SDL_GL_DeleteContext(s_gl.context);
        s_gl.context = nullptr;
    }
}

// Shut-down of the window and the display, back to the mode in use before
// start-up.
void RestoreDisplay()
{
    if (s_gl.window) {
        if (s_isFullScreen)
            SDL_SetWindowFullscreen(s_gl.window, 0);
        DestroyWindowSettlingXErrors(s_gl.window);
        s_gl.window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size of one resolution step stored in the settings (not saved) and
// the display's best mode for it; false when there is none.
bool StepFullScreenResolution(int display, ResolutionStep step, SDL_DisplayMode& result)
{
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(display, &current) != 0)
        return false;
    std::vector<DisplaySize> modes;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            modes.push_back(DisplaySize{mode.w, mode.h});
    }
    const DisplaySize size = SteppedSize(DisplaySize{current.w, current.h}, modes, step);
    std::printf("Saving new full screen rez..\n");
    GameState* settings = Engine()->GetGameState();
    settings->SetFloat("fullscreen-height", static_cast<float>(size.height), false);
    settings->SetFloat("fullscreen-width", static_cast<float>(size.width), false);
    return BestMode(display, SDL_BITSPERPIXEL(current.format), size.width, size.height, current.refresh_rate,
                    result);
}

void ReinitFullScreenGL()
{
    MakeCurrent();
    if (SDL_SetWindowFullscreen(s_gl.window, SDL_WINDOW_FULLSCREEN) != 0)
        ReportAGLError();
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(s_gl.display, &current) == 0)
        Engine()->SetViewport(current.w, current.h);
}

// The window's pixel format: RGBA, double-buffered, with at least the
// given depth bits. The window's visual is chosen when it is made, so this
// comes before the window.
void SetGLAttributes(int depthBits)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
}

#ifdef TOVU_LEAK_CHECKED
int AddModuleName(dl_phdr_info* info, size_t, void* names)
{
    static_cast<std::set<std::string>*>(names)->insert(info->dlpi_name);
    return 0;
}

// The file names of the shared objects loaded now.
std::set<std::string> LoadedModules()
{
    std::set<std::string> names;
    dl_iterate_phdr(&AddModuleName, &names);
    return names;
}
#endif

// A window for GL. Making it loads the GL driver, and Mesa's software
// driver (swrast_dri.so) keeps a table on the heap for the whole process:
// 128 bytes from its one-time start-up, two 56-byte entries added at the
// first draw, pointed to only from the driver's own globals. The display's
// shut-down unloads the driver, and the leak check at exit would then find
// the table unreferenced, with stacks it cannot read as the module is gone.
// In checked builds the modules that this call loads stay loaded to the
// end, so that the check still sees what they hold.
SDL_Window* CreateGLWindow(int x, int y, int width, int height, Uint32 flags)
{
#ifdef TOVU_LEAK_CHECKED
    const std::set<std::string> before = LoadedModules();
#endif
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, x, y, width, height, SDL_WINDOW_OPENGL | flags);
#ifdef TOVU_LEAK_CHECKED
    for (const std::string& name : LoadedModules()) {
        if (!name.empty() && before.count(name) == 0)
            dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
    return window;
}

// The main window of windowed mode, shown and given the focus.
bool CreateMainWindow()
{
    SetGLAttributes(16);
    s_gl.window = CreateGLWindow(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!s_gl.window) {
        ReportStartupFailure({"Can't open the game's window: " + TakeAGLError()});
        return false;
    }
    SDL_RaiseWindow(s_gl.window);
    return true;
}

// Full screen: remembers the display's mode for the exit, and picks the
// display's best mode for the size the settings ask for.
void ChooseFullScreenMode()
{
    s_hasOriginalMode = SDL_GetDesktopDisplayMode(s_gl.display, &s_originalMode) == 0;
    const GameState* settings = Engine()->GetGameState();
    int read = 0;
    const int width = FullScreenSide(settings->Get("fullscreen-width"), 640, &read);
    std::printf("width: %d in game state.\n", read);
    const int height = FullScreenSide(settings->Get("fullscreen-height"), 480, &read);
    std::printf("height: %d in game state.\n", read);
    s_hasFullScreenMode =
        BestMode(s_gl.display, kFullScreenBitsPerPixel, width, height, 0, s_fullScreenMode);
}

bool CreateFullScreenWindow()
{
    const SDL_DisplayMode mode = s_hasFullScreenMode ? s_fullScreenMode : s_originalMode;
    const int width = mode.w > 0 ? mode.w : 640;
    const int height = mode.h > 0 ? mode.h : 480;
    // Full screen asks for 32 depth bits; Mesa offers at most 24 on many
    // visuals.
    for (int depthBits : {32, 24}) {
        SetGLAttributes(depthBits);
        s_gl.window = CreateGLWindow(SDL_WINDOWPOS_CENTERED_DISPLAY(s_gl.display),
                                     SDL_WINDOWPOS_CENTERED_DISPLAY(s_gl.display), width, height,
                                     SDL_WINDOW_FULLSCREEN);
        if (s_gl.window) {
            SDL_ClearError();
            break;
        }
    }
    if (!s_gl.window) {
        ReportStartupFailure({"Can't open the game's full-screen window: " + TakeAGLError()});
        return false;
    }
    if (s_hasFullScreenMode && SDL_SetWindowDisplayMode(s_gl.window, &s_fullScreenMode) != 0)
        ReportAGLError();
    return true;
}

// Control with the left button is a right click, so a left click passes
// Shift alone.
void DispatchMouseTarget(MouseTarget target, bool down, uint16_t modifiers)
{
    switch (target) {
    case MouseTarget::Left: Engine()->OnMouseButton(down, false, IsShiftHeld(modifiers)); break;
    case MouseTarget::Right: Engine()->OnRightButton(down, false, false); break;
    case MouseTarget::Middle: Engine()->OnMiddleButton(down, false, false); break;
    case MouseTarget::None: break;
    }
}

// The event loop: a tick whenever the frame timer is due, events in between,
// until a quit command goes unhandled.
void RunEventLoop(FrameSchedule& schedule)
{
    for (;;) {
        if (s_isHangUp) {
            s_isHangUp = 0;
            PostQuitCommand();
        }
        const double now = s_gl.clock.Seconds();
        if (schedule.IsDue(now)) {
            schedule.OnTick(now);
            OnFrameTimer();
            continue;
        }
        const int waitMs = static_cast<int>(schedule.Wait(now) * 1000.0);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, waitMs > 0 ? waitMs : 1))
            continue;
        do {
            const bool isHandled = OnAppEvent(event);
            if (event.type == SDL_QUIT && !isHandled)
                return;
        } while (SDL_PollEvent(&event));
    }
}

}

int ReportAGLError()
{
    const char* text = SDL_GetError();
    if (!text || !*text)
        return 0;
    std::printf("AGL: %s\n", text);
    SDL_ClearError();
    return 1;
}

void SetReallyQuit(bool reallyQuit)
{
    s_isReallyQuit = reallyQuit;
    // Quitting called off: the next request posts its quit command again.
    if (!reallyQuit)
        s_isQuitPosted = false;
}

bool IsReallyQuit()
{
    return s_isReallyQuit;
}

void PostQuitCommand()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    event.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void RequestApplicationQuit()
{
    Engine()->OnQuit();
    SetReallyQuit(true);
    if (!s_isQuitPosted) {
        s_isQuitPosted = true;
        PostQuitCommand();
    }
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

void OnFrameTimer()
{
    SingleEngine* engine = Engine();
    engine->SetTime(s_gl.clock.Seconds());
    MakeCurrent();
    engine->Draw();
    engine->Update();
    SDL_GL_SwapWindow(s_gl.window);
}

bool OnAppEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // Held keys repeat nothing: only the first press goes on.
        if (event.key.repeat)
            return false;
        return OnKeyboardEvent(event, true);
    case SDL_KEYUP: return OnKeyboardEvent(event, false);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return OnMouseEvent(event);
    case SDL_QUIT: return OnCommandEvent(event);
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: return OnControllerEvent(event);
    case SDL_WINDOWEVENT:
        // Window events belong to the windowed main window. The full-screen
        // window's size changes are the display's own doing; a close from
        // the window manager still ends the program.
        if (s_isFullScreen) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                PostQuitCommand();
            return false;
        }
        return OnWindowEvent(event);
    default: return false;
    }
}

bool OnKeyboardEvent(const SDL_Event& event, bool down)
{
    const SDL_Keysym& key = event.key.keysym;
    switch (KeyCommandFor(key.sym, key.mod)) {
    case KeyCommand::Paste:
        if (down)
            OnPaste();
        return true;
    case KeyCommand::Quit:
        if (down)
            PostQuitCommand();
        return true;
    case KeyCommand::None: break;
    }
    if (s_isFullScreen && down) {
        const ResolutionStep step = ResolutionStepFor(key.scancode);
        SDL_DisplayMode mode;
        if (step != ResolutionStep::None && StepFullScreenResolution(s_gl.display, step, mode)) {
            if (SDL_SetWindowDisplayMode(s_gl.window, &mode) != 0)
                ReportAGLError();
            ReinitFullScreenGL();
        }
    }
    const char character = KeyCharacter(key.sym, key.mod);
    if (character == 0)
        return true;
    SingleEngine* engine = Engine();
    switch (KeyTargetFor(character)) {
    case KeyTarget::Left: engine->OnLeft(down); break;
    case KeyTarget::Right: engine->OnRight(down); break;
    case KeyTarget::Up: engine->OnUp(down); break;
    case KeyTarget::Down: engine->OnDown(down); break;
    case KeyTarget::Button1: engine->OnButton1(down); break;
    case KeyTarget::Key: engine->OnKey(character, down); break;
    }
    return true;
}

bool OnMouseEvent(const SDL_Event& event)
{
    const uint16_t modifiers = static_cast<uint16_t>(SDL_GetModState());
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        DispatchMouseTarget(s_mouseRouter.Press(event.button.button, modifiers), true, modifiers);
        return true;
    case SDL_MOUSEBUTTONUP:
        DispatchMouseTarget(s_mouseRouter.Release(event.button.button, modifiers), false, modifiers);
        return true;
    case SDL_MOUSEMOTION:
        Engine()->OnMousePos(event.motion.x, event.motion.y);
        return true;
    default: return false;
    }
}

bool OnCommandEvent(const SDL_Event& event)
{
    if (event.type != SDL_QUIT)
        return false;
    std::printf("Got a Quit event\n");
    RequestApplicationQuit();
    if (IsReallyQuit())
        std::printf("...and we REALLY SHOULD EXIT NOW!\n");
    return false;
}

bool OnWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (s_isFullScreen)
            std::printf("Unexpected resize in full screen mode.\n");
        else if (s_gl.window)
            ViewportFromWindow();
        return false;
    case SDL_WINDOWEVENT_CLOSE:
        std::printf("Got window Close message..(can't get this in full screen, right ?)\n");
        PostQuitCommand();
        return false;
    case SDL_WINDOWEVENT_SHOWN:
        if (s_gl.window)
            SDL_RaiseWindow(s_gl.window);
        return false;
    default:
        // Minimising needs no snapshot of the frame: there is no dock tile
        // to paint, the window manager shows its own icon.
        return false;
    }
}

bool OnControllerEvent(const SDL_Event& event)
{
    SingleEngine* engine = Engine();
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: {
        const StickAxis axis = StickAxisFor(event.caxis.axis);
        const float value = StickValue(axis, event.caxis.value);
        if (axis == StickAxis::X)
            engine->OnJoyX(value);
        else if (axis == StickAxis::Y)
            engine->OnJoyY(value);
        return axis != StickAxis::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (ControllerTargetFor(event.cbutton.button)) {
        case ControllerTarget::Button2: engine->OnButton2(down); return true;
        case ControllerTarget::Button3: engine->OnButton3(down); return true;
        case ControllerTarget::None: return false;
        }
        return false;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!s_controller)
            OpenFirstController();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (s_controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s_controller)) == event.cdevice.which) {
            CloseController();
            OpenFirstController();
        }
        return true;
    default: return false;
    }
}

void OpenFirstController()
{
    if (s_controller)
        return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !s_controller; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        s_controller = SDL_GameControllerOpen(i);
        if (s_controller) {
            const char* name = SDL_GameControllerName(s_controller);
            std::printf("Game controller: %s\n", name ? name : "unnamed");
        } else {
            ReportAGLError();
        }
    }
}

void CloseController()
{
    if (!s_controller)
        return;
    SDL_GameControllerClose(s_controller);
    s_controller = nullptr;
    // A stick that is gone is at rest.
    Engine()->OnJoyX(0.0f);
    Engine()->OnJoyY(0.0f);
}

bool HasController()
{
    return s_controller != nullptr;
}

void OnPaste()
{
    char* clipboard = SDL_GetClipboardText();
    const std::string text = PasteText(clipboard);
    SDL_free(clipboard);
    if (text.empty())
        return;
    SpecialEventPaste paste(text);
    Engine()->OnSpecialEvent(&paste);
}

int RunShell()
{
    // Diagnostics go to standard output; keep them in order with the exit.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A hang-up during start-up waits for the event loop, which quits.
    CatchHangUp();

    // One copy of the game on a save folder: a second one stops before it
    // changes anything there, the log included.
    bool isHeldElsewhere = false;
    std::string lockError;
    if (!s_saveFolderGuard.Lock(GetSaveDir(), isHeldElsewhere, lockError)) {
        if (isHeldElsewhere) {
            s_startupFailure = "Tovu Kolbrin is already running with the save folder " + GetSaveDir() + ".";
            std::printf("%s\n", s_startupFailure.c_str());
            return ShowStartupFailure(false);
        }
        // A folder that takes no lock file takes no save either; the game
        // still plays, and each failed save says so.
        std::printf("%s\n", lockError.c_str());
    }
    // What saves of a copy that crashed left half written.
    RemoveStaleTemporaries(GetSaveDir());

    SingleEngine* engine = Engine();
    // Every reported error is kept in "errors.txt", not only the engine's.
    engine->LogReportedErrors();
    engine->SetMessageBoxShower(&ShowRunningMessageBox);
    engine->SetQuitRequester(&RequestApplicationQuit);
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    GameState* settings = engine->GetGameState();
    settings->SetFileName("gs.cfg");
    settings->Load();
    if (!InitBeforeGL())
        return ShowStartupFailure();
    s_isFullScreen = settings->Get("fullscreen") == "y";

    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportStartupFailure({"Can't open the game's window: " + TakeAGLError()});
        return ShowStartupFailure();
    }
    // Without a display SDL falls back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsUnseenVideoDriver(driver)) {
        ReportStartupFailure({std::string("Can't open the game's window: no display (only SDL's \"") + driver +
                              "\" video driver).", "Start the game on a desktop, or set DISPLAY."});
        RestoreDisplay();
        return ShowStartupFailure();
    }
    if (StrEqual(driver, "x11"))
        ReportXErrorsAndGoOn();

    // The main window, or the full-screen window in the chosen mode.
    if (s_isFullScreen) {
        ChooseFullScreenMode();
        if (!CreateFullScreenWindow()) {
            RestoreDisplay();
            return ShowStartupFailure();
        }
    } else if (!CreateMainWindow()) {
        RestoreDisplay();
        return ShowStartupFailure();
    }

    // The frame timer's rate from the configuration.
    FrameSchedule schedule(FrameInterval(engine->GetConfigFloat("fixed_frame_rate")));

    // The GL context, then the start of the engine's clock; a window sizes
    // the viewport from its drawable area.
    if (s_isFullScreen) {
        SDL_DisplayMode current = {};
        SDL_GetCurrentDisplayMode(s_gl.display, &current);
        const int rate = static_cast<int>(FrameRate(engine->GetConfigFloat("fixed_frame_rate")));
        SetupGLFullScreen(current.w, current.h, SDL_BITSPERPIXEL(current.format), rate);
        engine->SetViewport(current.w, current.h);
    } else {
        SetupGLWindow(s_gl.window);
    }
    if (!s_gl.context) {
        RestoreDisplay();
        return ShowStartupFailure();
    }
    s_gl.clock.Start();
    MakeCurrent();
    if (!IsGLUsable()) {
        ReportStartupFailure({"Can't set up OpenGL: the context answers no GL version."});
        DisposeGL();
        RestoreDisplay();
        return ShowStartupFailure();
    }
    if (!s_isFullScreen)
        ViewportFromWindow();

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
    RunEventLoop(schedule);

    // Shut-down: the GL context, then the window and the display mode.
    CloseController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::printf("Disposing..\n");
    DisposeGL();
    std::printf("Restoring original res..\n");
    RestoreDisplay();
    std::printf("Done.\n");
    return 0;
}

}
