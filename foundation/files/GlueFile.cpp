/*
 * Reads and builds glue archives and lists the members nobody looked up. Opening measures the
 * archive first, then ReadDirectory derives member offsets by adding up sizes, since the directory
 * stores none. A name lookup gives an offset and a size, and the virtual read calls fetch the
 * bytes, from a stream in GlueFile or a byte vector in GlueFileMem. AddFile lays new bytes over
 * the old directory and writes a longer one behind them. The entry list, the name map and the
 * directory offset describe one archive and must change together.
 */
#include "foundation/files/GlueFile.h"

#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Tovu {

namespace {

uint32_t DecodeUint32(const unsigned char* bytes)
{
    // The cast comes before the shift because a byte promotes to signed int, where 0x80 << 24
    // would not fit. Bytes 00 01 00 00 give 256 on any host.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void EncodeUint32(uint32_t value, std::vector<unsigned char>& out)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// A folder opens as a stream on Linux but is no archive: it counts as a file
// that cannot be opened.
bool IsFolder(const std::string& path)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as one. A path that cannot be queried
    // answers false.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Characters that any script carries in a bare word.
bool IsPlainNameCharacter(char c)
{
    // ASCII ranges keep the locale out of it: a space, a backslash or a byte above 0x7f is not
    // plain, so such a name gets quoted.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '/' || c == '+' || c == '-';
}

bool IsPlainName(const std::string& name)
{
    // An empty name is not plain, because a bare empty word would vanish from the command and
    // shift its arguments.
    return !name.empty() && std::all_of(name.begin(), name.end(), IsPlainNameCharacter);
}

// Control characters (a 0 byte, a line end) cannot stand in a one-line
// command of either script.
bool HasControlCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass
        // for a control character.
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The name for a message, control characters shown as '?'.
std::string PrintableName(const std::string& name)
{
    std::string printable = name;
    for (char& c : printable) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = '?';
    }
    return printable;
}

// The name as one word of a POSIX shell command, never more: bare when it
// holds only plain characters, otherwise in single quotes (a quote inside
// becomes '\''). A leading '-' gets "./" so that mv cannot take the name
// for an option.
std::string ShellWord(const std::string& name)
{
    const std::string path = !name.empty() && name[0] == '-' ? "./" + name : name;
    if (IsPlainName(path))
        return path;
    // Inside single quotes the shell expands nothing, so only the quote itself needs care:
    // it's.wav turns into 'it'\''s.wav', which closes the quotes, adds an escaped one and opens
    // them again.
    std::string word = "'";
    for (char c : path) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

// The name as one argument of a batch command: bare when it holds only
// plain characters, otherwise in double quotes with every '%' doubled. False
// for a name holding a double quote, which a batch argument cannot carry.
bool BatchWord(const std::string& name, std::string& word)
{
    if (name.find('"') != std::string::npos)
        return false;
    if (IsPlainName(name)) {
        word = name;
        return true;
    }
    word = "\"";
    for (char c : name) {
        word += c;
        // A batch file takes a single '%' as the start of a variable, so 50%.wav goes out as
        // "50%%.wav".
        if (c == '%')
            word += '%';
    }
    word += '"';
    return true;
}

}

GlueFile::GlueFile() = default;

GlueFile::~GlueFile() = default;

void GlueFile::Clear()
{
    // The stream stays as it is, so callers close it themselves, and GlueFileMem empties its bytes
    // separately. Offset 8 is the first byte after the two header numbers, where the directory of
    // an empty archive starts.
    m_name.clear();
    m_archiveSize = 0;
    m_members.clear();
    m_directory.clear();
    m_directoryOffset = 8;
    m_neverOpened.clear();
}

bool GlueFile::OpenGlueFile(const std::string& archiveName, bool readOnly)
{
    // An fstream that is already open refuses a second open, so the old archive is closed first.
    // Clearing before the checks means a failed open leaves no members of the previous archive
    // behind.
    if (m_stream.is_open())
        m_stream.close();
    Clear();
    std::ios::openmode mode = std::ios::in | std::ios::binary;
    // Reading and writing without trunc neither creates nor empties the file, so a missing archive
    // fails to open.
    if (!readOnly)
        mode |= std::ios::out;
    const std::string path = File::GetRoot() + archiveName;
    if (IsFolder(path))
        return false;
    m_stream.open(path, mode);
    if (!m_stream.is_open())
        return false;
    m_stream.seekg(0, std::ios::end);
    const std::streamoff size = m_stream.tellg();
    m_stream.seekg(0, std::ios::beg);
    if (size < 0 || size > static_cast<std::streamoff>(std::numeric_limits<uint32_t>::max())) {
        ReportError("GLUEFILE: " + archiveName + ": too large for a glue file");
        m_stream.close();
        return false;
    }
    // ReadDirectory needs both values: the name for its messages and the size for its bounds
    // checks.
    m_name = archiveName;
    m_archiveSize = static_cast<uint32_t>(size);
    if (!ReadDirectory()) {
        m_stream.close();
        Clear();
        return false;
    }
    return true;
}

uint32_t GlueFile::GetSeekPos()
{
    // A read that hit the end leaves failure flags set, and tellg would answer -1 until they are
    // cleared. A position that cannot be told counts as 0.
    m_stream.clear();
    const std::streamoff position = m_stream.tellg();
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

void GlueFile::SetSeekPos(uint32_t position)
{
    m_stream.clear();
    m_stream.seekg(static_cast<std::streamoff>(position), std::ios::beg);
}

int32_t GlueFile::GetBinary(int32_t length, unsigned char* buffer)
{
    if (length <= 0 || !m_stream.is_open())
        return 0;
    m_stream.clear();
    m_stream.read(reinterpret_cast<char*>(buffer), length);
    return static_cast<int32_t>(m_stream.gcount());
}

int32_t GlueFile::GetBinaryAt(uint32_t position, int32_t length, unsigned char* buffer)
{
    // Save, seek, read and restore work on the one shared stream, so two calls must not overlap.
    // The restore works after a short read too, because SetSeekPos clears the flags.
    const uint32_t saved = GetSeekPos();
    SetSeekPos(position);
    const int32_t count = GetBinary(length, buffer);
    SetSeekPos(saved);
    return count;
}

ByteBuffer GlueFile::GetBuffer(uint32_t position, uint32_t length)
{
    ByteBuffer buffer;
    buffer.Allocate(length);
    uint32_t done = 0;
    while (done < length) {
        // GetBinaryAt takes a signed 32-bit length, so large ranges go in pieces of at most 1 GiB:
        // 2.5 GiB takes three reads. A count of zero must end the loop, or it would never finish.
        const uint32_t chunk = std::min<uint32_t>(length - done, 1u << 30);
        const int32_t count = GetBinaryAt(position + done, static_cast<int32_t>(chunk), buffer.GetData() + done);
        if (count <= 0)
            break;
        done += static_cast<uint32_t>(count);
    }
    return buffer;
}

bool GlueFile::GetMemberPos(const std::string& name, uint32_t& offset)
{
    const std::string key = ToLower(name);
    const auto found = m_members.find(key);
    if (found == m_members.end())
        return false;
    // The pair is (size, offset). A name that occurs twice in the directory stands twice in
    // m_neverOpened, and remove with erase drops both, so one lookup marks it as used.
    offset = found->second.second;
    m_neverOpened.erase(std::remove(m_neverOpened.begin(), m_neverOpened.end(), key), m_neverOpened.end());
    return true;
}

bool GlueFile::HasMember(const std::string& name) const
{
    return m_members.count(ToLower(name)) != 0;
}

uint32_t GlueFile::GetMemberSize(const std::string& name) const
{
    const auto found = m_members.find(ToLower(name));
    return found == m_members.end() ? 0 : found->second.first;
}

void GlueFile::GetMemberNames(std::vector<std::string>& names) const
{
    for (const Entry& entry : m_directory)
        names.push_back(entry.name);
}

// Parses into a local list and takes it over only when the last entry has passed, so a broken
// directory leaves no half-read members to be found. Reads go through the virtual GetBinaryAt, so
// GlueFileMem must have its bytes and m_archiveSize set before calling this.
bool GlueFile::ReadDirectory()
{
    const std::string prefix = "GLUEFILE: " + m_name + ": ";
    m_members.clear();
    m_directory.clear();
    m_neverOpened.clear();

    unsigned char word[4];
    if (GetBinaryAt(0, 4, word) != 4) {
        ReportError(prefix + "too short for a glue file");
        return false;
    }
    const uint32_t count = DecodeUint32(word);
    if (GetBinaryAt(4, 4, word) != 4) {
        ReportError(prefix + "too short for a glue file");
        return false;
    }
    const uint32_t directoryOffset = DecodeUint32(word);
    if (directoryOffset < 8 || directoryOffset > m_archiveSize) {
        ReportError(prefix + "directory offset " + std::to_string(directoryOffset) + " lies outside the file");
        return false;
    }
    // Every entry takes at least eight bytes (length and size).
    if (count > (m_archiveSize - directoryOffset) / 8) {
        // With a 40-byte archive and D at 24, (40 - 24) / 8 allows two entries; a count of three
        // stops here, before the loop.
        ReportError(prefix + std::to_string(count) + " directory entries cannot fit in the file");
        return false;
    }

    // The sums are 64-bit so that a size near 4 GB cannot wrap and slip past the comparisons
    // below. dataOffset advances with the entries, as members lie packed from offset 8: sizes 10
    // and 5 give offsets 8 and 18, and need D at 23 or later.
    uint64_t entryPos = directoryOffset;
    uint64_t dataOffset = 8;
    std::vector<Entry> directory;
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        if (entryPos + 4 > m_archiveSize ||
            GetBinaryAt(static_cast<uint32_t>(entryPos), 4, word) != 4) {
            ReportError(prefix + "directory runs past the end of the file");
            return false;
        }
        const uint32_t nameLength = DecodeUint32(word);
        if (nameLength > kMaxNameLength) {
            ReportError(prefix + "directory entry " + std::to_string(i) + " has a name longer than " +
                       std::to_string(kMaxNameLength) + " bytes");
            return false;
        }
        name.assign(nameLength, '\0');
        if (entryPos + 8 + nameLength > m_archiveSize ||
            (nameLength > 0 && GetBinaryAt(static_cast<uint32_t>(entryPos + 4), static_cast<int32_t>(nameLength),
                                           reinterpret_cast<unsigned char*>(&name[0])) !=
                                   static_cast<int32_t>(nameLength)) ||
            GetBinaryAt(static_cast<uint32_t>(entryPos + 4 + nameLength), 4, word) != 4) {
            ReportError(prefix + "directory runs past the end of the file");
            return false;
        }
        const uint32_t size = DecodeUint32(word);
        entryPos += 8 + static_cast<uint64_t>(nameLength);
        if (dataOffset + size > directoryOffset) {
            ReportError(prefix + "member " + name + " runs past the start of the directory");
            return false;
        }
        Entry entry;
        entry.name = ToLower(name);
        entry.size = size;
        entry.offset = static_cast<uint32_t>(dataOffset);
        directory.push_back(entry);
        dataOffset += size;
    }

    m_directoryOffset = directoryOffset;
    m_directory = std::move(directory);
    for (const Entry& entry : m_directory) {
        m_members[entry.name] = std::make_pair(entry.size, entry.offset);
        m_neverOpened.push_back(entry.name);
    }
    return true;
}

bool GlueFile::CreateGlueFile(const std::string& path)
{
    if (m_stream.is_open())
        m_stream.close();
    Clear();
    // trunc empties an existing file at this path at once. WriteDirectory then writes an
    // eight-byte header, N = 0 and D = 8, which ReadDirectory accepts as an archive without
    // members.
    m_stream.open(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_stream.is_open()) {
        ReportError("GLUE FILE: failed to create glue file: " + path);
        return false;
    }
    m_name = path;
    m_directoryOffset = 8;
    return WriteDirectory();
}

bool GlueFile::WriteBytesAt(uint32_t position, const unsigned char* data, size_t length)
{
    // Flags left by an earlier read would make the write fail, and the seek is what lets the
    // stream change from reading to writing.
    m_stream.clear();
    m_stream.seekp(static_cast<std::streamoff>(position), std::ios::beg);
    if (length > 0)
        m_stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    // Buffered bytes may fail only when they are written out, so the flush comes before the state
    // is tested.
    m_stream.flush();
    return static_cast<bool>(m_stream);
}

bool GlueFile::WriteDirectory()
{
    // N counts the entries written, duplicates included, so that a reader
    // finds every entry of the directory.
    std::vector<unsigned char> header;
    // One member a.txt of 10 bytes gives N = 1 and D = 18; its entry takes 4 + 5 + 4 = 13 bytes
    // and the archive ends at 31.
    EncodeUint32(static_cast<uint32_t>(m_directory.size()), header);
    EncodeUint32(m_directoryOffset, header);
    std::vector<unsigned char> directory;
    for (const Entry& entry : m_directory) {
        EncodeUint32(static_cast<uint32_t>(entry.name.size()), directory);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
        EncodeUint32(entry.size, directory);
    }
    if (!m_stream.is_open() || !WriteBytesAt(0, header.data(), header.size()) ||
        !WriteBytesAt(m_directoryOffset, directory.data(), directory.size())) {
        ReportError("GLUE FILE: failed to write glue file: " + m_name);
        return false;
    }
    // Nothing here cuts the file when the directory ends earlier than before, so the size may only
    // grow.
    m_archiveSize = std::max<uint32_t>(m_archiveSize, m_directoryOffset + static_cast<uint32_t>(directory.size()));
    return true;
}

bool GlueFile::AddFile(const std::string& path)
{
    const std::string name = ToLower(path);
    if (m_members.count(name) != 0) {
        ReportError("GLUE FILE: file already exists in glue file: " + path);
        return false;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        ReportError("GLUE FILE: failed to stat file: " + path);
        return false;
    }
    std::ifstream input(path, std::ios::in | std::ios::binary);
    if (!input.is_open()) {
        ReportError("GLUE FILE: failed to open file for reading: " + path);
        return false;
    }
    if (name.size() > kMaxNameLength) {
        ReportError("GLUE FILE: name longer than " + std::to_string(kMaxNameLength) + " bytes: " + path);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    // The new bytes start where the last member ends, which is never beyond D. D later moves by
    // the new member's size, so they end at or before the new directory.
    const uint32_t offset = m_directory.empty() ? 8 : m_directory.back().offset + m_directory.back().size;
    // The archive must stay addressable with 32-bit offsets, directory included.
    uint64_t directoryBytes = 8 + name.size();
    for (const Entry& entry : m_directory)
        directoryBytes += 8 + entry.name.size();
    // The sum is where the new directory would end: old D, the new member, then 8 bytes and a name
    // for each entry. It is 64-bit, so it cannot wrap below the limit.
    if (static_cast<uint64_t>(m_directoryOffset) + size + directoryBytes > std::numeric_limits<uint32_t>::max()) {
        ReportError("GLUE FILE: glue file would grow past 4 GB: " + path);
        return false;
    }
    // The source is read whole before the archive is touched, so a failed read leaves nothing to
    // undo.
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0)
        input.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<uint64_t>(input.gcount()) != size || (size > 0 && !input)) {
        ReportError("GLUE FILE: failed to read file: " + path);
        return false;
    }

