/*
 * Keeps a pointer together with a flag saying whether to delete it; new contents go in only after
 * Release, and moving empties the source so that one array is not deleted twice.
 */
#include "foundation/files/ByteBuffer.h"

namespace Tovu {

ByteBuffer::~ByteBuffer()
{
    Release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : m_data(other.m_data), m_isOwned(other.m_isOwned)
{
    other.m_data = nullptr;
    other.m_isOwned = false;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    // Without this test a self-move would delete the array it is meant to keep.
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_isOwned = other.m_isOwned;
        other.m_data = nullptr;
        other.m_isOwned = false;
    }
    return *this;
}

void ByteBuffer::Allocate(unsigned int size)
{
    Release();
    // Size 0 still allocates one byte, so GetData is not null afterwards.
    m_data = new unsigned char[size == 0 ? 1 : size]();
    m_isOwned = true;
}

void ByteBuffer::SetData(unsigned char* data)
{
    Release();
    m_data = data;
    m_isOwned = false;
}

void ByteBuffer::Release()
{
    if (m_isOwned)
        delete[] m_data;
    m_data = nullptr;
    m_isOwned = false;
}

}
