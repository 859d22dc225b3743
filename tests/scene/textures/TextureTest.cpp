/*
 * Tests a texture from its pixel array to its upload: row size arithmetic, BMP loading, operations
 * on the pixels, and the calls that reach the renderer. Rows are stored bottom first and padded to
 * a multiple of four bytes, so most checks compute an address from the stride and look at a pixel
 * beyond the first row, where a wrong stride would show. FillFiveByTwo supplies the usual test
 * picture, chosen because its rows do have padding. Tests that hold textures declare a SceneFiles
 * first, so that it is still there when the textures are destroyed.
 */
#include "scene/textures/Texture.h"

#include "tests/support/SceneTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tovu {
namespace {

TEST(Texture, StrideIsRowBytesRoundedUpToFour)
{
    // Two pixels of three bytes make 6, rounded up to 8. 536870911 * 4 = 2147483644 is the largest
    // multiple of four in an int; one pixel more, or rounding 2147483647 up, reaches 2^31 and
    // gives 0. Callers can therefore take 0 as "no such row".
    const struct { int width; unsigned bits; int stride; } kCases[] = {
        {2, 24, 8}, {5, 24, 16}, {5, 32, 20}, {4, 24, 12}, {1, 8, 4}, {0, 24, 0},
        // The widest row an int holds, and rows past it.
        {536870911, 32, 2147483644}, {536870912, 32, 0}, {0x40000001, 32, 0}, {2147483647, 8, 0},
        {-4, 24, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Texture::CalcStride(c.width, c.bits), c.stride);
    }
}

TEST(Texture, NextPowerOfTwo)
{
    // Above 2^30 no power of two fits in an int.
    const struct { int n, power; } kCases[] = {
        {0, 0}, {-3, -3}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128},
        {1073741823, 1073741824}, {1073741824, 1073741824}, {1073741825, 0}, {2147483647, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Texture::NextPowerOfTwo(c.n), c.power);
    }
}

TEST(Texture, CreateRefusesRowsAnIntCannotHold)
{
    // 0x40000001 pixels of four bytes is 2^32 + 4 bytes a row: taken as an
    // int that would be a 4-byte row, and every pixel past the first would
    // lie outside the array.
    SceneFiles files;
    // The last case is small enough but has one bit per pixel, a depth that Create does not
    // accept.
    const struct { int width; unsigned bits; } kCases[] = {{0x40000001, 32}, {2147483647, 24}, {1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.width);
        Texture texture;
        EXPECT_FALSE(texture.Create(c.width, 1, c.bits));
        EXPECT_EQ(texture.GetWidth(), 0);
        EXPECT_EQ(texture.GetPixels(), nullptr);
        EXPECT_FALSE(texture.IsValid());
    }
    Texture texture;
    // Three pixels take 9 bytes, padded to 12.
    ASSERT_TRUE(texture.Create(3, 2, 24));
    EXPECT_EQ(texture.GetStride(), 12);
}

