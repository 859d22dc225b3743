/*
 * Checks that LoadBMP hands back pixel bytes just as the file stores them and that SavePng and
 * EncodePng turn a bottom-up RGB buffer into an upright PNG. Broken and valid BMPs are built in
 * memory by MakeBmp, written to a temporary folder and read back through File, whose root the
 * ImageFiles fixture redirects and later restores. PNG results are decoded with libpng or examined
 * as raw bytes. Printed messages are checked by capturing stdout, and a capture must be collected
 * before the next one starts.
 */
#include "foundation/render/Image.h"

#include "foundation/files/File.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Stores value with its low byte first, as BMP fields need: 256 in 4 bytes becomes 00 01 00 00. It
// overwrites in place, so bytes must already reach at + width.
void Put(std::string& bytes, size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A BMP header (file header and a 40-byte info header) followed by dataSize
// pixel bytes (by default as many as the size needs). The pixels start at the
// data offset when that lies between the header fields and 1 MiB; otherwise
// the offset field lies and the bytes follow a plain 54-byte header.
std::string MakeBmp(int32_t width, int32_t height, int bits = 24, uint32_t dataOffset = 54, int dataSize = -1)
{
    // Each row is rounded up to a multiple of 4 bytes: width 1 gives 3 and then 4, width 2 gives 6
    // and then 8. Tests with a negative or huge size must pass dataSize themselves, since this
    // product would wrap.
    if (dataSize < 0)
        dataSize = static_cast<int>(((uint32_t(width) * 3 + 3) & ~3u) * uint32_t(height));
    // The last field written ends at byte 30, so 30 is the lowest offset at which pixels do not
    // overwrite a field. An offset of 20 or 0xfffffff0 goes into the header only and does not size
    // the buffer.
    const size_t start = (dataOffset >= 30 && dataOffset <= (1u << 20)) ? dataOffset : 54;
    std::string bytes(std::max<size_t>(start, 54) + dataSize, '\0');
    bytes.resize(start + dataSize);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    Put(bytes, 10, dataOffset, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<uint32_t>(width), 4);
    Put(bytes, 22, static_cast<uint32_t>(height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, static_cast<uint32_t>(bits), 2);
    // The value depends on the position, and as 7 is odd the pattern repeats only after 256 bytes,
    // so pixels read from a slightly wrong offset do not match. Byte 54 holds 378 mod 256 = 122.
    for (size_t i = start; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Image files are read through File with the file root put before the name;
// each test points the root at a temporary folder of its own.
class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        m_oldRoot = File::GetRoot();
        File::SetRoot(m_dir.Path());
    }
    void TearDown() override { File::SetRoot(m_oldRoot); }

    // Sizes start at -1, a value no test file holds, so a test can tell whether LoadBMP wrote
    // them.
    struct Loaded {
        std::unique_ptr<unsigned char[]> pixels;
        int width = -1;
        int height = -1;
        std::string output;
    };

    // Takes ownership of the array LoadBMP returns; pixels stays null when loading fails. The
    // capture spans just that call, so output holds what was printed during the load.
    Loaded Load(const std::string& name)
    {
        Loaded result;
        testing::internal::CaptureStdout();
        result.pixels.reset(LoadBMP(name.c_str(), &result.width, &result.height));
        result.output = testing::internal::GetCapturedStdout();
        return result;
    }

    TestTempDir m_dir;
    std::string m_oldRoot;
};

TEST(Image, IsPowerOfTwo)
{
    for (unsigned n = 1; n <= 4096; n *= 2)
        EXPECT_TRUE(IsPowerOfTwo(n)) << n;
    // 8192 and 0x80000000 are powers of two and still refused, because the accepted range ends at
    // 4096. The 8192 wide bitmap further down is refused at the same bound.
    for (unsigned n : {0u, 3u, 6u, 100u, 4095u, 4097u, 8192u, 0x80000000u, 0xffffffffu})
        EXPECT_FALSE(IsPowerOfTwo(n)) << n;
}

TEST_F(ImageFiles, LoadsRowsAsStoredWithTheirPadding)
{
    // 2 by 2: rows of 6 pixel bytes and 2 of padding, bottom row first.
    std::string bmp = MakeBmp(2, 2);
    const std::string pixels("\x01\x02\x03\x04\x05\x06\0\0\x11\x12\x13\x14\x15\x16\0\0", 16);
    bmp.replace(54, 16, pixels.data(), 16);
    m_dir.Write("small.bmp", bmp);
    const Loaded loaded = Load("small.bmp");
    ASSERT_TRUE(loaded.pixels) << loaded.output;
    EXPECT_EQ(loaded.output, "");
    EXPECT_EQ(loaded.width, 2);
    EXPECT_EQ(loaded.height, 2);
    // All 16 bytes are compared: the buffer keeps 8 bytes a row, padding included, in file order
    // and with no channels swapped.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.pixels.get()), 16), pixels);
}

TEST_F(ImageFiles, LoadsSizesAndSkipsWhatLiesBeforeTheData)
{
    // The fourth case leaves 1024 unused bytes between header and pixels. The last starts the
    // pixels at 30, inside the usual 54-byte header, so the loader must follow the offset field
    // rather than a fixed position.
    const struct { int width, height; uint32_t dataOffset; } kCases[] = {
        {256, 128, 54}, {1, 1, 54}, {4096, 1, 54}, {8, 4, 54 + 1024}, {4, 4, 30}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dataOffset));
        const std::string bmp = MakeBmp(c.width, c.height, 24, c.dataOffset);
        m_dir.Write("image.bmp", bmp);
        const Loaded loaded = Load("image.bmp");
        ASSERT_TRUE(loaded.pixels) << loaded.output;
        EXPECT_EQ(loaded.width, c.width);
        EXPECT_EQ(loaded.height, c.height);
        const size_t size = bmp.size() - c.dataOffset;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.pixels.get()), size), bmp.substr(c.dataOffset));
    }
}

