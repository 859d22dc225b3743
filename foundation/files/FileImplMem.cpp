/*
 * Keeps a file's whole content in one byte vector with a single position. Reads start at that
 * position and move it on, while writes go to the end of the vector wherever the position stands.
 * The binary flag of the last open only changes where GetLine ends a line.
 */
#include "foundation/files/FileImplMem.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tovu {

bool FileImplMem::OpenRead(const std::string&, const std::string&, bool binary)
{
    m_position = 0;
    m_isBinary = binary;
    return true;
}

bool FileImplMem::OpenWrite(const std::string&, const std::string&, bool binary, bool)
{
    m_position = 0;
    m_isBinary = binary;
    return true;
}

size_t FileImplMem::BytesLeft() const
{
    // A position that Seek left below zero or past the end counts as nothing left, which keeps
    // GetLine and GetBinary from indexing outside the data.
    if (m_position < 0 || static_cast<size_t>(m_position) >= m_data.size())
        return 0;
    return m_data.size() - static_cast<size_t>(m_position);
}

bool FileImplMem::GetLine(std::string& out)
{
    out.clear();
    if (BytesLeft() == 0)
        return false;
    size_t pos = static_cast<size_t>(m_position);
    const size_t size = m_data.size();
    if (m_isBinary) {
        while (pos < size && m_data[pos] != 0)
            out += static_cast<char>(m_data[pos++]);
        if (pos < size)
            ++pos;
    } else {
        while (pos < size && m_data[pos] != '\r' && m_data[pos] != '\n')
            out += static_cast<char>(m_data[pos++]);
        if (pos < size)
            ++pos;
        // With "a\r\nb" the first call stops at the CR, steps over it and the LF, and leaves the
        // position at 3, on the b.
        if (pos < size && (m_data[pos] == '\r' || m_data[pos] == '\n'))
            ++pos;
    }
    m_position = static_cast<int>(pos);
    return true;
}

int FileImplMem::GetBinary(int length, unsigned char* buffer)
{
    if (length <= 0)
        return 0;
    const size_t count = std::min(static_cast<size_t>(length), BytesLeft());
    if (count > 0)
        std::memcpy(buffer, m_data.data() + m_position, count);
    m_position += static_cast<int>(count);
    return static_cast<int>(count);
}

void FileImplMem::Seek(int offset)
{
    m_position = offset;
}

int FileImplMem::GetSize()
{
    return static_cast<int>(m_data.size());
}

bool FileImplMem::WriteBinary(const unsigned char* buffer, int length)
{
    // Comparing against the limit less length avoids an overflowing sum; the size thus stays
    // within int, which GetSize needs.
    if (length < 0 || m_data.size() > static_cast<size_t>(std::numeric_limits<int>::max() - length))
        return false;
    m_data.insert(m_data.end(), buffer, buffer + length);
    m_position += length;
    return true;
}

void FileImplMem::SetData(const std::string& text)
{
    m_data.assign(text.begin(), text.end());
}

void FileImplMem::SetBuffer(const std::vector<unsigned char>& bytes)
{
    m_data = bytes;
    m_position = 0;
}

}
