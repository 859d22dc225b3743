#pragma once
#include "foundation/files/ByteBuffer.h"
#include "foundation/core/Shareable.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

// A glue archive: one file holding many members, packed one after another
// from offset 8, followed by a directory of their names and sizes:
//   u32 N, u32 D (offset of the directory), the members' bytes,
//   at D: N entries of (u32 name length, name bytes, u32 size),
// all numbers little-endian. Names are looked up without regard to case.
//
// GlueFile reads members from the archive on disk through one stream, so the
// archive has one read position that every reader shares. It also builds
// archives (CreateGlueFile, AddFile), which the packer tool uses; the game
// itself never writes an archive.
//
// Opening checks the directory against the size of the archive: a directory
// that runs past the end, a name longer than kMaxNameLength, a count the file
// cannot hold or a member whose bytes run into the directory is reported and
// the open fails, so no later read goes outside the archive.
class GlueFile : public Shareable {
public:
    static constexpr uint32_t kMaxNameLength = 1023;

    GlueFile();
    ~GlueFile() override;

    // Opens root + archiveName (the root of File), read-only or for reading
    // and writing (the file must exist), and reads its directory. False,
    // silently, when the file cannot be opened; false with a message when
    // its directory is broken.
    virtual bool OpenGlueFile(const std::string& archiveName, bool readOnly);
    virtual uint32_t GetSeekPos();
    virtual void SetSeekPos(uint32_t position);
    // Reads up to length bytes at the read position and advances it; returns
    // the number of bytes read.
    virtual int32_t GetBinary(int32_t length, unsigned char* buffer);
    // Reads up to length bytes at position; the read position is unchanged.
    virtual int32_t GetBinaryAt(uint32_t position, int32_t length, unsigned char* buffer);
    // The bytes of [position, position + length) in a handle: here a fresh
    // owned copy.
    virtual ByteBuffer GetBuffer(uint32_t position, uint32_t length);

    // Gives the data offset of a member (any letter case) and records the
    // member as opened; false when there is no such member.
    bool GetMemberPos(const std::string& name, uint32_t& offset);
    // Whether the archive has the member (any letter case); records nothing.
    bool HasMember(const std::string& name) const;
    // The member's size; 0 when there is no such member.
    uint32_t GetMemberSize(const std::string& name) const;
    // Appends the lower-case names of the directory, in directory order.
    void GetMemberNames(std::vector<std::string>& names) const;
    const std::string& GetName() const { return m_name; }

    // Reads the directory through GetBinaryAt (so the read position stays);
    // false, with a message, when it does not fit the archive.
    bool ReadDirectory();

    // Creates (or empties) the archive file at path, used without the root,
    // holding no member.
    bool CreateGlueFile(const std::string& path);
    // Appends the disk file at path as a member named path in lower case.
    // On failure it reports, returns false and leaves the archive as it was.
    bool AddFile(const std::string& path);
    // Writes N and D at offset 0 and the directory at D; false, with a
    // message, when the archive cannot be written.
    bool WriteDirectory();
    // Writes "unused-<archive>.txt" and the "del_unused-<archive>" .bat and
    // .sh scripts into the current directory, listing the members no one
    // looked up; writes nothing when every member was looked up. Each name
    // stands in a script as one quoted argument; a name a script cannot
    // carry (a control character, or a double quote in the batch file) is
    // left out of it with a message.
    void ReportUnusedFiles();

protected:
    // Forgets the open archive's name, directory and size.
    void Clear();

    std::string m_name;
    // The size of the open archive in bytes, which the directory must fit.
    uint32_t m_archiveSize = 0;

private:
    // One directory entry, as stored: the size of each entry is its own
    // even when a later entry of the same name hides it from lookups.
    struct Entry {
        std::string name;
        uint32_t size = 0;
        uint32_t offset = 0;
    };

    bool WriteBytesAt(uint32_t position, const unsigned char* data, size_t length);

    std::fstream m_stream;
    // Lower-case name to (size, data offset); a later entry of a name wins.
    std::map<std::string, std::pair<uint32_t, uint32_t>> m_members;
    std::vector<Entry> m_directory;
    uint32_t m_directoryOffset = 8;
    std::vector<std::string> m_neverOpened;
};

// An archive read whole into memory at open; members are served from there
// without touching the disk, and GetBuffer hands out pointers into the
// archive's own bytes.
class GlueFileMem : public GlueFile {
public:
    GlueFileMem();
    ~GlueFileMem() override;

    // Read-only only: false when readOnly is false.
    bool OpenGlueFile(const std::string& archiveName, bool readOnly) override;
    uint32_t GetSeekPos() override;
    void SetSeekPos(uint32_t position) override;
    int32_t GetBinary(int32_t length, unsigned char* buffer) override;
    int32_t GetBinaryAt(uint32_t position, int32_t length, unsigned char* buffer) override;
    // A handle pointing into the archive's bytes, not owned, valid as long
    // as this archive lives; an empty handle when the range is not held.
    ByteBuffer GetBuffer(uint32_t position, uint32_t length) override;

private:
    std::vector<unsigned char> m_bytes;
    uint32_t m_readPosition = 0;
};

}