TEST_F(ImageFiles, RefusesBrokenFilesWithAMessage)
{
    const std::string good = MakeBmp(4, 4);
    std::string mb = good;
    mb[0] = 'M';
    mb[1] = 'B';
    // The outputs show how far LoadBMP got: signature, header and bit depth are checked before
    // width and height are written, the size limit and the pixel data after. The "absurd size"
    // case has powers of two whose byte count would not fit in 32 bits, so it must fail on its
    // size. "Large but empty" passes the size test, needs 4096 * 12288 = 50331648 bytes and has 3.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
        int width, height;  // written to the outputs, -1 when left alone
    } kCases[] = {
        {"short file header", good.substr(0, 10), "Couldn't load .BMP file header: bad.bmp\n", -1, -1},
        {"MB signature", mb, "Apparently not a .BMP file: bad.bmp\n", -1, -1},
        {"header cut short", good.substr(0, 40), "Couldn't read .BMP file header: bad.bmp\n", -1, -1},
        {"data offset inside the header fields", MakeBmp(4, 4, 24, 20), "Couldn't read .BMP file header: bad.bmp\n",
         -1, -1},
        {"data offset past the end", MakeBmp(4, 4, 24, 0xfffffff0u, 0), "Couldn't read .BMP file header: bad.bmp\n",
         -1, -1},
        {"32-bit", MakeBmp(4, 4, 32), "Bad bits per pixel!\n.BMP file is not 24-bit: bad.bmp\n", -1, -1},
        {"8-bit", MakeBmp(4, 4, 8), "Bad bits per pixel!\n.BMP file is not 24-bit: bad.bmp\n", -1, -1},
        {"100 by 64", MakeBmp(100, 64), "bad.bmp: Bitmap is not power of two size.\n", 100, 64},
        {"64 by 100", MakeBmp(64, 100), "bad.bmp: Bitmap is not power of two size.\n", 64, 100},
        {"width 0", MakeBmp(0, 4), "bad.bmp: Bitmap is not power of two size.\n", 0, 4},
        {"8192 wide", MakeBmp(8192, 1), "bad.bmp: Bitmap is not power of two size.\n", 8192, 1},
        {"top-down", MakeBmp(4, -4, 24, 54, 48), "bad.bmp: Bitmap is not power of two size.\n", 4, -4},
        {"absurd size", MakeBmp(0x40000000, 0x40000000, 24, 54, 16), "bad.bmp: Bitmap is not power of two size.\n",
         0x40000000, 0x40000000},
        {"body cut short", good.substr(0, good.size() - 1), "Couldn't read .BMP data: bad.bmp\n", 4, 4},
        {"no body", good.substr(0, 54), "Couldn't read .BMP data: bad.bmp\n", 4, 4},
        {"large but empty", MakeBmp(4096, 4096, 24, 54, 3), "Couldn't read .BMP data: bad.bmp\n", 4096, 4096},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_dir.Write("bad.bmp", c.bytes);
        const Loaded loaded = Load("bad.bmp");
        EXPECT_FALSE(loaded.pixels);
        EXPECT_EQ(loaded.output, c.message);
        EXPECT_EQ(loaded.width, c.width);
        EXPECT_EQ(loaded.height, c.height);
    }
}

