#pragma once

namespace Tovu {

// A real OpenGL compatibility context on a hidden window, for tests that draw
// through the OpenGL back end and read the pixels back. Needs a display (the
// test runner provides Xvfb); IsReady() is false when none could be made, after
// a message on standard output. Only one at a time in a process.
class TestGLContext {
public:
    TestGLContext(int width, int height);
    ~TestGLContext();
    TestGLContext(const TestGLContext&) = delete;
    TestGLContext& operator=(const TestGLContext&) = delete;

    bool IsReady() const { return m_context != nullptr; }
    // Makes the OpenGL back end the renderer, its viewport the whole window
    // and its projection the game's 45-degree perspective of the window's
    // aspect, and clears the frame to blue.
    void StartDrawing() const;
    // Ends a frame as the game's shell does: the back buffer to the window.
    void SwapBuffers() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void* m_window = nullptr;   // SDL_Window
    void* m_context = nullptr;  // SDL_GLContext
    int m_width = 0;
    int m_height = 0;
};

}