    // From this write on, the old directory on disk may be overwritten, so each way out below
    // writes a directory again.
    if (!m_stream.is_open() || !WriteBytesAt(offset, bytes.data(), bytes.size())) {
        ReportError("GLUE FILE: failed to write glue file: " + m_name);
        WriteDirectory();  // puts the old directory back where it can
        return false;
    }
    Entry entry;
    entry.name = name;
    entry.size = static_cast<uint32_t>(size);
    entry.offset = offset;
    // WriteDirectory works from the entry list and D, so both must include the new member before
    // the call.
    m_directory.push_back(entry);
    m_members[name] = std::make_pair(entry.size, offset);
    m_directoryOffset += entry.size;
    if (!WriteDirectory()) {
        m_directory.pop_back();
        m_members.erase(name);
        m_directoryOffset -= entry.size;
        WriteDirectory();
        return false;
    }
    return true;
}

void GlueFile::ReportUnusedFiles()
{
    if (m_neverOpened.empty())
        return;

    const std::string listName = "unused-" + m_name + ".txt";
    if (FILE* list = std::fopen(listName.c_str(), "w")) {
        std::fprintf(list, "Unused files follow\n");
        uint32_t total = 0;
        int index = 0;
        for (const std::string& name : m_neverOpened) {
            const uint32_t size = GetMemberSize(name);
            std::fprintf(list, "%d: %s      %u bytes\n", index++, name.c_str(), size);
            total += size;
        }
        std::fprintf(list, "Total bytes: %u\n", total);
        if (std::fclose(list) != 0)
            ReportError("GLUE FILE: failed to write " + listName);
    } else {
        ReportError("GLUE FILE: failed to write " + listName);
    }

    const std::string batName = "del_unused-" + m_name + ".bat";
    if (FILE* bat = std::fopen(batName.c_str(), "w")) {
        std::fprintf(bat, "REM delete unused files. Machine generated file.\nmkdir unused\n");
        for (const std::string& name : m_neverOpened) {
            std::string word;
            // The control test is needed as well because BatchWord does not look for such bytes; a
            // line end would split the command in two.
            if (HasControlCharacter(name) || !BatchWord(name, word)) {
                ReportError("GLUE FILE: " + batName + " leaves out a name it cannot carry: " + PrintableName(name));
                continue;
            }
            std::fprintf(bat, "move %s unused\n", word.c_str());
        }
        if (std::fclose(bat) != 0)
            ReportError("GLUE FILE: failed to write " + batName);
    } else {
        ReportError("GLUE FILE: failed to write " + batName);
    }

    const std::string shName = "del_unused-" + m_name + ".sh";
    if (FILE* sh = std::fopen(shName.c_str(), "w")) {
        std::fprintf(sh, "# delete unused files - generated by GlueFile\nmkdir unused\n\n");
        for (const std::string& name : m_neverOpened) {
            // Only control characters rule a name out here: ShellWord can carry quotes, so this
            // script may hold names that the batch file lacks.
            if (HasControlCharacter(name)) {
                ReportError("GLUE FILE: " + shName + " leaves out a name it cannot carry: " + PrintableName(name));
                continue;
            }
            std::fprintf(sh, "mv %s unused\n", ShellWord(name).c_str());
        }
        if (std::fclose(sh) != 0)
            ReportError("GLUE FILE: failed to write " + shName);
    } else {
        ReportError("GLUE FILE: failed to write " + shName);
    }
}

