#include "engine/shell/Shell.h"
#include "foundation/files/Localise.h"

#include <cstdlib>

// The upper layers' engine states and factories register themselves from
// static initialisers in their object files, all linked into this program.
int main()
{
    // The traces that follow a run for its tests are printed only on request.
    const char* trace = std::getenv("TOVU_TRACE");
    Tovu::SetTracing(trace && *trace);
    return Tovu::RunShell();
}
