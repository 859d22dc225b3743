#include "engine/shell/ShellX11.h"

#include "foundation/files/Localise.h"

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

// An event sent to a window that has been closed: without the handler
// Xlib's own ends this program at the XSync, with status 1.
TEST(ShellX11, AnErrorOfAWindowThatIsGoneIsReportedAndTheProgramGoesOn)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "no display";
    s_logged.clear();
    SetErrorLog(LogLine);
    ReportXErrorsAndGoOn();
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    // Still here: the connection goes on serving.
    const Window next = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, next);
    XSync(display, False);
    SetErrorLog(nullptr);
    XSetErrorHandler(nullptr);
    XCloseDisplay(display);

    ASSERT_EQ(s_logged.size(), 1u);
    EXPECT_NE(s_logged[0].find("X error: BadWindow"), std::string::npos) << s_logged[0];
    EXPECT_NE(s_logged[0].find("(request 25), carried on."), std::string::npos) << s_logged[0];
}

}

}