TEST_F(ImageFiles, MissingFileIsReported)
{
    const Loaded loaded = Load("nowhere.bmp");
    EXPECT_FALSE(loaded.pixels);
    EXPECT_NE(loaded.output.find("Couldn't open .BMP file: nowhere.bmp\n"), std::string::npos) << loaded.output;
}

struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
};

// Reads a picture back with libpng's simplified API, independently of the functions under test. On
// failure ok stays false, so callers check it before the pixels.
DecodedPng DecodePng(const std::string& path)
{
    DecodedPng decoded;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return decoded;
    // The format must be chosen before the size is computed, as PNG_IMAGE_SIZE depends on it: 2 by
    // 2 in RGB needs 12 bytes. The row stride of 0 passed below means tightly packed rows.
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    decoded.ok = png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    return decoded;
}

// The chunk types of a PNG file, in order.
std::vector<std::string> ChunkTypes(const std::string& bytes)
{
    std::vector<std::string> types;
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // Chunk lengths are big-endian; the uint8_t casts keep bytes above 127 from being
        // sign-extended.
        const uint32_t length = uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                                uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
        types.push_back(bytes.substr(at + 4, 4));
        // The length covers the data alone; length field, type and checksum add 12. From IHDR at 8
        // with 13 data bytes, the next chunk is at 33.
        at += 12 + length;
    }
    return types;
}

TEST_F(ImageFiles, SavePngShowsTheBufferUpright)
{
    // Bottom row first: red, green; then the top row: blue, white.
    const unsigned char rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::string path = m_dir.Path() + "shot.png";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SavePng(2, 2, rgb, path.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const DecodedPng png = DecodePng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 2);
    // The rows change places while the pixels within each keep their order.
    const std::vector<unsigned char> upright = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(png.rgb, upright);

    const std::string bytes = m_dir.Read("shot.png");
    // The signature (8) and the whole IHDR chunk (25) end at 33, so the fixed offsets below lie
    // within the file. The bit depth follows the signature, 8 bytes of length and type and 8 of
    // width and height, hence 24.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 2);  // colour type RGB
    EXPECT_EQ(bytes[28], 0);  // no interlacing
    const std::vector<std::string> types = ChunkTypes(bytes);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    for (size_t i = 1; i + 1 < types.size(); ++i)
        EXPECT_EQ(types[i], "IDAT");
}