TEST(Texture, LoadChoosesByExtensionInAnyCase)
{
    SceneFiles files;
    files.Write("wood.BMP", SolidBmp(4, 2, {1, 2, 3}));
    // An unsupported extension such as gif is named in a message, while "bm" fails silently. The
    // file name is kept in both cases, even though nothing was loaded.
    const struct { const char* name; bool loads; const char* message; } kCases[] = {
        {"wood.BMP", true, ""},
        {"a.gif", false, "Bad Texture file extension: a.gif: extension is: gif\n"},
        {"a.bm", false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Texture texture;
        testing::internal::CaptureStdout();
        EXPECT_EQ(texture.Load(c.name), c.loads);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(texture.GetFileName(), c.name);
    }
}

TEST(Texture, LoadedBmpKeepsBlueGreenRedRowsBottomFirst)
{
    SceneFiles files;
    files.Write("two.bmp", BmpBytes(2, 2, [](int x, int y) { return Bgr{uint8_t(x), uint8_t(y), 9}; }));
    Texture texture;
    ASSERT_TRUE(texture.Load("two.bmp"));
    EXPECT_TRUE(texture.IsValid());
    EXPECT_EQ(texture.GetBitsPerPixel(), 24u);
    EXPECT_EQ(texture.GetStride(), 8);
    // Two pixels take 6 bytes, but row 1 starts at 8 because of the padding.
    const unsigned char* row1 = texture.GetPixels() + 8;
    EXPECT_EQ(row1[3], 1);   // blue of column 1
    EXPECT_EQ(row1[4], 1);   // green: row 1
    EXPECT_EQ(row1[5], 9);
}

TEST(Texture, MissingOrBrokenFileFailsWithoutCrash)
{
    SceneFiles files;
    // Far shorter than a BMP header, so the reader runs out of data after a correct signature.
    files.Write("short.bmp", "BM\x10\x00");
    for (const char* name : {"none.bmp", "short.bmp"}) {
        SCOPED_TRACE(name);
        Texture texture;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(texture.Load(name));
        EXPECT_NE(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(texture.IsValid());
    }
}

// A 5 by 2 texture at 24 bits has a padded stride of 16 bytes; pixel (x, y)
// holds x, y, 100 + x.
void FillFiveByTwo(Texture& texture)
{
    ASSERT_TRUE(texture.Create(5, 2, 24));
    // Fills the padding too: byte 15 of each row stays 0xee unless an operation writes past the
    // five pixels.
    std::memset(texture.GetPixels(), 0xee, size_t(texture.GetStride()) * 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            unsigned char* p = texture.GetPixels() + y * texture.GetStride() + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(100 + x);
        }
    }
}

TEST(Texture, SwapRedBlueSkipsRowPadding)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    FillFiveByTwo(texture);
    ASSERT_TRUE(texture.SwapRedBlue());
    // Row 1 starts at byte 16. Its last pixel goes from 4, 1, 104 to 104, 1, 4, and byte 15 just
    // after it is padding.
    const unsigned char* row1 = texture.GetPixels() + 16;
    EXPECT_EQ(row1[4 * 3 + 0], 104);
    EXPECT_EQ(row1[4 * 3 + 2], 4);
    EXPECT_EQ(row1[15], 0xee);   // padding untouched
}

TEST(Texture, AddAlphaWidensPaddedRowsToFourBytes)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    FillFiveByTwo(texture);
    ASSERT_TRUE(texture.AddAlpha(77));
    EXPECT_EQ(texture.GetBitsPerPixel(), 32u);
    EXPECT_EQ(texture.GetStride(), 20);
    // Five pixels of four bytes fill 20 bytes exactly, so the padding is gone and every pixel has
    // moved. The old address of this one was 16 + 12, the new one is 20 + 16.
    const unsigned char* p = texture.GetPixels() + 20 + 4 * 4;   // row 1, column 4
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 104);
    EXPECT_EQ(p[3], 77);
    ASSERT_TRUE(texture.SetAlpha(5));
    // Reads through the old pointer, so SetAlpha has to work in place and not allocate a new
    // array.
    EXPECT_EQ(p[3], 5);
}

TEST(Texture, AlphaIsTheMeanOfTheAlphaImage)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    FillFiveByTwo(texture);
    Texture alpha;
    ASSERT_TRUE(alpha.Create(5, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            unsigned char* p = alpha.GetPixels() + y * alpha.GetStride() + x * 3;
            p[0] = 10;
            p[1] = uint8_t(20 * x);
            p[2] = uint8_t(y ? 255 : 0);
        }
    // The target has 24 bits at this point; the call widens it to 32, which is why the checks
    // below use a stride of 20.
    ASSERT_TRUE(texture.AlphaFromImage(alpha));
    EXPECT_EQ(texture.GetPixels()[3], 10 / 3);
    // 10 + 80 + 255 = 345 does not fit in a byte, so the sum must be formed in a wider type before
    // it is divided to 115.
    EXPECT_EQ(texture.GetPixels()[20 + 4 * 4 + 3], (10 + 80 + 255) / 3);

    Texture other;
    ASSERT_TRUE(other.Create(4, 2, 24));
    // One column less is enough for a refusal: both sizes must match.
    EXPECT_FALSE(texture.AlphaFromImage(other));
}

