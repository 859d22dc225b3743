/*
 * Averages blocks of pixels by adding up the channels for one output row at a time and dividing by
 * the block's area. An image whose buffer is too short for its size gives an empty picture, and a
 * factor larger than a side gives one without pixels.
 */
#include "gameflow/screenshots/ShrinkImage.h"

#include <cstddef>
#include <cstdint>

namespace Tovu {

RgbImage ShrinkImage(const RgbImage& image, int factor)
{
    if (factor < 1)
        factor = 1;
    RgbImage small;
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return small;
    // Whole division drops the rest: 1000 by 301 at factor 4 gives 250 by 75, and the last input
    // row is not read.
    small.width = image.width / factor;
    small.height = image.height / factor;
    small.rgb.resize(static_cast<size_t>(small.width) * static_cast<size_t>(small.height) * 3);
    const size_t inRowBytes = static_cast<size_t>(image.width) * 3;
    // 64-bit sums: a block as large as a big window overflows 32 bits.
    const std::uint64_t blockArea = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    // One row of block sums at a time, so the input is read row by row.
    std::vector<std::uint64_t> sums(static_cast<size_t>(small.width) * 3);
    unsigned char* out = small.rgb.data();
    for (int y = 0; y < small.height; ++y) {
        sums.assign(sums.size(), 0);
        for (int i = 0; i < factor; ++i) {
            const unsigned char* in = image.rgb.data() + inRowBytes * static_cast<size_t>(y * factor + i);
            std::uint64_t* sum = sums.data();
            for (int x = 0; x < small.width; ++x, sum += 3)
                for (int j = 0; j < factor; ++j, in += 3) {
                    sum[0] += in[0];
                    sum[1] += in[1];
                    sum[2] += in[2];
                }
        }
        // At factor 2, reds of 10, 20, 30 and 41 sum to 101, and 101 / 4 is stored as 25.
        for (std::uint64_t total : sums)
            *out++ = static_cast<unsigned char>(total / blockArea);
    }
    return small;
}

}
