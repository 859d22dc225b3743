#pragma once

namespace Tovu {

// The shell's quitting, beside the quit flags and the quit command of
// Shell.h: a hang-up (the terminal closed, the session ended) quits as
// SIGTERM and SIGINT do, through the event loop's clean shut-down. The
// signal handler only sets a flag, which the event loop takes.
void CatchHangUp();
// Whether a hang-up came since the last call.
bool TakeHangUp();

}