TEST(Texture, PixelOperationsFailOnInvalidTexture)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.SwapRedBlue());
    EXPECT_FALSE(empty.AddAlpha(1));
    EXPECT_FALSE(empty.SetAlpha(1));
    EXPECT_EQ(empty.GetPixelBrightness(0, 0), 0);
    Texture texture;
    FillFiveByTwo(texture);
    EXPECT_FALSE(texture.SetAlpha(1));   // 24 bits: no alpha byte
    EXPECT_FALSE(texture.AlphaFromImage(empty));
    // A failed Create does not keep the earlier picture; the texture ends up empty with width 0.
    EXPECT_FALSE(texture.Create(0, 4, 24));
    EXPECT_EQ(texture.GetWidth(), 0);
}

TEST(Texture, BrightnessIsMeanOfThreeBytesAndZeroOutside)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    FillFiveByTwo(texture);
    EXPECT_EQ(texture.GetPixelBrightness(4, 1), (4 + 1 + 104) / 3);
    // The texture is 5 by 2, so column 5 and row 2 are the first ones outside. Without the check,
    // column 5 of row 0 would read padding and bytes of the next row.
    EXPECT_EQ(texture.GetPixelBrightness(5, 0), 0);
    EXPECT_EQ(texture.GetPixelBrightness(0, 2), 0);
    EXPECT_EQ(texture.GetPixelBrightness(-1, 0), 0);
}

TEST(Texture, UploadsOnceFreesPixelsAndKeepsSides)
{
    SceneFiles files;
    {
        // The inner scope destroys the texture while the recorder still exists, so that its
        // release appears among the calls.
        Texture texture;
        FillFiveByTwo(texture);
        // Before the upload there is no renderer id yet, so this binds texture 0.
        texture.Bind();
        texture.CreateBinding(0);
        texture.CreateBinding(0);
        EXPECT_EQ(files.CountCalls("CreateTexture("), 1);
        EXPECT_EQ(files.CountCalls("CreateTexture(1,0,0,5,2)"), 1);
        EXPECT_TRUE(texture.IsUploaded());
        EXPECT_EQ(texture.GetRendererId(), 1u);
        EXPECT_EQ(texture.GetPixels(), nullptr);
        EXPECT_EQ(texture.GetWidth(), 5);
        EXPECT_EQ(texture.GetHeight(), 2);
        // Validity depends on the pixels, so an uploaded texture counts as invalid although it
        // keeps its size and can be bound; pixel operations have to come before the upload.
        EXPECT_FALSE(texture.IsValid());
        EXPECT_FALSE(texture.SwapRedBlue());
        texture.Bind();
    }
    // The order matters: the release comes last and uses the id from the upload. The second
    // CreateBinding leaves no trace.
    const std::vector<std::string> expected = {"UseTexture(0)", "CreateTexture(1,0,0,5,2)", "UseTexture(1)",
                                               "DestroyTexture(1)"};
    std::vector<std::string> textureCalls;
    for (const std::string& call : files.Recorder().Calls())
        if (call.find("Texture(") != std::string::npos)
            textureCalls.push_back(call);
    EXPECT_EQ(textureCalls, expected);
}

TEST(Texture, KindOtherThanZeroAndAlphaReachTheRenderer)
{
    SceneFiles files;
    Texture texture;
    FillFiveByTwo(texture);
    ASSERT_TRUE(texture.AddAlpha(255));
    texture.CreateBinding(2);
    // The two values after the id are both 1 here, where 24 bits and kind 0 gave 0 and 0. Kind 2
    // is passed on as 1, not as 2.
    EXPECT_EQ(files.CountCalls("CreateTexture(1,1,1,5,2)"), 1);
}

