/*
 * Lets an environment variable choose the first state. Names are collected in a set by
 * AllowStartState, and ChangeToStartState changes state only when the variable's name is both in
 * that set and known to the engine.
 */
#include "engine/core/StartState.h"

#include "engine/core/SingleEngine.h"

#include <set>
#include <string>

namespace Tovu {

namespace {

std::set<std::string>& AllowedNames()
{
    // Built on first use, so names can be added even during static initialisation.
    static std::set<std::string> s_names;
    return s_names;
}

}

void AllowStartState(const char* name)
{
    if (name)
        AllowedNames().insert(name);
}

bool ChangeToStartState(SingleEngine& engine)
{
    const char* name = std::getenv(kStartStateVariable);
    if (!name || *name == '\0')
        return false;
    if (AllowedNames().count(name) == 0 || !engine.GetEngineState(name)) {
        engine.ReportError(std::string(kStartStateVariable) + " names no screen that can be started: " + name +
                           ".");
        return false;
    }
    engine.ChangeState(name, 1);
    return true;
}

}
