#pragma once

namespace Tovu {

// A handle on a byte array, handed out by value (for example a member of an
// in-memory archive). An owned array is deleted with the handle; a handle
// that only points at bytes someone else owns leaves them alone and must not
// outlive them.
// A handle can be moved but not copied, so exactly one handle ever deletes
// an owned array: a moved-from handle is empty.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Replaces what the handle holds by a new owned array of size bytes,
    // filled with zeros.
    void Allocate(unsigned int size);
    // Deletes an owned array and points the handle at bytes someone else
    // owns: the handle never deletes them.
    void SetData(unsigned char* data);
    unsigned char* GetData() const { return m_data; }
    bool IsOwned() const { return m_isOwned; }

private:
    void Release();

    unsigned char* m_data = nullptr;
    bool m_isOwned = false;
};

}
