/*
 * Keeps the engine's settings as text in m_config and turns them into numbers on request.
 * LoadConfig reads the named file first, then takes the time-step cap from the result.
 */
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"

#include <cmath>
#include <cstdlib>

namespace Tovu {

int TruncateToInt(float value)
{
    // The largest float below 2^31: every float under it converts.
    if (!(std::fabs(value) < 2147483520.0f))
        return 0;
    return static_cast<int>(value);
}

void SingleEngine::SetConfigValue(const char* key, const char* value)
{
    m_config.Set(key, value);
}

bool SingleEngine::LoadConfig(const std::string& name)
{
    m_configFileName = name;
    if (name.empty()) {
        ReportError("No config filename set.");
        return false;
    }
    // An unreadable file is reported but does not fail the call.
    if (!m_config.Load(name))
        ReportError("Failed to load config file.");
    m_maxDeltaTime = GetConfigFloat("max_delta_t");
    return true;
}

std::string SingleEngine::ConfigValueOrEmpty(const std::string& key) const
{
    return m_config.GetValue(key);
}

std::string SingleEngine::GetConfigValue(const std::string& key)
{
    std::string value = m_config.GetValue(key);
    if (value.empty())
        ReportError("Missing value for " + key + " in game config.");
    return value;
}

float SingleEngine::GetConfigFloat(const std::string& key)
{
    // For a missing key atof gets empty text and gives 0, after GetConfigValue has reported it.
    return static_cast<float>(std::atof(GetConfigValue(key).c_str()));
}

}
