#pragma once
#include <map>
#include <string>

namespace Tovu {

// A table of text values by key, kept in a versioned text file with one
// "key value" line per entry. The key ends at the first space or colon of a
// line; a colon stays part of the key ("volume:5" is stored under
// "volume:"). Values are stored as text; flags are "y" for yes.
class ConfigFile {
public:
    ConfigFile() = default;
    virtual ~ConfigFile() = default;

    bool Exists(const std::string& key) const;
    // The empty string for a missing key.
    std::string GetValue(const std::string& key) const;
    // atof of the value; 0 for a missing key.
    float GetFloat(const std::string& key) const;
    // An empty key is ignored.
    void Set(const std::string& key, const std::string& value);
    void Erase(const std::string& key);
    void Clear();

    // Adds the entries of File::GetRoot() + name to the table, replacing the
    // values of keys it holds. False, without a message, when the file
    // cannot be opened.
    bool Load(const std::string& name);
    // Writes every entry in byte order of the keys. False after a report
    // when the file cannot be opened or written whole.
    bool Save(const std::string& name) const;

private:
    std::map<std::string, std::string> m_values;
};

}
