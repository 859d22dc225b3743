#include "engine/shell/ShellX11.h"

#include "foundation/files/Localise.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

namespace {

std::vector<std::string> s_logged;

void LogLine(const std::string& line)
{
    s_logged.push_back(line);
}

// An event sent to a window that has been closed, which the server
// refuses with BadWindow.
void SendToClosedWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &event);
}

class ShellX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_logged.clear();
        SetErrorLog(LogLine);
        m_before = XSetErrorHandler(nullptr);
        XSetErrorHandler(m_before);
    }
    void TearDown() override
    {
        SetErrorLog(nullptr);
        XSetErrorHandler(m_before);
    }
    void ExpectOneBadWindowReported()
    {
        ASSERT_EQ(s_logged.size(), 1u);
        EXPECT_NE(s_logged[0].find("X error: BadWindow"), std::string::npos) << s_logged[0];
        EXPECT_NE(s_logged[0].find("(request 25), carried on."), std::string::npos) << s_logged[0];
    }

private:
    XErrorHandler m_before = nullptr;
};

// Without the handler Xlib's own ends this program at the XSync, with
// status 1.
TEST_F(ShellX11, AnErrorOfAWindowThatIsGoneIsReportedAndTheProgramGoesOn)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "no display";
    ReportXErrorsAndGoOn();
    SendToClosedWindow(display);
    XSync(display, False);
    // Still here: the connection goes on serving.
    const Window next = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, next);
    XSync(display, False);
    XCloseDisplay(display);
    ExpectOneBadWindowReported();
}

// SDL puts Xlib's own handler back as its video shuts down, and closing
// its connection then reads the errors still unread: the game's window
// goes first, and the errors of what was asked before meet the handler.
TEST_F(ShellX11, AnErrorStillUnreadWhenTheWindowGoesIsReportedBeforeTheVideoShutsDown)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "no X display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("x errors", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
    ReportXErrorsAndGoOn();
    SendToClosedWindow(info.info.x11.display);
    DestroyWindowSettlingXErrors(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ExpectOneBadWindowReported();
}

}

}
