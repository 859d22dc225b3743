#include "engine/shell/ShellGL.h"

#include "foundation/core/Singleton.h"
#include "engine/core/GameState.h"
#include "engine/core/LoadStep.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "engine/shell/Shell.h"
#include "engine/shell/ShellStartupFailure.h"
#include "engine/shell/ShellX11.h"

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

#include <cstdio>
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

GLRecord s_gl;
bool s_isFullScreen = false;
// The display mode in use before start-up, put back at exit.
SDL_DisplayMode s_originalMode = {};
bool s_hasOriginalMode = false;
// The full-screen mode chosen from the settings; none when no mode fits.
SDL_DisplayMode s_fullScreenMode = {};
bool s_hasFullScreenMode = false;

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

}

GLRecord& ShellGL()
{
    return s_gl;
}

bool IsFullScreen()
{
    return s_isFullScreen;
}

void SetFullScreen(bool isFullScreen)
{
    s_isFullScreen = isFullScreen;
}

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

void MakeCurrent()
{
    if (SDL_GL_MakeCurrent(s_gl.window, s_gl.context) != 0)
        ReportAGLError();
}

void ViewportFromWindow()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(s_gl.window, &width, &height);
    Engine()->SetViewport(width, height);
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

void OnFrameTimer()
{
    SingleEngine* engine = Engine();
    engine->SetTime(s_gl.clock.Seconds());
    MakeCurrent();
    engine->Draw();
    engine->Update();
    SDL_GL_SwapWindow(s_gl.window);
}

}
