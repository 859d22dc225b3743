#pragma once
#include <cstdlib>
#include <cstring>

namespace Tovu {

class SingleEngine;

// The environment variable that names a state for start-up to change to at
// once, when the window and the fonts are ready, in place of the logo and
// the loading screen: how the program's tests reach a screen directly.
// Screens that exist only for that register themselves only when it names
// them.
constexpr const char* kStartStateVariable = "TOVU_START_STATE";

// True when the variable is set to the state's name.
inline bool IsStartState(const char* name)
{
    const char* value = std::getenv(kStartStateVariable);
    return value && name && std::strcmp(value, name) == 0;
}

// Lets start-up change to the named state. Only screens made for the tests
// say so: a game screen reached this way would run without what the
// start-up loading loads, and the zoo would take the player's save for one
// that cannot be read. Main thread only.
void AllowStartState(const char* name);

// Changes to the state the variable names when that state is registered
// and allowed; true then. Unset or empty, nothing happens; any other name
// is reported and start-up goes on as usual.
bool ChangeToStartState(SingleEngine& engine);

}
