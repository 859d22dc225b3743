#include "gui/players/PlayerNames.h"
#include "foundation/core/DecimalId.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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

// A roster holds few names; a note naming more than this is no note of ours.
constexpr int kMaxPendingNames = 100000;

// Roster files that could not be read are kept as "playernames-kept-<n>.cfg",
// n from 1 up to this.
constexpr int kMaxKeptRosters = 99;

PlayerNames::StepObserver s_stepObserver = nullptr;

void Observe(PlayerNames::Step step)
{
    if (s_stepObserver)
        s_stepObserver(step);
}

// An id line: the number it starts with, after any white space and with its
// sign; -1 when it starts with none or with one beyond int.
int ParseId(const std::string& line)
{
    DecimalIdForm form;
    form.isLeadingSpaceSkipped = true;
    form.isSignAllowed = true;
    form.isTrailingTextAllowed = true;
    form.isIntMinAllowed = true;
    int value = -1;
    return ReadDecimalId(line, form, value) ? value : -1;
}

// Whether the roster file is there and holds something, yet gives no count
// of names to read: damaged (its count line lost, its bytes zeroed by a
// crash) or no roster at all. It may still hold every player's name, so it
// must not be written over. A count of none followed by more data is a
// count line that has lost its number.
bool IsRosterFileUnreadable(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return false;
    File file(true, File::kImplPlain);
    if (!file.OpenRead(path, false, false))
        return true;
    int count = 0;
    if (!file.GetInteger(count) || count < 0)
        return true;
    std::string line;
    return count == 0 && file.GetDataLine(line);
}

// Moves the roster file that could not be read to the first free kept
// name; false, after a report, when it could not be moved.
bool KeepUnreadableRosterFile(const std::string& path)
{
    for (int n = 1; n <= kMaxKeptRosters; ++n) {
        const std::string kept = GetSaveDir() + "playernames-kept-" + ToString(n) + ".cfg";
        struct stat info;
        if (stat(kept.c_str(), &info) == 0)
            continue;
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            ReportError("Couldn't keep the player names file " + path + " that could not be read: " +
                        std::strerror(errno) + "; the names are not saved.");
            return false;
        }
        ReportError("The player names file " + path + " could not be read; it is kept as " + kept + ".");
        return true;
    }
    ReportError("Couldn't keep the player names file " + path +
                " that could not be read: no free name; the names are not saved.");
    return false;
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

bool IsKeepablePlayerName(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(kMaxPlayerNameLength) ||
        name.find("..") != std::string::npos)
        return false;
    bool hasNonSpace = false;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
        hasNonSpace = hasNonSpace || c != ' ';
    }
    return hasNonSpace;
}

std::string PlayerNames::GetFileName()
{
    return GetSaveDir() + "playernames.cfg";
}

std::string PlayerNames::GetPendingFileName()
{
    return GetSaveDir() + "playernames-pending.cfg";
}

void PlayerNames::SetStepObserver(StepObserver observer)
{
    s_stepObserver = observer;
}

