#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>
#include <vector>

namespace Tovu {

// The source or sink of a File's bytes: a plain file, a memory buffer or a
// member of the open glue archive. Every read goes through the back end, so
// a back end that serves a window of a larger stream (an archive member)
// bounds its reads to that window itself.
//
// Writing is checked: once a write has failed the back end keeps failing
// (the error is sticky) and Close() answers false, so a caller can never
// take a truncated file for a saved one.
class FileImpl : public Shareable {
public:
    ~FileImpl() override = default;

    virtual bool OpenRead(const std::string& root, const std::string& name, bool binary) = 0;
    // True when the back end knows, without any report, that name cannot be
    // opened for reading. A back end whose failing open reports nothing
    // answers false and lets the open tell.
    virtual bool IsKnownMissing(const std::string& /*root*/, const std::string& /*name*/) { return false; }
    // Truncates, or appends when truncate is false.
    virtual bool OpenWrite(const std::string& root, const std::string& name, bool binary, bool truncate) = 0;
    // One text line without its line end; false at the end of the data.
    virtual bool GetLine(std::string& out) = 0;
    // The number of bytes read into buffer, at most length; 0 at the end.
    virtual int GetBinary(int length, unsigned char* buffer) = 0;
    // Moves the read position to a byte offset from the start of the data.
    virtual void Seek(int offset) = 0;
    virtual int GetSize() = 0;
    virtual bool WriteBinary(const unsigned char* buffer, int length) = 0;
    // Finishes the file: everything written is in place when this answers
    // true. False (after a report) when any write failed. Destruction closes
    // too, for owners that do not ask.
    virtual bool Close() { return true; }
};

// Archive members are served by a back end that the archive code installs
// when an archive is open; the file layer reaches it only through these
// hooks, which are null while no archive is in use.
struct GlueAccess {
    // A fresh back end reading members of the open archive.
    SharedPtr<FileImpl> (*makeImpl)() = nullptr;
    // Appends the archive's member names in directory order.
    void (*listMembers)(std::vector<std::string>& names) = nullptr;
};

void SetGlueAccess(const GlueAccess& access);
const GlueAccess& GetGlueAccess();
// True when archive members are served (the hooks are installed).
bool IsGlueInUse();

}
