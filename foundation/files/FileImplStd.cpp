/*
 * Reads and writes disk files through one stdio stream that is open either for reading or for
 * writing; reads, seeks and writes of the wrong kind fail or do nothing. A new open, the
 * destructor and the caller all finish the previous file through Close. A truncating write gets
 * its final name only there, once the bytes are flushed, synced and closed without error, so a
 * caller that skips the answer of Close cannot know whether the file was saved.
 */
#include "foundation/files/FileImplStd.h"

#include "foundation/files/FileSystem.h"
#include "foundation/files/Localise.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovu {

std::string TemporaryPathFor(const std::string& path)
{
    // A temporary left by a crashed process of the same id is overwritten.
    return path + "." + std::to_string(getpid()) + ".tmp";
}

FileImplStd::~FileImplStd()
{
    Close();
}

bool FileImplStd::OpenRead(const std::string& root, const std::string& name, bool /*binary*/)
{
    Close();
    m_hasWriteError = false;
    const std::string path = FindPathIgnoringCase(root, name);
    if (path.empty())
        return false;
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    // fopen can succeed on a directory in read mode, so the opened stream itself is checked.
    struct stat info;
    if (fstat(fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_path = path;
    m_isWriting = false;
    return true;
}

bool FileImplStd::OpenWrite(const std::string& root, const std::string& name, bool /*binary*/, bool truncate)
{
    Close();
    m_hasWriteError = false;
    m_path = root + name;
    m_tempPath.clear();
    if (truncate) {
        // Being beside the target puts both on one file system, without which the rename in Close
        // would fail.
        m_tempPath = TemporaryPathFor(m_path);
        m_file = std::fopen(m_tempPath.c_str(), "wb");
    } else {
        m_file = std::fopen(m_path.c_str(), "ab");
    }
    if (!m_file) {
        // Only here is the system's reason known; the caller adds its own line.
        ReportError("Couldn't write file " + m_path + ": " + std::strerror(errno));
        m_tempPath.clear();
        return false;
    }
    m_isWriting = true;
    return true;
}

bool FileImplStd::GetLine(std::string& out)
{
    out.clear();
    if (!m_file || m_isWriting)
        return false;
    // Looking at one byte first tells an empty line, which answers true, from the end of the file.
    int c = std::getc(m_file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        out += static_cast<char>(c);
        c = std::getc(m_file);
    }
    if (!out.empty() && out.back() == '\r')
        out.pop_back();
    return true;
}

int FileImplStd::GetBinary(int length, unsigned char* buffer)
{
    if (!m_file || m_isWriting || length <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), m_file));
}

void FileImplStd::Seek(int offset)
{
    if (m_file && !m_isWriting && offset >= 0)
        std::fseek(m_file, offset, SEEK_SET);
}

int FileImplStd::GetSize()
{
    struct stat info;
    if (!m_file || fstat(fileno(m_file), &info) != 0)
        return 0;
    return SizeAsInt(info.st_size, m_path);
}

bool FileImplStd::WriteBinary(const unsigned char* buffer, int length)
{
    if (!m_file || !m_isWriting || m_hasWriteError || length < 0)
        return false;
    if (length > 0 && std::fwrite(buffer, 1, static_cast<size_t>(length), m_file) != static_cast<size_t>(length)) {
        FailWrite(errno);
        return false;
    }
    return true;
}

void FileImplStd::FailWrite(int error, const std::string& step)
{
    if (!m_hasWriteError)
        ReportError("Couldn't write file " + m_path + step + ": " + std::strerror(error));
    m_hasWriteError = true;
}

bool FileImplStd::Close()
{
    // With no file open the sticky flag is the answer, so a second Close after a failed write
    // still answers false.
    if (!m_file)
        return !m_hasWriteError;
    std::FILE* file = m_file;
    m_file = nullptr;
    if (!m_isWriting) {
        std::fclose(file);
        return true;
    }
    // An fsync that gives EINVAL is let pass below, as it means that the descriptor, a pipe for
    // example, does not support syncing.
    m_isWriting = false;
    // Disk-full errors often surface only when buffered bytes are flushed.
    if (std::fflush(file) != 0 || std::ferror(file))
        FailWrite(errno);
    else if (fsync(fileno(file)) != 0 && errno != EINVAL)
        FailWrite(errno);
    // The stream is released even after a failed flush or sync, and before the rename, so that an
    // error met in closing still keeps the old file.
    if (std::fclose(file) != 0)
        FailWrite(errno);
    // Empty for an append, which has nothing to rename or remove. If any step failed, the rename
    // included, the temporary is deleted.
    if (!m_tempPath.empty()) {
        if (!m_hasWriteError && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
            FailWrite(errno, " (putting " + m_tempPath + " in its place)");
        if (m_hasWriteError)
            unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    return !m_hasWriteError;
}

}
