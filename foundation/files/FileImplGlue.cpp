/*
 * Serves archive members as read-only byte streams, one block at a time. OpenGlueFile puts an
 * archive in a shared slot and installs the hooks; a back end takes its own reference to that
 * archive when it is made, so replacing the slot does not pull it from under an open member.
 * OpenRead fixes the member's byte window, and GetLine and GetBinary draw from the same block,
 * with Fetch refilling it when it runs dry.
 */
#include "foundation/files/FileImplGlue.h"

#include "foundation/files/GlueFile.h"
#include "foundation/files/Localise.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tovu {

namespace {

constexpr uint32_t kBlockSize = 4096;

SharedPtr<GlueFile>& TheArchive()
{
    static SharedPtr<GlueFile> s_archive;
    return s_archive;
}

SharedPtr<FileImpl> MakeGlueImpl()
{
    return SharedPtr<FileImpl>(new FileImplGlue);
}

void ListGlueMembers(std::vector<std::string>& names)
{
    if (TheArchive())
        TheArchive()->GetMemberNames(names);
}

}

FileImplGlue::FileImplGlue() : m_archive(TheArchive())
{
    if (m_archive)
        m_savedPosition = m_archive->GetSeekPos();
}

FileImplGlue::~FileImplGlue()
{
    if (m_archive)
        m_archive->SetSeekPos(m_savedPosition);
}

bool FileImplGlue::OpenRead(const std::string& /*root*/, const std::string& name, bool /*binary*/)
{
    m_isOpen = false;
    m_block.clear();
    m_blockPos = 0;
    if (!m_archive)
        return false;
    uint32_t offset = 0;
    if (!m_archive->GetMemberPos(name, offset)) {
        ReportError("No such file: " + name + " in glue file: " + m_archive->GetName());
        return false;
    }
    m_name = name;
    m_start = offset;
    m_end = offset + m_archive->GetMemberSize(name);
    m_fetched = offset;
    m_archive->SetSeekPos(offset);
    m_isOpen = true;
    return true;
}

bool FileImplGlue::IsKnownMissing(const std::string& /*root*/, const std::string& name)
{
    return !m_archive || !m_archive->HasMember(name);
}

bool FileImplGlue::OpenWrite(const std::string& /*root*/, const std::string& /*name*/, bool /*binary*/,
                             bool /*truncate*/)
{
    return false;
}

bool FileImplGlue::Fetch()
{
    m_block.clear();
    m_blockPos = 0;
    if (!m_isOpen || m_fetched >= m_end)
        return false;
    // A member of 5000 bytes at offset 100 has the window [100, 5100): the first fetch takes 4096
    // bytes, the second the remaining 904, and the third answers false.
    m_block.resize(std::min<uint32_t>(kBlockSize, m_end - m_fetched));
    // The archive's read position is shared by every file open in it: a
    // file read meanwhile (a level worker loading a task file or a solid)
    // may have left it anywhere, so each block is read from its own place.
    m_archive->SetSeekPos(m_fetched);
    const int32_t count = m_archive->GetBinary(static_cast<int32_t>(m_block.size()), m_block.data());
    // A short or failed read shrinks the block to the bytes that came, so m_fetched moves on by
    // just that many.
    m_block.resize(count > 0 ? static_cast<size_t>(count) : 0);
    m_fetched += static_cast<uint32_t>(m_block.size());
    return !m_block.empty();
}

bool FileImplGlue::GetLine(std::string& out)
{
    out.clear();
    bool hasRead = false;
    // A line may span blocks: without an LF in what is left, all of it is taken and the loop
    // fetches more. hasRead tells an empty line, which used up its LF, from the member's end.
    while (m_blockPos < m_block.size() || Fetch()) {
        hasRead = true;
        const unsigned char* begin = m_block.data() + m_blockPos;
        const size_t left = m_block.size() - m_blockPos;
        const void* lineEnd = std::memchr(begin, '\n', left);
        const size_t take = lineEnd ? static_cast<const unsigned char*>(lineEnd) - begin : left;
        for (size_t i = 0; i < take; ++i) {
            if (begin[i] != '\r')
                out += static_cast<char>(begin[i]);
        }
        m_blockPos += take;
        if (lineEnd) {
            ++m_blockPos;
            break;
        }
    }
    return hasRead;
}

int FileImplGlue::GetBinary(int length, unsigned char* buffer)
{
    int done = 0;
    // A length of zero or less skips the loop and answers 0.
    while (done < length && (m_blockPos < m_block.size() || Fetch())) {
        const size_t count = std::min<size_t>(static_cast<size_t>(length - done), m_block.size() - m_blockPos);
        std::memcpy(buffer + done, m_block.data() + m_blockPos, count);
        m_blockPos += count;
        done += static_cast<int>(count);
    }
    return done;
}

void FileImplGlue::Seek(int offset)
{
    if (!m_isOpen)
        return;
    m_block.clear();
    m_blockPos = 0;
    const uint32_t size = m_end - m_start;
    // Clamped to the member: a negative offset goes to its first byte, one beyond the size to its
    // end, where the next Fetch answers false.
    m_fetched = m_start + std::min<uint32_t>(offset < 0 ? 0 : static_cast<uint32_t>(offset), size);
    m_archive->SetSeekPos(m_fetched);
}

int FileImplGlue::GetSize()
{
    return m_isOpen ? static_cast<int>(m_archive->GetMemberSize(m_name)) : 0;
}

bool FileImplGlue::WriteBinary(const unsigned char* /*buffer*/, int /*length*/)
{
    return false;
}

bool FileImplGlue::OpenGlueFile(const std::string& archiveName, SharedPtr<GlueFile> archive)
{
    if (!archive)
        archive = new GlueFile;
    // The slot is replaced before the open is tried, so after a failed open it holds the new
    // archive while the hooks are empty.
    TheArchive() = archive;
    const bool isOpen = archive->OpenGlueFile(archiveName, true);
    GlueAccess access;
    if (isOpen) {
        access.makeImpl = &MakeGlueImpl;
        access.listMembers = &ListGlueMembers;
    }
    SetGlueAccess(access);
    return isOpen;
}

SharedPtr<GlueFile> FileImplGlue::GetGlueFile()
{
    return TheArchive();
}

}
