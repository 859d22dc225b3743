/*
 * Reads the members of one process-wide archive as if each were a file of its own. OpenGlueFile
 * sets that archive and hands on the functions that make readers and list names; a reader then
 * serves the bytes from m_start up to m_end. Readers of one archive share its single seek
 * position, so each saves it when made and puts it back when destroyed, which lets a nested reader
 * leave the outer one where it was.
 */
#include "foundation/FileImplGlue.h"

#include "foundation/GlueFile.h"
#include "foundation/Localise.h"

#include <algorithm>
#include <vector>

namespace Tovu {

namespace {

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

// Holds its own reference, so a reader keeps its archive even after OpenGlueFile has put another
// in place.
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
    // Cleared first, so that a failed open also ends the previous member's reading.
    m_isOpen = false;
    if (!m_archive)
        return false;
    uint32_t offset = 0;
    if (!m_archive->GetMemberPos(name, offset)) {
        ReportError("No such file: " + name + " in glue file: " + m_archive->GetName());
        return false;
    }
    m_name = name;
    m_start = offset;
    // One past the last byte: offset 100 and size 20 give 120.
    m_end = offset + m_archive->GetMemberSize(name);
    m_position = offset;
    m_archive->SetSeekPos(offset);
    m_isOpen = true;
    return true;
}

bool FileImplGlue::OpenWrite(const std::string& /*root*/, const std::string& /*name*/, bool /*binary*/,
                             bool /*truncate*/)
{
    return false;
}

bool FileImplGlue::GetLine(std::string& out)
{
    out.clear();
    bool hasRead = false;
    unsigned char c = 0;
    while (GetBinary(1, &c) == 1) {
        hasRead = true;
        if (c == '\n')
            break;
        if (c != '\r')
            out += static_cast<char>(c);
    }
    // An empty line returns true with out empty; false means that no byte was left.
    return hasRead;
}

int FileImplGlue::GetBinary(int length, unsigned char* buffer)
{
    if (!m_isOpen || length <= 0 || m_position >= m_end)
        return 0;
    // Cut to what the member has left, or the read would run into the next one: 50 wanted with 8
    // left reads 8.
    const uint32_t wanted = std::min<uint32_t>(static_cast<uint32_t>(length), m_end - m_position);
    const int32_t count = m_archive->GetBinary(static_cast<int32_t>(wanted), buffer);
    if (count > 0)
        m_position += static_cast<uint32_t>(count);
    return count > 0 ? count : 0;
}

void FileImplGlue::Seek(int offset)
{
    if (!m_isOpen)
        return;
    const uint32_t size = m_end - m_start;
    // Clamped to the member: with size 20, offset 50 goes to its end and -3 to its start.
    m_position = m_start + std::min<uint32_t>(offset < 0 ? 0 : static_cast<uint32_t>(offset), size);
    m_archive->SetSeekPos(m_position);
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