GlueFileMem::GlueFileMem() = default;

GlueFileMem::~GlueFileMem() = default;

bool GlueFileMem::OpenGlueFile(const std::string& archiveName, bool readOnly)
{
    if (!readOnly)
        return false;
    // Handles given out earlier by GetBuffer point into m_bytes, so reopening ends their validity.
    Clear();
    m_bytes.clear();
    m_readPosition = 0;
    const std::string path = File::GetRoot() + archiveName;
    if (IsFolder(path))
        return false;
    std::ifstream input(path, std::ios::in | std::ios::binary);
    if (!input.is_open())
        return false;
    // The archive is held whole and counted in signed 32-bit sizes.
    struct stat info;
    // Comes before GetFileSize, which answers 0 for such a size and would make the archive look
    // empty.
    if (stat(path.c_str(), &info) == 0 && info.st_size > std::numeric_limits<int32_t>::max()) {
        ReportError("GLUEFILE: " + archiveName + ": larger than 2 GB, too large to read into memory");
        return false;
    }
    const int fileSize = GetFileSize(archiveName);
    const uint32_t size = fileSize > 0 ? static_cast<uint32_t>(fileSize) : 0;
    m_bytes.resize(size);
    if (size > 0)
        input.read(reinterpret_cast<char*>(m_bytes.data()), size);
    const uint32_t got = static_cast<uint32_t>(input.gcount());
    // After a short read the bytes that came are kept, and ReadDirectory checks against their
    // number, not the size on disk.
    if (got < size) {
        ReportError("GLUEFILE: " + archiveName + " Only read " + std::to_string(got) + " bytes!");
        m_bytes.resize(got);
    }
    m_name = archiveName;
    m_archiveSize = got;
    if (!ReadDirectory()) {
        Clear();
        m_bytes.clear();
        return false;
    }
    return true;
}

