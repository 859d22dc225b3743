#include "tests/support/TestGLContext.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGL.h"
#include "foundation/render/TovuGLOpenGL.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr int kVideoAttempts = 10;

}

TestGLContext::TestGLContext(int width, int height) : m_width(width), m_height(height)
{
    // Without a driver named, SDL falls back to its off-screen driver when it
    // cannot reach the X server, and that context is not a GLX one. Opening
    // the display of the test X server fails now and then at the first try,
    // so a few attempts are made.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Mesa's software rasteriser draws on the calling thread alone. Its
    // worker threads would otherwise still run at exit, where the leak
    // checker's stop-the-world pass does not cope with them.
    setenv("LP_NUM_THREADS", "0", 0);
    int attempts = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (++attempts == kVideoAttempts) {
            std::printf("TestGLContext: SDL video: %s\n", SDL_GetError());
            return;
        }
        SDL_Delay(10);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("tovu test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::printf("TestGLContext: window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::printf("TestGLContext: context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    m_window = window;
    m_context = context;
}

TestGLContext::~TestGLContext()
{
    if (!m_context)
        return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    // The video subsystem stays up: quitting it unloads the GL driver, and
    // the driver's own allocations then show up as leaks of an unknown
    // module, which no suppression can name.
}

void TestGLContext::StartDrawing() const
{
    TovuGL::SetImpl(SharedPtr<TovuGLImpl>(new TovuGLOpenGL));
    TovuGL::Init();
    TovuGL::Viewport(0, 0, m_width, m_height);
    TovuGL::SetPerspectiveProjection(45.0f, float(m_width) / float(m_height));
    TovuGL::InitFrame(0, 0, 1);
}

void TestGLContext::SwapBuffers() const
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

}
