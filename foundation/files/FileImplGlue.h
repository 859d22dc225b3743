#pragma once
#include "foundation/files/FileImpl.h"
#include "foundation/core/SharedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

class GlueFile;

// A member of the one open glue archive, read like a file. Every glue back
// end reads through the archive's single read position: a back end saves
// that position when it is made and gives it back when it is destroyed, so
// one archive-backed File may be opened and read inside another as long as
// the inner one is destroyed before the outer one is read again.
//
// Reads stop at the member's last byte: a member's last line never runs
// into the next member, and a truncated member simply ends.
//
// Bytes are fetched from the archive a block at a time and handed out from
// that block. The archive's read position then stands at the end of what
// was fetched, which is where the next block comes from; a File read inside
// this one moves it and puts it back, so the block and the position stay in
// step under nested use.
// Members are read-only; opening for writing fails.
class FileImplGlue : public FileImpl {
public:
    FileImplGlue();
    ~FileImplGlue() override;
    FileImplGlue(const FileImplGlue&) = delete;
    FileImplGlue& operator=(const FileImplGlue&) = delete;

    // Ignores root and binary. A name missing from the archive is reported
    // ("No such file: ...") and fails; there is no fall-back to disk.
    bool OpenRead(const std::string& root, const std::string& name, bool binary) override;
    // Without an archive or the member in it.
    bool IsKnownMissing(const std::string& root, const std::string& name) override;
    bool OpenWrite(const std::string& root, const std::string& name, bool binary, bool truncate) override;
    // An LF ends the line, every CR is dropped, the member's end ends the
    // last line; false when not a byte was left.
    bool GetLine(std::string& out) override;
    int GetBinary(int length, unsigned char* buffer) override;
    // An offset from the member's first byte.
    void Seek(int offset) override;
    int GetSize() override;
    bool WriteBinary(const unsigned char* buffer, int length) override;

    // Makes archive (a new GlueFile reading from disk when null) the shared
    // archive, releasing the previous one, and opens archiveName read-only
    // in it. From then on, while the open succeeded, File's glue kind reads
    // members of this archive; after a failed open it reads plain files.
    static bool OpenGlueFile(const std::string& archiveName, SharedPtr<GlueFile> archive = SharedPtr<GlueFile>());
    static SharedPtr<GlueFile> GetGlueFile();

private:
    SharedPtr<GlueFile> m_archive;  // kept alive while this back end exists
    std::string m_name;
    uint32_t m_savedPosition = 0;
    bool m_isOpen = false;
    bool Fetch();

    // The member's bytes are [m_start, m_end); m_fetched is the archive
    // position after the last fetch, and m_block[m_blockPos..] the bytes
    // fetched but not yet handed out.
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    uint32_t m_fetched = 0;
    std::vector<unsigned char> m_block;
    size_t m_blockPos = 0;
};

}
