#pragma once

namespace Tovu {

// Runs the program from start-up to quit; returns the process's exit status.
int RunShell();

}
