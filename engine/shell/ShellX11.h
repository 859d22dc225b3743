#pragma once

namespace Tovu {

// X protocol errors. Xlib's own handler ends the program on any of them,
// however harmless: a request naming a window that another program has
// just closed then ended the game with status 1 as it quit. Once this is
// called such an error is reported (standard output and the error log) and
// the game goes on. Errors of the connection itself still end it.
void ReportXErrorsAndGoOn();

}
