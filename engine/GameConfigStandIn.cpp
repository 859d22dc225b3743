// STAND-IN for the game configuration until it is built: a table of the few
// values the engine reads, and SetConfigValue to change them. Replace this
// file with the real configuration.
#include "engine/SingleEngine.h"

#include <cstdlib>
#include <map>
#include <string>

namespace Tovu {

namespace {

std::map<std::string, std::string>& Values()
{
    static std::map<std::string, std::string> values = {
        {"max_delta_t", "0.03333"},
        {"double-click-max-time", "0.3"},
    };
    return values;
}

}

void SingleEngine::SetConfigValue(const char* key, const char* value)
{
    Values()[key] = value;
}

bool SingleEngine::LoadConfig(const std::string& name)
{
    if (name.empty()) {
        ReportError("No config filename set.");
        return false;
    }
    m_maxDeltaTime = GetConfigFloat("max_delta_t");
    return true;
}

std::string SingleEngine::ConfigValueOrEmpty(const std::string& key) const
{
    auto it = Values().find(key);
    return it == Values().end() ? std::string() : it->second;
}

std::string SingleEngine::GetConfigValue(const std::string& key)
{
    std::string value = Values()[key];
    if (value.empty())
        ReportError("Missing value for " + key + " in game config.");
    return value;
}

float SingleEngine::GetConfigFloat(const std::string& key)
{
    return static_cast<float>(std::atof(GetConfigValue(key).c_str()));
}

}