void PlayerNames::ReadFile(std::vector<NameIdPair>& entries)
{
    entries.clear();
    // The roster is always a plain file of the save folder, never a member
    // of the data archive.
    File file(true, File::kImplPlain);
    if (!file.OpenRead(GetFileName(), false, false))
        return;
    int count = 0;
    if (!file.GetInteger(count) || count <= 0)
        return;
    // The writer puts nothing but names and ids after the count, so each
    // line is taken by its place: a line that is empty or a comment is a
    // bad name and goes with its own id, and never moves the next player's
    // name or id up a line. The count is not trusted: reading stops where
    // the file ends.
    std::vector<std::string> lines;
    std::vector<int> lineNumbers;
    std::string line;
    while (file.GetString(line)) {
        Trim(line);
        lines.push_back(line);
        lineNumbers.push_back(file.GetLineNumber());
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    const size_t numNames = std::min(lines.size(), static_cast<size_t>(count));
    // More lines than names and ids: no file the roster writes (a name
    // never holds a line break). The ids are then taken from the end, where
    // they stand whatever broke a name above them.
    size_t firstId = numNames;
    if (lines.size() > 2 * numNames) {
        firstId = lines.size() - numNames;
        ReportError(file.GetName() + ": " + ToString(int(lines.size() - 2 * numNames)) +
                    " more lines than its " + ToString(count) + " players have; the ids are read from its end.");
    }
    std::vector<NameIdPair> read;
    for (size_t i = 0; i < numNames; ++i) {
        NameIdPair entry;
        entry.name = lines[i];
        if (firstId + i < lines.size())
            entry.id = ParseId(lines[firstId + i]);
        read.push_back(entry);
    }
    for (size_t i = 0; i < read.size(); ++i) {
        if (IsKeepablePlayerName(read[i].name)) {
            entries.push_back(read[i]);
        } else {
            ReportError(file.GetName() + ", Line " + ToString(lineNumbers[i]) + ": ");
            ReportError("Bad player name " + Printable(read[i].name) + " dropped from the roster.");
        }
    }
}

bool PlayerNames::Load()
{
    ReadFile(m_entries);
    if (m_hook)
        FinishPendingChange();
    return true;
}

bool PlayerNames::NotePendingChange(const std::string& change, const std::vector<std::string>& names)
{
    const std::string name = GetPendingFileName();
    File file(true, File::kImplPlain);
    if (!file.OpenWrite(name, kRosterVersion, false, false, true)) {
        ReportError("Couldn't note the player change in " + name);
        return false;
    }
    bool isWritten = file.WriteComment("// The roster's change not yet finished: rename or delete");
    isWritten = isWritten && file.Write(change);
    isWritten = isWritten && file.WriteComment("// Number of names, then the names (a rename's old one first)");
    isWritten = isWritten && file.WriteInteger(static_cast<int>(names.size()));
    for (const std::string& entry : names)
        isWritten = isWritten && file.Write(entry);
    if (!file.Close() || !isWritten) {
        ReportError("Couldn't note the player change in " + name);
        return false;
    }
    Observe(Step::PendingNoted);
    return true;
}

void PlayerNames::DropPendingChange()
{
    RemoveFile(GetPendingFileName());
}

void PlayerNames::FinishPendingChange()
{
    File file(true, File::kImplPlain);
    if (!file.OpenRead(GetPendingFileName(), false, false)) {
        // No note, or one that is not even a versioned file.
        if (RemoveFile(GetPendingFileName()) != 0)
            ReportError("Bad note of an unfinished player change: dropped, no file of a player touched.");
        return;
    }
    std::string change;
    int count = 0;
    std::vector<std::string> names;
    bool isRead = file.GetDataLine(change) && file.GetInteger(count) && count >= 0 && count <= kMaxPendingNames;
    for (int i = 0; isRead && i < count; ++i) {
        std::string entry;
        isRead = file.GetDataLine(entry) && IsKeepablePlayerName(entry);
        names.push_back(entry);
    }
    const bool isRename = change == "rename" && names.size() == 2;
    if (!isRead || (!isRename && change != "delete")) {
        file.ReportError("Bad note of an unfinished player change: dropped, no file of a player touched.");
        DropPendingChange();
        return;
    }
    // The roster file decides: the files follow it only when it holds the
    // change, whatever the copy in memory holds.
    std::vector<NameIdPair> onDisk;
    ReadFile(onDisk);
    const auto isOnDisk = [&onDisk](const std::string& name) {
        for (const NameIdPair& entry : onDisk) {
            if (entry.name == name)
                return true;
        }
        return false;
    };
    // Both steps may have been done in part already: a file that has been
    // moved or removed is no longer there to move or remove again.
    if (isRename) {
        if (isOnDisk(names[1]) && !isOnDisk(names[0]))
            m_hook->RenamePlayer(names[0], names[1]);
    } else {
        for (const std::string& name : names) {
            if (!isOnDisk(name))
                m_hook->DeletePlayer(name);
        }
    }
    DropPendingChange();
}

bool PlayerNames::Save()
{
    const std::string name = GetFileName();
    if (IsRosterFileUnreadable(name) && !KeepUnreadableRosterFile(name))
        return false;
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

bool PlayerNames::CanRename(const std::string& oldName, const std::string& newName) const
{
    const std::string why = m_hook ? m_hook->CheckRename(oldName, newName) : std::string();
    if (why.empty())
        return true;
    ReportError(why + "; " + Printable(oldName) + " not renamed.");
    return false;
}

bool PlayerNames::Rename(const std::string& oldName, const std::string& newName)
{
    if (m_hook)
        FinishPendingChange();
    const int index = Find(oldName);
    if (index < 0)
        return false;
    if (!IsValidPlayerName(newName)) {
        ReportError("Bad player name " + Printable(newName) + ": " + Printable(oldName) + " not renamed.");
        return false;
    }
    if (!CanRename(oldName, newName))
        return false;
    // The files move only once the roster file names their new owner; a
    // roster that could not be saved keeps the old name, here as on disk,
    // so that no name is left without its files.
    if (m_hook && !NotePendingChange("rename", {oldName, newName}))
        return false;
    const NameIdPair old = m_entries[static_cast<size_t>(index)];
    m_entries[static_cast<size_t>(index)] = NameIdPair{newName, -1};
    if (!Save()) {
        m_entries[static_cast<size_t>(index)] = old;
        if (m_hook)
            DropPendingChange();
        return false;
    }
    if (m_hook) {
        Observe(Step::RosterSaved);
        m_hook->RenamePlayer(oldName, newName);
        Observe(Step::FilesChanged);
        DropPendingChange();
    }
    return true;
}

bool PlayerNames::Delete(const std::string& name)
{
    if (m_hook)
        FinishPendingChange();
    if (Find(name) < 0)
        return false;
    if (m_hook && !NotePendingChange("delete", {name}))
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
        if (m_hook)
            DropPendingChange();
        return false;
    }
    if (m_hook) {
        Observe(Step::RosterSaved);
        m_hook->DeletePlayer(name);
        Observe(Step::FilesChanged);
        DropPendingChange();
    }
    return true;
}

bool PlayerNames::DeleteAll()
{
    Load();
    const std::vector<NameIdPair> old = m_entries;
    if (m_hook) {
        std::vector<std::string> names;
        for (const NameIdPair& entry : old)
            names.push_back(entry.name);
        if (!NotePendingChange("delete", names))
            return false;
    }
    m_entries.clear();
    if (!Save()) {
        m_entries = old;
        if (m_hook)
            DropPendingChange();
        return false;
    }
    if (m_hook) {
        Observe(Step::RosterSaved);
        for (const NameIdPair& entry : old)
            m_hook->DeletePlayer(entry.name);
        Observe(Step::FilesChanged);
        DropPendingChange();
    }
    return true;
}

}