// The zlib stream in the first IDAT starts with its header: the method byte
// (deflate, 8, in its low four bits), then a byte whose top two bits name
// the level: 3 for the best (9, the default), 0 for the fastest (1). Either
// way the picture reads back the same.
TEST_F(ImageFiles, SavePngCompressesAtTheBestUnlessToldTheFastest)
{
    const unsigned char rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const struct {
        const char* name;
        bool isFastest;
        int levelBits;
    } kCases[] = {{"best.png", false, 3}, {"fastest.png", true, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.Path() + c.name;
        // The best case leaves out the last argument, so it tests the default level.
        ASSERT_TRUE(c.isFastest ? SavePng(2, 2, rgb, path.c_str(), kPngFastestCompression)
                                : SavePng(2, 2, rgb, path.c_str()));
        const std::string bytes = m_dir.Read(c.name);
        // Signature (8), IHDR (12 + 13), then the IDAT's length and type.
        const size_t idat = 8 + 25;
        ASSERT_GT(bytes.size(), idat + 10);
        ASSERT_EQ(bytes.substr(idat + 4, 4), "IDAT");
        EXPECT_EQ(uint8_t(bytes[idat + 8]) & 15, 8);
        // The shift leaves the top two bits: 0xda gives 3 and 0x01 gives 0.
        EXPECT_EQ(uint8_t(bytes[idat + 9]) >> 6, c.levelBits);
        const DecodedPng png = DecodePng(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.rgb, std::vector<unsigned char>({0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    }
}

TEST_F(ImageFiles, SavePngReportsFailure)
{
    const unsigned char rgb[3] = {1, 2, 3};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string zeroWidth = m_dir.Path() + "zero.png";
    EXPECT_FALSE(SavePng(0, 1, rgb, zeroWidth.c_str()));
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The two streams differ: SavePng's own report goes to stdout, libpng's error to stderr.
    EXPECT_EQ(output, "Failed to save png at writepng_init\nr: 2\n");
    EXPECT_NE(errors.find("writepng libpng error: "), std::string::npos) << errors;

    const std::string noFolder = m_dir.Path() + "missing/shot.png";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SavePng(1, 1, rgb, noFolder.c_str()));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ImageFiles, EncodePngGivesTheBytesSavePngWritesAndReportsNothing)
{
    // 3 by 2, an odd row length: bottom row red, green, blue; top row grey.
    const unsigned char rgb[18] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const std::string path = m_dir.Path() + "saved.png";
    ASSERT_TRUE(SavePng(3, 2, rgb, path.c_str()));
    // Old contents must be replaced, not appended to, and the failed call below must leave the
    // vector empty.
    std::vector<unsigned char> bytes = {1, 2, 3};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(EncodePng(3, 2, rgb, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), m_dir.Read("saved.png"));

    EXPECT_FALSE(EncodePng(0, 1, rgb, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("writepng libpng error: "), std::string::npos);
}

}
}

namespace Tovu {
namespace {

// The texture tool's BMPs are read back by the engine's own reader.
TEST(Image, GeneratedTexturesLoad)
{
    const char* buildDir = std::getenv("TOVU_BUILD_DIR");
    // Checked before use, because building a std::string from a null pointer is undefined.
    ASSERT_NE(buildDir, nullptr);
    const std::string oldRoot = File::GetRoot();
    File::SetRoot(std::string(buildDir) + "/gen/data");
    const struct { const char* name; int size; } kTextures[] = {
        {"checker.bmp", 64}, {"grass.bmp", 128}, {"gradient.bmp", 64}, {"wh8.bmp", 8}, {"shadow_a.bmp", 64}};
    for (const auto& t : kTextures) {
        SCOPED_TRACE(t.name);
        int width = 0;
        int height = 0;
        testing::internal::CaptureStdout();
        std::unique_ptr<unsigned char[]> pixels(LoadBMP(t.name, &width, &height));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(pixels);
        EXPECT_EQ(width, t.size);
        EXPECT_EQ(height, t.size);
    }
    File::SetRoot(oldRoot);
}

}
}
