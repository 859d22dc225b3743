/*
 * Reads and writes values as text lines or raw binary over an interchangeable implementation that
 * does the actual input and output. Text reading is layered: GetString fetches a line, GetDataLine
 * skips blanks and comments, and the typed readers and GetToken build on that. OpenRead resets the
 * state they share (end and damage flags, line count, unfinished token line) and then consumes the
 * version number if the file has one. Once the end flag is set, GetString and GetBinary fail
 * without asking the implementation.
 */
#include "foundation/files/File.h"

#include "foundation/files/FileImpl.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/files/FileImplStd.h"
#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tovu {

namespace {

// A value read that is not a finite number ("nan", "inf", a text beyond the
// float range, or such bits in a binary file) is damage, not data: it fails
// the read as a missing value does, and value keeps what it held. Let through,
// it would reach comparisons that must order every value, such as the
// far-to-near sort of a sort scene.
bool TakeFinite(float read, float& value)
{
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The start of a damaged line, short enough for a report.
std::string Shown(const std::string& line)
{
    constexpr size_t kShownLength = 40;
    return line.size() <= kShownLength ? line : line.substr(0, kShownLength) + "...";
}

}

File::File(bool hasVersion, int implKind) : m_hasVersion(hasVersion), m_tokeniser(&m_ownTokeniser)
{
    const GlueAccess& glue = GetGlueAccess();
    if (implKind == kImplMemory)
        m_impl = new FileImplMem;
    else if (implKind == kImplGlue && glue.makeImpl)
        m_impl = glue.makeImpl();
    // Also catches a glue kind with no factory, or a factory that returned nothing, so there is an
    // implementation in every case.
    if (!m_impl)
        m_impl = new FileImplStd;
}

File::~File() = default;

std::string& File::Root()
{
    static std::string s_root;
    return s_root;
}

void File::SetRoot(const std::string& root, const std::string& separator)
{
    Root() = root;
    // "data" with "/" becomes "data/", and "data/" stays as it is. An empty root is left alone,
    // since a lone "/" would turn relative names into absolute ones.
    if (!root.empty() && root.substr(root.size() - 1) != separator)
        Root() += separator;
}

const std::string& File::GetRoot()
{
    return Root();
}

bool File::OpenRead(const std::string& name, bool binary, bool useRoot)
{
    m_name = name;
    m_isBinary = binary;
    m_isAtEnd = false;
    m_isDamaged = false;
    m_lineCount = 0;
    m_tokenLine.clear();
    if (!m_impl->OpenRead(useRoot ? GetRoot() : std::string(), name, binary)) {
        m_isAtEnd = true;
        return false;
    }
    return ReadVersion();
}

bool File::OpenReadIfPresent(const std::string& name, bool binary, bool useRoot)
{
    if (m_impl->IsKnownMissing(useRoot ? GetRoot() : std::string(), name)) {
        m_name = name;
        m_isAtEnd = true;
        return false;
    }
    return OpenRead(name, binary, useRoot);
}

// Must run after OpenRead has set the mode and cleared the flags, since GetInteger depends on
// them. A file without a version counts as 0.
bool File::ReadVersion()
{
    m_version = 0;
    if (m_hasVersion)
        return GetInteger(m_version);
    return true;
}

bool File::OpenWrite(const std::string& name, int version, bool binary, bool useRoot, bool truncate)
{
    m_name = name;
    m_isBinary = binary;
    m_lineCount = 0;
    if (!m_impl->OpenWrite(useRoot ? GetRoot() : std::string(), name, binary, truncate))
        return false;
    // In text mode this gives a comment, the number and an empty line; GetDataLine skips the first
    // and last on reading.
    if (m_hasVersion)
        return WriteComment("// File version") && WriteInteger(version) && WriteComment("");
    return true;
}

bool File::Close()
{
    return m_impl->Close();
}

bool File::GetString(std::string& out)
{
    out.clear();
    if (m_isAtEnd)
        return false;
    if (!m_isBinary) {
        if (!m_impl->GetLine(out))
            return false;
        ++m_lineCount;
        return !m_isStrict || out.size() <= kMaxStrictLineLength || RefuseLongLine(out);
    }
    unsigned char c = 0;
    while (true) {
        if (GetBinary(1, &c) != 1) {
            m_isAtEnd = true;
            out.clear();
            return false;
        }
        if (c == 0)
            return true;
        out += static_cast<char>(c);
        // Tested while reading, so a missing 0 byte cannot make a strict read collect the rest of
        // the file.
        if (m_isStrict && out.size() > kMaxStrictLineLength)
            return RefuseLongLine(out);
    }
}

// Returns false in every case so that callers can return its result directly. The end flag stops
// further reads, and the damage flag keeps GetInteger from reporting the same trouble twice.
bool File::RefuseLongLine(std::string& out)
{
    ReportError("Line longer than " + ToString(static_cast<int>(kMaxStrictLineLength)) + " characters.");
    out.clear();
    m_isAtEnd = true;
    m_isDamaged = true;
    return false;
}

bool File::GetDataLine(std::string& out)
{
    while (GetString(out)) {
        // Trimming comes first so that a "//" line indented with spaces is skipped too.
        Trim(out);
        if (!out.empty() && out.compare(0, 2, "//") != 0)
            return true;
    }
    return false;
}

bool File::GetInteger(int& value)
{
    if (m_isBinary) {
        // A value cut short by the end of the file is no value.
        unsigned char bytes[4] = {};
        if (GetBinary(4, bytes) != 4) {
            ReportError("Unexpected end of file, wanted integer.");
            return false;
        }
        int32_t raw;
        std::memcpy(&raw, bytes, sizeof raw);
        value = EndianInt32(raw);
        return true;
    }
    std::string line;
    if (!GetDataLine(line)) {
        // A damaged line has been reported already.
        if (!m_isDamaged)
            ReportError("Unexpected end of file, wanted integer.");
        return false;
    }
    if (!m_isStrict) {
        value = std::atoi(line.c_str());
        return true;
    }
    // Blanks around the number are no damage.
    const size_t first = line.find_first_not_of(" \t");
    const size_t last = line.find_last_not_of(" \t");
    // A line holding only tabs survives Trim; both pointers then meet at its end, and the empty
    // range is refused below.
    const char* begin = line.data() + (first == std::string::npos ? line.size() : first);
    const char* end = line.data() + (last == std::string::npos ? line.size() : last + 1);
    int read = 0;
    const std::from_chars_result result = std::from_chars(begin, end, read);
    // The whole range must be used up: "12x" stops at the x, and 3000000000 does not fit an int.
    // Both are refused with value untouched.
    if (result.ec != std::errc() || result.ptr != end) {
        ReportError("Expected a whole number, not \"" + Shown(line) + "\".");
        m_isAtEnd = true;
        m_isDamaged = true;
        return false;
    }
    value = read;
    return true;
}

bool File::GetFloat(float& value)
{
    if (m_isBinary) {
        // At the end of the data the answer is false without a message, as
        // in text mode; a value cut short is a broken file and is reported.
        unsigned char bytes[4] = {};
        const int count = GetBinary(4, bytes);
        if (count != 4) {
            if (count > 0)
                ReportError("Unexpected end of file, wanted float.");
            return false;
        }
        float raw;
        std::memcpy(&raw, bytes, sizeof raw);
        return TakeFinite(EndianFloat(raw), value);
    }
    std::string line;
    if (!GetDataLine(line))
        return false;
    return TakeFinite(static_cast<float>(std::atof(line.c_str())), value);
}

bool File::GetLocalisedString(std::string& out)
{
    if (!GetDataLine(out))
        return false;
    LocaliseInPlace(out);
    return true;
}

int File::GetBinary(int length, unsigned char* buffer)
{
    if (m_isAtEnd || length <= 0)
        return 0;
    return m_impl->GetBinary(length, buffer);
}

void File::Seek(int offset)
{
    m_impl->Seek(offset);
}

int File::GetSize()
{
    return m_impl->GetSize();
}

// The unread rest of a line stays in m_tokenLine between calls, and a new line is fetched only
// when that is empty. With the default tokeniser "a:1 b" gives "a:", "1" and "b" in three calls.
bool File::GetToken(std::string& out)
{
    if (m_tokenLine.empty() && !GetDataLine(m_tokenLine))
        return false;
    return m_tokeniser->Tokenise(m_tokenLine, out);
}

bool File::GetIntToken(int& value)
{
    std::string token;
    if (!GetToken(token))
        return false;
    value = std::atoi(token.c_str());
    return true;
}

bool File::GetFloatToken(float& value)
{
    std::string token;
    if (!GetToken(token))
        return false;
    value = static_cast<float>(std::atof(token.c_str()));
    return true;
}

// Consumes everything up to and including the match, so the next GetToken gives what follows it.
// With the default tokeniser a colon belongs to the token: search for "glue:", not "glue". Without
// a match the rest of the file has been used up.
bool File::FindToken(const std::string& text)
{
    std::string token;
    while (GetToken(token)) {
        if (token == text)
            return true;
    }
    return false;
}

std::string File::GetRestOfLine()
{
    std::string rest;
    // Swapping also empties m_tokenLine, so the next GetToken starts on a new line.
    rest.swap(m_tokenLine);
    return rest;
}

bool File::Write(const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    if (m_isBinary)
        return WriteBinary(bytes, static_cast<int>(text.size()) + 1);   // with its 0 byte
    ++m_lineCount;
    const unsigned char lineEnd = '\n';
    return WriteBinary(bytes, static_cast<int>(text.size())) && WriteBinary(&lineEnd, 1);
}

bool File::WriteComment(const std::string& text)
{
    // Nothing would mark a comment off from the data in a binary file, where ReadVersion takes the
    // first four bytes as the number.
    if (m_isBinary)
        return true;
    return Write(text);
}

bool File::WriteInteger(int value)
{
    if (m_isBinary) {
        const int32_t raw = EndianInt32(value);
        unsigned char bytes[4];
        std::memcpy(bytes, &raw, sizeof bytes);
        return WriteBinary(bytes, 4);
    }
    return Write(ToString(value));
}

bool File::WriteFloat(float value)
{
    if (m_isBinary) {
        const float raw = EndianFloat(value);
        unsigned char bytes[4];
        std::memcpy(bytes, &raw, sizeof bytes);
        return WriteBinary(bytes, 4);
    }
    // Text keeps six decimals: 0.0000001 is written as "0.000000" and reads back as 0.
    return Write(ToStringFloat(value));
}

bool File::WriteBinary(const unsigned char* buffer, int length)
{
    return m_impl->WriteBinary(buffer, length);
}

void File::ReportError(const std::string& message) const
{
    // The qualifier is needed because this member hides the free function of the same name.
    Tovu::ReportError(m_name + ", Line " + ToString(m_lineCount) + ": ", message);
}

}
