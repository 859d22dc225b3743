// Writes the game's icon as PNG files for the desktop's menus,
// OUTPUT_FOLDER/tovu-kolbrin-SIZE.png for each size given (in pixels, 16
// to 1024).
// Usage: tovu-icongen OUTPUT_FOLDER SIZE...
#include "tools/icongen/IconArt.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kTool = "tovu-icongen";

// An RGBA PNG of the rows, with no time or text chunks, so that the same
// picture always gives the same file. False after a message.
bool WritePng(const std::string& path, int size, const std::vector<uint8_t>& pixels)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", kTool, path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set between setjmp and a possible longjmp back to it.
    volatile bool isWritten = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y)
            png_write_row(png, pixels.data() + static_cast<size_t>(y) * size * 4);
        png_write_end(png, nullptr);
        isWritten = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        isWritten = false;
    if (!isWritten)
        std::fprintf(stderr, "%s: writing %s failed\n", kTool, path.c_str());
    return isWritten;
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: %s OUTPUT_FOLDER SIZE...\n", kTool);
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end || size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: bad size %s (16 to 1024)\n", kTool, argv[i]);
            return 2;
        }
        const std::string path = folder + "/tovu-kolbrin-" + std::to_string(size) + ".png";
        if (!WritePng(path, static_cast<int>(size), Tovu::IconGen::DrawIcon(static_cast<int>(size))))
            return 1;
    }
    return 0;
}
