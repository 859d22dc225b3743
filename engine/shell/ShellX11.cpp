#include "engine/shell/ShellX11.h"

#include "foundation/files/Localise.h"

#include <X11/Xlib.h>

#include <string>

namespace Tovu {

namespace {

int ReportXError(Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ReportError("X error: " + std::string(text) + " (request " + std::to_string(int(error->request_code)) +
                "), carried on.");
    return 0;
}

}

void ReportXErrorsAndGoOn()
{
    XSetErrorHandler(ReportXError);
}

}
