#include "engine/shell/Shell.h"

// The upper layers' engine states and factories register themselves from
// static initialisers in their object files, all linked into this program.
int main()
{
    return Tovu::RunShell();
}
