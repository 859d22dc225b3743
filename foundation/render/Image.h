#pragma once

#include <vector>

namespace Tovu {

// Image sides accepted for textures: 1, 2, 4, ... 4096. 0 and 8192 are not.
bool IsPowerOfTwo(unsigned n);

// Reads an uncompressed 24-bit BMP whose sides pass IsPowerOfTwo, through
// File (from the glue archive when one is open, the file root put before the
// name). Returns the pixel bytes as stored: bottom row first, blue, green,
// red, each row padded to a multiple of four bytes; the caller frees them
// with delete[]. On failure a message naming the file goes to standard output
// and the result is null. width and height are written on success, and also
// when the bitmap is 24-bit but its size is refused.
unsigned char* LoadBMP(const char* name, int* width, int* height);

// zlib's compression levels: the game's pictures are written at the best; a
// picture only looked at, such as a test's, may be written many times faster
// at the fastest.
constexpr int kPngBestCompression = 9;
constexpr int kPngFastestCompression = 1;

// Writes an 8-bit RGB PNG (compression level 9 unless told otherwise: zlib's
// 0 to 9, or -1 for its default; another level fails with a message; no
// chunks beyond the image) from rgb: height rows of exactly width * 3 bytes,
// bottom row first, as TovuGL::GetScreenshot delivers a frame. The PNG shows
// the picture upright. False after a message when the file could not be
// written completely; what was written before the failure stays on disk.
bool SavePng(int width, int height, const unsigned char* rgb, const char* path,
             int compressionLevel = kPngBestCompression);

// The PNG file SavePng would write, into bytes (replacing what they held).
// Reports nothing, so any thread may encode: false, with bytes empty, when
// libpng fails (its message goes to standard error, as for SavePng).
bool EncodePng(int width, int height, const unsigned char* rgb, std::vector<unsigned char>& bytes);

}
