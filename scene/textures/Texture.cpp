/*
 * Holds one picture as a block of pixel rows, fills it from a BMP file or another texture, edits
 * it and hands it to the renderer once. AddAlpha and PadToPowerOfTwo build a new block first and
 * swap it in only when the memory was had, so a failure leaves the old picture whole; Create and
 * CopyRegion give up the old pixels instead. Sides, bits per pixel and stride must change together
 * with the block, because the pixel loops find their rows from them. CreateBinding ends the
 * editing stage by dropping the pixels.
 */
#include "scene/textures/Texture.h"

#include "foundation/render/Image.h"
#include "foundation/files/Localise.h"
#include "foundation/core/StringUtils.h"
#include "foundation/render/TovuGL.h"

#include <cstring>
#include <limits>
#include <new>

namespace Tovu {

namespace {

// Doubling this once more would overflow an int, so NextPowerOfTwo refuses anything larger before
// its loop starts.
constexpr int kLargestPowerOfTwo = 1 << 30;

// An array of size bytes, zero-filled when asked, or null when the memory
// cannot be had.
std::unique_ptr<unsigned char[]> Allocate(size_t size, bool zeroed)
{
    // The empty parentheses set the array to zero; without them the bytes are indeterminate. The
    // nothrow form turns a failed allocation into null, which callers test, instead of an
    // exception.
    unsigned char* bytes = zeroed ? new (std::nothrow) unsigned char[size]() : new (std::nothrow) unsigned char[size];
    return std::unique_ptr<unsigned char[]>(bytes);
}

}

Texture::Texture() = default;

Texture::~Texture()
{
    TovuGL::DestroyTexture(&m_rendererId);
    FreeData();
}

// The old pixels go and the new name is stored before any check, so a texture that failed to load
// is empty but still carries the name that was asked for.
bool Texture::Load(const std::string& fileName)
{
    FreeData();
    m_fileName = fileName;
    if (fileName.size() <= 4)
        return false;
    const std::string extension = GetFileExt(fileName);
    if (ToLower(extension) != "bmp") {
        ReportError("Bad Texture file extension: " + fileName + ": extension is: " + extension);
        return false;
    }
    return LoadBmp(fileName);
}

// Called directly, this leaves the file name alone, and an unreadable file leaves the earlier
// picture in place, since nothing is changed until the reader has returned pixels.
bool Texture::LoadBmp(const std::string& fileName)
{
    int width = 0;
    int height = 0;
    unsigned char* pixels = LoadBMP(fileName.c_str(), &width, &height);
    if (!pixels)
        return false;
    // Takes ownership: the array is later released with delete[], so the reader must have made it
    // with new[].
    m_pixels.reset(pixels);
    m_width = width;
    m_height = height;
    m_bitsPerPixel = 24;
    m_stride = CalcStride(m_width, m_bitsPerPixel);
    if (!IsPowerOfTwo(static_cast<unsigned>(m_width)) || !IsPowerOfTwo(static_cast<unsigned>(m_height))) {
        ReportError(fileName + ": Bitmap is not power of two size.");
        FreeData();
        return false;
    }
    return true;
}

bool Texture::Create(int width, int height, unsigned bitsPerPixel)
{
    FreeData();
    if (width <= 0 || height <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return false;
    const int stride = CalcStride(width, bitsPerPixel);
    if (stride <= 0)
        return false;
    // Both factors become size_t before the product, which can exceed an int: 40000 rows of 160000
    // bytes are 6,400,000,000 bytes.
    std::unique_ptr<unsigned char[]> pixels = Allocate(size_t(height) * size_t(stride), false);
    if (!pixels)
        return false;
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_stride = stride;
    return true;
}

void Texture::FreeData()
{
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
}

bool Texture::IsValid() const
{
    return (m_bitsPerPixel == 24 || m_bitsPerPixel == 32) && m_width != 0 && m_height != 0 && m_pixels;
}

bool Texture::SameSize(const Texture& other) const
{
    return m_width == other.m_width && m_height == other.m_height;
}

// Exchanges bytes 0 and 2 of each pixel in place, so a second call puts the first order back.
// IsValid guarantees at least three bytes per pixel.
bool Texture::SwapRedBlue()
{
    if (!IsValid())
        return false;
    const int bytesPerPixel = int(m_bitsPerPixel / 8);
    for (int row = 0; row < m_height; ++row) {
        unsigned char* pixel = m_pixels.get() + size_t(row) * size_t(m_stride);
        for (int column = 0; column < m_width; ++column, pixel += bytesPerPixel) {
            const unsigned char blue = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = blue;
        }
    }
    return true;
}

// The value is cut to its low eight bits, so 256 would be stored as 0.
bool Texture::SetAlpha(int value)
{
    if (!IsValid() || m_bitsPerPixel != 32)
        return false;
    for (int row = 0; row < m_height; ++row) {
        unsigned char* pixel = m_pixels.get() + size_t(row) * size_t(m_stride);
        for (int column = 0; column < m_width; ++column, pixel += 4)
            pixel[3] = static_cast<unsigned char>(value);
    }
    return true;
}

bool Texture::AddAlpha(int value)
{
    if (!IsValid())
        return false;
    if (m_bitsPerPixel == 32)
        return SetAlpha(value);
    const int stride = CalcStride(m_width, 32);
    if (stride <= 0)
        return false;
    std::unique_ptr<unsigned char[]> widened = Allocate(size_t(m_height) * size_t(stride), false);
    if (!widened)
        return false;
    // One running pointer is enough for the output, because a row of four-byte pixels is already a
    // multiple of 4 and has no padding. The 24-bit source may have some (2 pixels are 6 bytes in a
    // stride of 8), so its pointer is set again for each row.
    unsigned char* out = widened.get();
    for (int row = 0; row < m_height; ++row) {
        const unsigned char* pixel = m_pixels.get() + size_t(row) * size_t(m_stride);
        for (int column = 0; column < m_width; ++column, pixel += 3) {
            *out++ = pixel[0];
            *out++ = pixel[1];
            *out++ = pixel[2];
            *out++ = static_cast<unsigned char>(value);
        }
    }
    m_pixels = std::move(widened);
    m_bitsPerPixel = 32;
    m_stride = stride;
    return true;
}

bool Texture::AlphaFromImage(const Texture& alphaImage)
{
    // Equal sides are required because the loops below index both images with this texture's width
    // and height.
    if (!IsValid() || !alphaImage.IsValid() || !SameSize(alphaImage))
        return false;
    // Makes room for the fourth byte. From here on this texture has 32 bits per pixel, which the
    // step of 4 below relies on; the alpha image may still have three bytes per pixel and has its
    // own step and stride.
    if (!AddAlpha(0))
        return false;
    const int alphaBytes = int(alphaImage.m_bitsPerPixel / 8);
    for (int row = 0; row < m_height; ++row) {
        unsigned char* pixel = m_pixels.get() + size_t(row) * size_t(m_stride);
        const unsigned char* source = alphaImage.m_pixels.get() + size_t(row) * size_t(alphaImage.m_stride);
        for (int column = 0; column < m_width; ++column, pixel += 4, source += alphaBytes)
            pixel[3] = static_cast<unsigned char>((int(source[0]) + int(source[1]) + int(source[2])) / 3);
    }
    return true;
}

int Texture::GetPixelBrightness(int x, int y) const
{
    // Height maps read images the caller chose; a place outside the image, or
    // an image already uploaded, reads as black rather than past the array.
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const unsigned char* row = m_pixels.get() + size_t(y) * size_t(m_stride);
    if (m_bitsPerPixel == 8)
        return row[x];
    const unsigned char* pixel = row + size_t(x) * (m_bitsPerPixel / 8);
    return (int(pixel[0]) + int(pixel[1]) + int(pixel[2])) / 3;
}

// A call without pixels returns before the flag is set, so a texture filled later can still be
// uploaded.
void Texture::CreateBinding(int kind)
{
    if (!m_pixels || m_isUploaded)
        return;
    m_isUploaded = true;
    TovuGL::CreateTexture(&m_rendererId, kind != 0, m_bitsPerPixel == 32, m_width, m_height, m_pixels.get());
    // Only the pixel memory goes: the sides stay known after the upload, as
    // fonts measure their glyph cells from the width of a sheet that is
    // already uploaded.
    m_pixels.reset();
}

void Texture::Bind() const
{
    TovuGL::UseTexture(m_rendererId);
}

int Texture::NextPowerOfTwo(int n)
{
    if (n <= 1)
        return n;
    if (n > kLargestPowerOfTwo)
        return 0;
    // Doubles until n is reached: 100 gives 128, while 64 stays 64.
    int power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

int Texture::CalcStride(int width, unsigned bitsPerPixel)
{
    if (width <= 0)
        return 0;
    // At most (2^31 - 1) * (2^32 - 1) / 8: no overflow in 64 bits.
    const long long bytes = (long long)width * bitsPerPixel / 8;
    // Adding 3 and clearing the two lowest bits rounds up to a multiple of 4: 5 pixels of 24 bits
    // are 15 bytes, and 18 with those bits cleared is 16.
    const long long stride = (bytes + 3) & ~3LL;
    return stride > std::numeric_limits<int>::max() ? 0 : int(stride);
}

void Texture::PadToPowerOfTwo()
{
    if (!m_pixels)
        return;
    const int newWidth = NextPowerOfTwo(m_width);
    const int newHeight = NextPowerOfTwo(m_height);
    if (newWidth == m_width && newHeight == m_height)
        return;
    const int newStride = CalcStride(newWidth, m_bitsPerPixel);
    // Sides beyond the largest power of two an int holds cannot be padded.
    if (newWidth <= 0 || newHeight <= 0 || newStride <= 0)
        return;
    // The memory must start as zeros, since only the old picture's bytes are copied in and the
    // rest is the padding.
    std::unique_ptr<unsigned char[]> padded = Allocate(size_t(newHeight) * size_t(newStride), true);
    if (!padded)
        return;
    const size_t rowBytes = size_t(m_width) * (m_bitsPerPixel / 8);
    // The first stored row is the bottom of the picture, so the old rows move up to stay at the
    // top. For 100 by 50 grown to 128 by 64 the shift is 14: row 0 goes to row 14, row 49 to row
    // 63, and rows 0 to 13 stay zero.
    const int rowShift = newHeight - m_height;
    for (int row = 0; row < m_height; ++row)
        std::memcpy(padded.get() + size_t(row + rowShift) * size_t(newStride),
                    m_pixels.get() + size_t(row) * size_t(m_stride), rowBytes);
    m_pixels = std::move(padded);
    m_width = newWidth;
    m_height = newHeight;
    m_stride = newStride;
    m_fileName.clear();
    m_isUploaded = false;
}

void Texture::CopyRegion(const Texture& source, int x, int y, int w, int h)
{
    // Create frees this texture's pixels before the copy, so a texture cannot be its own source.
    if (&source == this)
        return;
    if (w > source.m_width - x)
        w = source.m_width - x;
    if (h > source.m_height - y)
        h = source.m_height - y;
    // Create comes last in the test, so it runs only for a rectangle that lies inside the source.
    // In the other cases the destination is emptied and does not keep its earlier picture.
    if (!source.m_pixels || x < 0 || y < 0 || w <= 0 || h <= 0 || !Create(w, h, source.m_bitsPerPixel)) {
        FreeData();
        return;
    }
    const size_t bytesPerPixel = source.m_bitsPerPixel / 8;
    // Turns y, counted from the top, into a stored row counted from the bottom: with a source 64
    // high, y 0 and h 16 give 48, so stored rows 48 to 63 are copied.
    const int firstRow = source.m_height - y - h;
    for (int row = 0; row < h; ++row)
        std::memcpy(m_pixels.get() + size_t(row) * size_t(m_stride),
                    source.m_pixels.get() + size_t(row + firstRow) * size_t(source.m_stride) + size_t(x) * bytesPerPixel,
                    size_t(w) * bytesPerPixel);
    m_fileName.clear();
    m_isUploaded = false;
}

// Rows are matched in stored order, so images of different heights are lined up at their bottom
// left corners.
void Texture::AndMask(const Texture& mask)
{
    if (!m_pixels || !mask.m_pixels)
        return;
    const int bytesPerPixel = int(m_bitsPerPixel / 8);
    const int maskBytesPerPixel = int(mask.m_bitsPerPixel / 8);
    const int width = m_width < mask.m_width ? m_width : mask.m_width;
    const int height = m_height < mask.m_height ? m_height : mask.m_height;
    // With a 24-bit mask on a 32-bit picture this is 3, so the alpha byte keeps its value.
    const int bytes = bytesPerPixel < maskBytesPerPixel ? bytesPerPixel : maskBytesPerPixel;
    for (int row = 0; row < height; ++row) {
        unsigned char* pixel = m_pixels.get() + size_t(row) * size_t(m_stride);
        const unsigned char* maskPixel = mask.m_pixels.get() + size_t(row) * size_t(mask.m_stride);
        for (int column = 0; column < width; ++column, pixel += bytesPerPixel, maskPixel += maskBytesPerPixel) {
            for (int b = 0; b < bytes; ++b)
                pixel[b] &= maskPixel[b];
        }
    }
}

}
