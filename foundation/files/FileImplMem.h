#pragma once
#include "foundation/files/FileImpl.h"

#include <string>
#include <vector>

namespace Tovu {

// A byte buffer read and written like a file (a zoo being uploaded or just
// downloaded). Opening does not clear the data; writes append to it.
class FileImplMem : public FileImpl {
public:
    bool OpenRead(const std::string& root, const std::string& name, bool binary) override;
    bool OpenWrite(const std::string& root, const std::string& name, bool binary, bool truncate) override;
    // Text: a CR or LF ends the line, and one CR or LF right after it is
    // taken too. Binary: a 0 byte ends the line.
    bool GetLine(std::string& out) override;
    int GetBinary(int length, unsigned char* buffer) override;
    void Seek(int offset) override;
    int GetSize() override;
    bool WriteBinary(const unsigned char* buffer, int length) override;

    std::vector<unsigned char>& GetBuffer() { return m_data; }
    // The data becomes the bytes of text; the position is left alone (the
    // next open puts it at 0).
    void SetData(const std::string& text);
    void SetBuffer(const std::vector<unsigned char>& bytes);

private:
    size_t BytesLeft() const;

    std::vector<unsigned char> m_data;
    int m_position = 0;
    bool m_isBinary = false;
};

}