uint32_t GlueFileMem::GetSeekPos()
{
    return m_readPosition;
}

void GlueFileMem::SetSeekPos(uint32_t position)
{
    m_readPosition = position;
}

int32_t GlueFileMem::GetBinary(int32_t length, unsigned char* buffer)
{
    const int32_t count = GetBinaryAt(m_readPosition, length, buffer);
    m_readPosition += static_cast<uint32_t>(count);
    return count;
}

int32_t GlueFileMem::GetBinaryAt(uint32_t position, int32_t length, unsigned char* buffer)
{
    // Testing position first keeps the subtraction below from wrapping. With 100 bytes held, 20
    // asked at position 90 give 10.
    if (length <= 0 || position >= m_bytes.size())
        return 0;
    const size_t count = std::min<size_t>(static_cast<size_t>(length), m_bytes.size() - position);
    std::memcpy(buffer, m_bytes.data() + position, count);
    return static_cast<int32_t>(count);
}

ByteBuffer GlueFileMem::GetBuffer(uint32_t position, uint32_t length)
{
    ByteBuffer buffer;
    // Written as a subtraction because position + length can wrap in 32 bits: 0xFFFFFFF0 + 0x20
    // would be 0x10 and seem to fit. Unlike GetBinaryAt, a range held only in part gives nothing.
    if (position <= m_bytes.size() && length <= m_bytes.size() - position)
        buffer.SetData(m_bytes.data() + position);
    return buffer;
}

}
