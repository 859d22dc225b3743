#pragma once
#include "foundation/files/FileImpl.h"

#include <cstdio>
#include <string>

namespace Tovu {

// A file on disk. A name that is not found as written is looked up again
// ignoring letter case, one path piece at a time below the root, since the
// data names were chosen on a file system that ignores case.
//
// A file opened for writing with truncation is written to a temporary name
// beside it and renamed over the old file when it is closed without a
// failed write; a crash or a full disk leaves the old file whole. Appending
// writes in place. A file is created with permission bits 0666 less the
// process's umask; nothing widens them afterwards.
class FileImplStd : public FileImpl {
public:
    FileImplStd() = default;
    ~FileImplStd() override;
    FileImplStd(const FileImplStd&) = delete;
    FileImplStd& operator=(const FileImplStd&) = delete;

    bool OpenRead(const std::string& root, const std::string& name, bool binary) override;
    bool OpenWrite(const std::string& root, const std::string& name, bool binary, bool truncate) override;
    bool GetLine(std::string& out) override;
    int GetBinary(int length, unsigned char* buffer) override;
    void Seek(int offset) override;
    int GetSize() override;
    bool WriteBinary(const unsigned char* buffer, int length) override;
    bool Close() override;

    // The path that was opened (after the case-insensitive lookup).
    const std::string& GetPath() const { return m_path; }

private:
    void FailWrite(int error);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_tempPath;        // set while a truncating write is pending
    bool m_isWriting = false;
    bool m_hasWriteError = false;
};

}
