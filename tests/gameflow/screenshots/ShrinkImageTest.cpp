#include "gameflow/screenshots/ShrinkImage.h"

#include <gtest/gtest.h>

#include <array>

namespace Tovu {
namespace {

// A width by height picture of one grey value, v in every channel.
RgbImage Grey(int width, int height, unsigned char v)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width) * height * 3, v);
    return image;
}

unsigned char* Pixel(RgbImage& image, int x, int y)
{
    return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
}

std::array<int, 3> At(const RgbImage& image, int x, int y)
{
    const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

TEST(ShrinkImage, SizeIsTheFrameDividedByTheFactorWholeBlocksOnly)
{
    const struct {
        int width, height, factor, smallWidth, smallHeight;
    } kCases[] = {
        {640, 480, 2, 320, 240}, {640, 480, 1, 640, 480}, {5, 3, 2, 2, 1}, {7, 7, 3, 2, 2},
        // A factor below 1 counts as 1.
        {5, 3, 0, 5, 3}, {5, 3, -4, 5, 3},
        // A factor larger than a side leaves nothing.
        {5, 3, 4, 1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.factor);
        const RgbImage small = ShrinkImage(Grey(c.width, c.height, 9), c.factor);
        EXPECT_EQ(small.width, c.smallWidth);
        EXPECT_EQ(small.height, c.smallHeight);
        ASSERT_EQ(small.rgb.size(), size_t(c.smallWidth * c.smallHeight * 3));
        for (unsigned char v : small.rgb)
            ASSERT_EQ(v, 9);
    }
}

TEST(ShrinkImage, EachChannelIsTheBlocksAverageWithTheFractionDropped)
{
    // Channel by channel: red 1, 2, 2, 2 (7 / 4), green 255 four times,
    // blue 0, 0, 0, 3 (3 / 4).
    RgbImage image = Grey(2, 2, 0);
    const unsigned char kPixels[4][3] = {{1, 255, 0}, {2, 255, 0}, {2, 255, 0}, {2, 255, 3}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            image.rgb[i * 3 + c] = kPixels[i][c];
    const RgbImage small = ShrinkImage(image, 2);
    ASSERT_EQ(small.rgb.size(), 3u);
    EXPECT_EQ(At(small, 0, 0), (std::array<int, 3>{1, 255, 0}));
}

TEST(ShrinkImage, BlocksKeepTheirPlacesAndTheLeftoverEdgesAreDropped)
{
    // 5 by 5 by 2: output (X, Y) is the block of columns 2X, 2X + 1 and
    // rows 2Y, 2Y + 1 (bottom-up); column 4 and row 4 are dropped.
    RgbImage image = Grey(5, 5, 0);
    Pixel(image, 3, 0)[0] = 40;   // block (1, 0): red 10
    Pixel(image, 0, 3)[1] = 80;   // block (0, 1): green 20
    Pixel(image, 3, 3)[2] = 120;  // block (1, 1): blue 30
    for (int i = 0; i < 5; ++i) {
        Pixel(image, 4, i)[0] = 255;
        Pixel(image, i, 4)[1] = 255;
    }
    const RgbImage small = ShrinkImage(image, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 2);
    EXPECT_EQ(At(small, 0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(At(small, 1, 0), (std::array<int, 3>{10, 0, 0}));
    EXPECT_EQ(At(small, 0, 1), (std::array<int, 3>{0, 20, 0}));
    EXPECT_EQ(At(small, 1, 1), (std::array<int, 3>{0, 0, 30}));
}

TEST(ShrinkImage, AFrameShorterThanItsSizeGivesNothing)
{
    RgbImage image = Grey(4, 4, 1);
    image.rgb.resize(4 * 3 * 3);
    const RgbImage small = ShrinkImage(image, 2);
    EXPECT_EQ(small.width, 0);
    EXPECT_TRUE(small.rgb.empty());
}

}
}
