#pragma once
#include <cstdlib>
#include <cstring>

namespace Tovu {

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

}
