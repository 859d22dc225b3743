#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovu {

struct BmpRgb {
    uint8_t r, g, b;
};

// Colour of pixel (x, y), y counted from the bottom row as the file stores
// its rows.
using BmpPixelFunc = std::function<BmpRgb(int x, int y)>;

// The bytes of an uncompressed 24-bit BMP, the only image format the engine
// reads: the common 40-byte info header, data at offset 54, rows bottom
// first, pixels blue, green, red, each row padded to four bytes, 72 dpi.
// The same picture always gives the same bytes.
std::vector<uint8_t> EncodeBmp(int width, int height, const BmpPixelFunc& pixel);

// Encodes the picture and writes it to path; false after a message that
// starts with the tool's name.
bool WriteBmp(const char* tool, const std::string& path, int width, int height, const BmpPixelFunc& pixel);

}
