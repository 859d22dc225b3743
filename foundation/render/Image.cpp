#include "foundation/render/Image.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <string>

namespace Tovu {

namespace {

void Report(const std::string& text)
{
    ReportError(text);
}

// The BMP header fields the reader uses, little-endian whatever the host.
constexpr int kFileHeaderSize = 14;
// Width, height, planes and bit count end 16 bytes into the info header.
constexpr int kInfoFieldsSize = 16;

uint32_t ReadU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t ReadI32(const unsigned char* p)
{
    return static_cast<int32_t>(ReadU32(p));
}

unsigned ReadU16(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

// libpng's error handler: tells what went wrong and abandons the step in
// progress through the jump buffer that step set.
void PngError(png_structp png, png_const_charp message)
{
    std::fprintf(stderr, "writepng libpng error: %s\n", message);
    longjmp(png_jmpbuf(png), 1);
}

// Each step below that libpng can abandon runs in a function of its own with
// only plain locals, so the long jump skips no destructors.

// Returns 0, or 2 after a libpng error. The output is set up before.
int PngInit(png_structp png, png_infop info, int width, int height, int compressionLevel)
{
    if (setjmp(png_jmpbuf(png)))
        return 2;
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    return 0;
}

int PngRow(png_structp png, const unsigned char* row)
{
    if (setjmp(png_jmpbuf(png)))
        return 2;
    png_write_row(png, row);
    return 0;
}

int PngFinish(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return 2;
    png_write_end(png, nullptr);
    return 0;
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp)
{
}

void ReportPngFailure(const char* step, int code)
{
    Report(std::string("Failed to save png at ") + step);
    std::cout << "r: " << code << std::endl;
}

}

bool IsPowerOfTwo(unsigned n)
{
    return n >= 1 && n <= 4096 && (n & (n - 1)) == 0;
}

unsigned char* LoadBMP(const char* name, int* width, int* height)
{
    const std::string fileName = name;
    File file(false, 1);
    if (!file.OpenRead(fileName, true, true)) {
        Report("Couldn't open .BMP file: " + fileName);
        return nullptr;
    }
    unsigned char header[kFileHeaderSize];
    if (file.GetBinary(kFileHeaderSize, header) < kFileHeaderSize) {
        Report("Couldn't load .BMP file header: " + fileName);
        return nullptr;
    }
    if (header[0] != 'B' || header[1] != 'M') {
        Report("Apparently not a .BMP file: " + fileName);
        return nullptr;
    }
    // Only the first fields of the info header are used; whatever lies
    // between them and the pixel data (a larger info header, a colour table)
    // is skipped. An offset that leaves no room for those fields, or that
    // points past the end of the file, cannot be a bitmap's.
    const uint32_t dataOffset = ReadU32(header + 10);
    const int fileSize = file.GetSize();
    unsigned char info[kInfoFieldsSize];
    if (dataOffset < uint32_t(kFileHeaderSize + kInfoFieldsSize) || fileSize < 0 ||
        dataOffset > uint32_t(fileSize) || file.GetBinary(kInfoFieldsSize, info) < kInfoFieldsSize) {
        Report("Couldn't read .BMP file header: " + fileName);
        return nullptr;
    }
    if (ReadU16(info + 14) != 24) {
        std::printf("Bad bits per pixel!\n");
        Report(".BMP file is not 24-bit: " + fileName);
        return nullptr;
    }
    const int32_t w = ReadI32(info + 4);
    const int32_t h = ReadI32(info + 8);
    *width = w;
    *height = h;
    // A top-down bitmap (negative height) fails here too.
    if (!IsPowerOfTwo(static_cast<unsigned>(w)) || !IsPowerOfTwo(static_cast<unsigned>(h))) {
        Report(fileName + ": Bitmap is not power of two size.");
        return nullptr;
    }
    const size_t rowSize = (size_t(w) * 3 + 3) & ~size_t(3);
    const size_t dataSize = rowSize * size_t(h);
    // A file too short for its pixels is refused before anything is allocated.
    if (size_t(fileSize) - dataOffset < dataSize) {
        Report("Couldn't read .BMP data: " + fileName);
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[dataSize]());
    if (!pixels) {
        Report("Couldn't allocate space for .BMP file (bad size ?) : " + fileName);
        return nullptr;
    }
    file.Seek(static_cast<int>(dataOffset));
    if (file.GetBinary(static_cast<int>(dataSize), pixels.get()) < static_cast<int>(dataSize)) {
        Report("Couldn't read .BMP data: " + fileName);
        return nullptr;
    }
    return pixels.release();
}

bool SavePng(int width, int height, const unsigned char* rgb, const char* path, int compressionLevel)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        Report(std::string("Failed to save png: couldn't create ") + path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png)
        png_init_io(png, file);
    int code = (png && info) ? PngInit(png, info, width, height, compressionLevel) : 4;
    if (code != 0) {
        ReportPngFailure("writepng_init", code);
    } else {
        const size_t rowBytes = static_cast<size_t>(width) * 3;
        for (int i = 0; i < height && code == 0; ++i) {
            code = PngRow(png, rgb + rowBytes * static_cast<size_t>(height - 1 - i));
            if (code != 0)
                ReportPngFailure("writepng_encode_row", code);
        }
        if (code == 0) {
            code = PngFinish(png);
            if (code != 0)
                ReportPngFailure("writepng_encode_finish", code);
        }
    }
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    // A close that fails (a full disk) means the file was not written completely.
    if (std::fclose(file) != 0 && code == 0) {
        Report(std::string("Failed to save png: couldn't write ") + path);
        return false;
    }
    return code == 0;
}

bool EncodePng(int width, int height, const unsigned char* rgb, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png)
        png_set_write_fn(png, &bytes, AppendToBytes, FlushNothing);
    int code = (png && info) ? PngInit(png, info, width, height, kPngBestCompression) : 4;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int i = 0; i < height && code == 0; ++i)
        code = PngRow(png, rgb + rowBytes * static_cast<size_t>(height - 1 - i));
    if (code == 0)
        code = PngFinish(png);
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    if (code != 0)
        bytes.clear();
    return code == 0;
}

}
