/*
 * Holds settings in a sorted map and moves them to and from a text file. Load reads data lines
 * through File, which drops blank and comment lines, and lets the tokeniser cut off the key. Save
 * writes key, space and value, the form that Load splits again.
 */
#include "foundation/files/ConfigFile.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/core/Tokeniser.h"

#include <cstdlib>

namespace Tovu {

bool ConfigFile::Exists(const std::string& key) const
{
    return m_values.count(key) != 0;
}

std::string ConfigFile::GetValue(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

float ConfigFile::GetFloat(const std::string& key) const
{
    const auto found = m_values.find(key);
    // Text that does not start with a number also gives 0, so only Exists can tell a missing key
    // apart.
    return found == m_values.end() ? 0.0f : static_cast<float>(std::atof(found->second.c_str()));
}

void ConfigFile::Set(const std::string& key, const std::string& value)
{
    if (!key.empty())
        m_values[key] = value;
}

void ConfigFile::Erase(const std::string& key)
{
    m_values.erase(key);
}

void ConfigFile::Clear()
{
    m_values.clear();
}

bool ConfigFile::Load(const std::string& name)
{
    File file(true, File::kImplPlain);
    // Also fails when the version number at the top cannot be read.
    if (!file.OpenRead(name))
        return false;
    Tokeniser tokeniser;
    std::string line;
    while (file.GetDataLine(line)) {
        std::string key;
        if (tokeniser.Tokenise(line, key))
            Set(key, line);   // the tokeniser leaves the trimmed rest
    }
    return true;
}

bool ConfigFile::Save(const std::string& name) const
{
    File file(true, File::kImplPlain);
    // The file layer has named the file and the system's reason; a line
    // number would say nothing about a file being written.
    if (!file.OpenWrite(name, File::kCurrentVersion)) {
        ReportError("Couldn't open config file for writing.");
        return false;
    }
    bool isWritten = true;
    // Write stands before isWritten in the condition, so the remaining entries are still attempted
    // after one fails.
    for (const auto& entry : m_values)
        isWritten = file.Write(entry.first + " " + entry.second) && isWritten;
    // Close stands first so that it runs even after a failed write.
    if (!file.Close() || !isWritten) {
        ReportError("Couldn't write config file.");
        return false;
    }
    return true;
}

}
