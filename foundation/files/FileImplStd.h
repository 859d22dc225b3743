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
// beside it, of its own to this process (TemporaryPathFor), and renamed over
// the old file when it is closed without a failed write; a crash or a full disk
// leaves the old file whole. Appending writes in place. A failure to open
// for writing, to write or to put the file in place is reported with the
// file's path and the system's reason; a failure to open for reading is not
// (callers probe for files that need not exist). A file is created with permission bits 0666 less the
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
    // Reports the first failure of a write, naming the file, the step that
    // failed when it is not the writing itself, and the system's reason.
    void FailWrite(int error, const std::string& step = std::string());

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_tempPath;        // set while a truncating write is pending
    bool m_isWriting = false;
    bool m_hasWriteError = false;
};

// The temporary file a truncating write of path goes to until it is put in
// place: beside it, named after it and this process's id, so that two copies
// of the program saving one file at once never write into the same one.
std::string TemporaryPathFor(const std::string& path);

}
