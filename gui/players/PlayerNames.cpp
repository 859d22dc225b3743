#include "gui/players/PlayerNames.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr int kRosterVersion = 11;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

// The name as it can be shown in a message: bytes that do not print are
// written as \xNN.
std::string Printable(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return "\"" + text + "\"";
}

}

bool IsValidPlayerName(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(kMaxPlayerNameLength))
        return false;
    bool hasNonSpace = false;
    for (const char c : name) {
        if (!IsNameCharacter(c))
            return false;
        hasNonSpace = hasNonSpace || c != ' ';
    }
    return hasNonSpace;
}

std::string PlayerNames::GetFileName()
{
    return GetSaveDir() + "playernames.cfg";
}

bool PlayerNames::Load()
{
    m_entries.clear();
    // The roster is always a plain file of the save folder, never a member
    // of the data archive.
    File file(true, File::kImplPlain);
    if (!file.OpenRead(GetFileName(), false, false))
        return true;
    int count = 0;
    if (!file.GetInteger(count))
        return true;
    // Names and ids are read side by side first, so that dropping a bad
    // name drops its own id and not the next player's. The count is not
    // trusted: reading stops where the file ends.
    std::vector<NameIdPair> read;
    std::vector<int> lineNumbers;
    for (int i = 0; i < count; ++i) {
        NameIdPair entry;
        if (!file.GetDataLine(entry.name))
            break;
        read.push_back(entry);
        lineNumbers.push_back(file.GetLineNumber());
    }
    for (NameIdPair& entry : read) {
        std::string line;
        if (!file.GetDataLine(line))
            break;
        entry.id = std::atoi(line.c_str());
    }
    for (size_t i = 0; i < read.size(); ++i) {
        if (IsValidPlayerName(read[i].name)) {
            m_entries.push_back(read[i]);
        } else {
            ReportError(file.GetName() + ", Line " + ToString(lineNumbers[i]) + ": ");
            ReportError("Bad player name " + Printable(read[i].name) + " dropped from the roster.");
        }
    }
    return true;
}

bool PlayerNames::Save()
{
    const std::string name = GetFileName();
    File file(true, File::kImplPlain);
    if (!file.OpenWrite(name, kRosterVersion, false, false, true)) {
        ReportError("Couldn't open the player names file for saving: " + name);
        return false;
    }
    bool isWritten = file.WriteInteger(GetNumNames());
    for (const NameIdPair& entry : m_entries)
        isWritten = isWritten && file.Write(entry.name);
    for (const NameIdPair& entry : m_entries)
        isWritten = isWritten && file.WriteInteger(entry.id);
    // Close puts the new file in place only when every write went through.
    if (!file.Close() || !isWritten) {
        ReportError("Couldn't save the player names: " + name);
        return false;
    }
    return true;
}

int PlayerNames::Find(const std::string& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int PlayerNames::GetId(const std::string& name) const
{
    const int index = Find(name);
    return index < 0 ? -1 : m_entries[static_cast<size_t>(index)].id;
}

bool PlayerNames::IsNameInRoster(const std::string& name) const
{
    return Find(name) >= 0;
}

bool PlayerNames::AddName(const std::string& name)
{
    if (!IsValidPlayerName(name)) {
        ReportError("Bad player name " + Printable(name) + ": not added to the roster.");
        return false;
    }
    NameIdPair entry;
    entry.name = name;
    m_entries.push_back(entry);
    return true;
}

bool PlayerNames::SetId(const std::string& name, int id)
{
    const int index = Find(name);
    if (index < 0)
        return false;
    NameIdPair& entry = m_entries[static_cast<size_t>(index)];
    const int oldId = entry.id;
    entry.id = id;
    if (!Save()) {
        entry.id = oldId;
        return false;
    }
    return true;
}

bool PlayerNames::Rename(const std::string& oldName, const std::string& newName)
{
    const int index = Find(oldName);
    if (index < 0)
        return false;
    if (!IsValidPlayerName(newName)) {
        ReportError("Bad player name " + Printable(newName) + ": " + Printable(oldName) + " not renamed.");
        return false;
    }
    // The files move only once the roster file names their new owner; a
    // roster that could not be saved keeps the old name, here as on disk,
    // so that no name is left without its files.
    const NameIdPair old = m_entries[static_cast<size_t>(index)];
    m_entries[static_cast<size_t>(index)] = NameIdPair{newName, -1};
    if (!Save()) {
        m_entries[static_cast<size_t>(index)] = old;
        return false;
    }
    if (m_hook)
        m_hook->RenamePlayer(oldName, newName);
    return true;
}

bool PlayerNames::Delete(const std::string& name)
{
    if (Find(name) < 0)
        return false;
    const std::vector<NameIdPair> old = m_entries;
    std::vector<NameIdPair> kept;
    for (const NameIdPair& entry : m_entries) {
        if (entry.name != name)
            kept.push_back(entry);
    }
    m_entries = kept;
    if (!Save()) {
        m_entries = old;
        return false;
    }
    if (m_hook)
        m_hook->DeletePlayer(name);
    return true;
}

bool PlayerNames::DeleteAll()
{
    Load();
    const std::vector<NameIdPair> old = m_entries;
    m_entries.clear();
    if (!Save()) {
        m_entries = old;
        return false;
    }
    if (m_hook) {
        for (const NameIdPair& entry : old)
            m_hook->DeletePlayer(entry.name);
    }
    return true;
}

}
