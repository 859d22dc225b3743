/*
 * Turns captured window pictures into PNG files and reads PNG files back, both as tightly packed
 * 8-bit RGB rows from the top down; failure comes back as false or as a picture left as
 * constructed.
 */
#include "SmokePng.h"

#include "foundation/render/Image.h"

#include <png.h>

#include <cstdio>
#include <utility>
#include <vector>

bool WritePng(const std::string& path, const SmokeDisplay::Picture& picture)
{
    // The row loop trusts this size: a 4 by 4 picture must hold 48 bytes, row 2 starting at byte
    // 24.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool isWritten = false;
    // A libpng error jumps back here with a nonzero value, skipping to the cleanup with isWritten
    // still false.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        // The pictures are kept for a look at a failure, not for their
        // size: zlib's fastest level spares the running game the time.
        png_set_compression_level(png, Tovu::kPngFastestCompression);
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
        png_write_end(png, nullptr);
        isWritten = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first so that the file is closed even after a failed write; its last flush can
    // fail too.
    return std::fclose(file) == 0 && isWritten;
}

SmokeDisplay::Picture ReadPng(const std::string& path)
{
    SmokeDisplay::Picture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // Set before PNG_IMAGE_SIZE, which computes the buffer from it; libpng converts other colour
    // types to it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}