TEST(Texture, PadToPowerOfTwoKeepsTopLeftCorner)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    FillFiveByTwo(texture);
    texture.SetFileName("x.bmp");
    // The width 5 grows to 8 and the height 2 stays, being a power of two already. The file name
    // is cleared, as the picture no longer matches that file.
    texture.PadToPowerOfTwo();
    ASSERT_EQ(texture.GetWidth(), 8);
    ASSERT_EQ(texture.GetHeight(), 2);
    EXPECT_EQ(texture.GetStride(), 24);
    EXPECT_EQ(texture.GetFileName(), "");
    const unsigned char* row1 = texture.GetPixels() + 24;
    EXPECT_EQ(row1[4 * 3 + 2], 104);
    // Column 5 is the first added one, and added pixels are zero.
    EXPECT_EQ(row1[5 * 3 + 2], 0);

    Texture tall;
    ASSERT_TRUE(tall.Create(1, 3, 24));
    for (int y = 0; y < 3; ++y)
        tall.GetPixels()[y * tall.GetStride()] = uint8_t(10 + y);
    tall.PadToPowerOfTwo();
    ASSERT_EQ(tall.GetHeight(), 4);
    // Rows are stored bottom first, so keeping the picture at the top means the blank row goes in
    // at index 0 and the old rows 10, 11, 12 move up by one.
    EXPECT_EQ(tall.GetPixels()[0], 0);                    // new bottom row
    EXPECT_EQ(tall.GetPixels()[1 * tall.GetStride()], 10);
    EXPECT_EQ(tall.GetPixels()[3 * tall.GetStride()], 12);   // old top row stays on top
}

TEST(Texture, CopyRegionCountsRowsFromTheTop)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture source;
    ASSERT_TRUE(source.Create(4, 4, 24));
    // Each pixel's first byte names its place: 23 is stored row 2, column 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.GetPixels()[y * source.GetStride() + x * 3] = uint8_t(10 * y + x);
    Texture region;
    region.CopyRegion(source, 1, 0, 2, 9);   // h is cut to 4
    ASSERT_EQ(region.GetWidth(), 2);
    ASSERT_EQ(region.GetHeight(), 4);
    EXPECT_EQ(region.GetPixels()[0], 1);

    // The width 5 is cut to the two columns left from column 2. The lower of the two rows is
    // stored row 1, so the region starts with 12 and its far corner holds 23.
    region.CopyRegion(source, 2, 1, 5, 2);   // rows 1 and 2 from the top: stored rows 1 and 2
    ASSERT_EQ(region.GetWidth(), 2);
    ASSERT_EQ(region.GetHeight(), 2);
    EXPECT_EQ(region.GetPixels()[0], 12);
    EXPECT_EQ(region.GetPixels()[region.GetStride() + 3], 23);

    // Column 4 lies just outside the source, so nothing is left to copy and the region loses its
    // earlier content as well.
    region.CopyRegion(source, 4, 0, 1, 1);
    EXPECT_FALSE(region.IsValid());
}

TEST(Texture, AndMaskOverTheCommonArea)
{
    SceneFiles files;   // textures release their renderer id when they go
    Texture texture;
    ASSERT_TRUE(texture.Create(2, 2, 32));
    // 16 bytes are two rows of two four-byte pixels, without padding.
    std::memset(texture.GetPixels(), 0xff, 16);
    Texture mask;
    ASSERT_TRUE(mask.Create(1, 1, 24));
    mask.GetPixels()[0] = 0x0f;
    mask.GetPixels()[1] = 0xf0;
    mask.GetPixels()[2] = 0x00;
    // The two images may differ in size and depth: only the shared 1 by 1 corner is changed, and
    // in it only the three bytes that the mask has.
    texture.AndMask(mask);
    const unsigned char* p = texture.GetPixels();
    EXPECT_EQ(p[0], 0x0f);
    EXPECT_EQ(p[1], 0xf0);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_EQ(p[3], 0xff);   // the mask has no fourth byte
    EXPECT_EQ(p[4], 0xff);   // outside the mask
}

}
}
