/*
 * Builds a BMP in memory by asking a callback for each pixel, then hands the finished bytes to
 * WriteToolFile. Header and rows are only ever appended, so the sizes are worked out before the
 * first byte goes out.
 */
#include "tools/common/BmpWriter.h"

#include "tools/common/ToolFile.h"

namespace Tovu {

namespace {

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}

std::vector<uint8_t> EncodeBmp(int width, int height, const BmpPixelFunc& pixel)
{
    // Rounds the row up to a multiple of four: width 5 needs 15 bytes, 15 + 3 = 18 is masked to
    // 16, and one pad byte follows.
    const uint32_t rowSize = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowSize * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutLE(out, 54 + dataSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(width), 4);
    // A positive height tells readers that the bottom row comes first, matching y = 0 being
    // written first below.
    PutLE(out, uint32_t(height), 4);
    PutLE(out, 1, 2);         // planes
    PutLE(out, 24, 2);        // bits per pixel
    PutLE(out, 0, 4);         // no compression
    PutLE(out, dataSize, 4);
    PutLE(out, 2835, 4);      // 72 dpi
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BmpRgb c = pixel(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowSize; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteBmp(const char* tool, const std::string& path, int width, int height, const BmpPixelFunc& pixel)
{
    return WriteToolFile(tool, path, EncodeBmp(width, height, pixel));
}

}
