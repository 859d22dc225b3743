// Feeds arbitrary bytes to both archive readers as an archive file. An
// archive that opens must keep every member inside the file: reading each
// member whole, by offset and by buffer, stays within the bytes held, and
// reading a member's lines through File never yields more than its bytes.
#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The input is handed over as a file in memory, rewritten for every run.
const std::string& ArchivePath(const uint8_t* data, size_t size)
{
    static int s_fd = memfd_create("glue-fuzz", 0);
    static const std::string s_path = "/proc/self/fd/" + std::to_string(s_fd);
    if (s_fd < 0 || ftruncate(s_fd, 0) != 0 || pwrite(s_fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    return s_path;
}

void Check(Tovu::GlueFile& glue, size_t archiveSize, bool inMemory)
{
    std::vector<std::string> names;
    glue.GetMemberNames(names);
    std::vector<unsigned char> bytes;
    for (const std::string& name : names) {
        uint32_t offset = 0;
        if (!glue.GetMemberPos(name, offset))
            __builtin_trap();
        const uint32_t size = glue.GetMemberSize(name);
        if (offset < 8 || static_cast<uint64_t>(offset) + size > archiveSize)
            __builtin_trap();
        bytes.assign(static_cast<size_t>(size) + 16, 0);
        if (glue.GetBinaryAt(offset, static_cast<int32_t>(size), bytes.data()) != static_cast<int32_t>(size))
            __builtin_trap();
        Tovu::ByteBuffer buffer = glue.GetBuffer(offset, size);
        if (buffer.GetData() == nullptr)
            __builtin_trap();
        if (inMemory && size > 0 && buffer.GetData()[size - 1] != bytes[size - 1])
            __builtin_trap();
        glue.SetSeekPos(offset);
        glue.GetBinary(static_cast<int32_t>(size) + 16, bytes.data());
    }
}

void CheckLines(const std::string& path)
{
    if (!Tovu::FileImplGlue::OpenGlueFile(path, Tovu::SharedPtr<Tovu::GlueFile>(new Tovu::GlueFileMem)))
        return;
    std::vector<std::string> names;
    Tovu::FileImplGlue::GetGlueFile()->GetMemberNames(names);
    std::string line;
    for (const std::string& name : names) {
        Tovu::File file(false, Tovu::File::kImplGlue);
        if (!file.OpenRead(name))
            __builtin_trap();
        size_t total = 0;
        while (file.GetString(line))
            total += line.size();
        if (total > Tovu::FileImplGlue::GetGlueFile()->GetMemberSize(name))
            __builtin_trap();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ArchivePath(data, size);
    for (bool inMemory : {false, true}) {
        Tovu::GlueFileMem memory;
        Tovu::GlueFile disk;
        Tovu::GlueFile& glue = inMemory ? static_cast<Tovu::GlueFile&>(memory) : disk;
        if (glue.OpenGlueFile(path, true))
            Check(glue, size, inMemory);
    }
    CheckLines(path);
    return 0;
}
