#include "engine/core/PictureFit.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(PictureFit, TheLargestThreeByTwoPictureStandsCentredBetweenBars)
{
    const struct {
        int width, height;
        int x, y, pictureWidth, pictureHeight, top;
    } kCases[] = {
        // Windows of 4:3 and 5:4: bars above and below, the upper one taking
        // the odd line.
        {640, 480, 0, 26, 640, 427, 27},
        {1024, 768, 0, 42, 1024, 683, 43},
        {1280, 1024, 0, 85, 1280, 853, 86},
        {800, 600, 0, 33, 800, 533, 34},
        // 3:2 windows are the picture.
        {720, 480, 0, 0, 720, 480, 0},
        {900, 600, 0, 0, 900, 600, 0},
        // Wide: bars beside it.
        {1280, 600, 190, 0, 900, 600, 0},
        {641, 1, 319, 0, 2, 1, 0},
        // Tall.
        {600, 800, 0, 200, 600, 400, 200},
        // No window, no picture.
        {0, 480, 0, 0, 0, 0, 480},
        {640, -5, 0, 0, 0, 0, -5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        const PictureRect picture = FitPicture(c.width, c.height);
        EXPECT_EQ(picture.x, c.x);
        EXPECT_EQ(picture.y, c.y);
        EXPECT_EQ(picture.width, c.pictureWidth);
        EXPECT_EQ(picture.height, c.pictureHeight);
        EXPECT_EQ(picture.TopIn(c.height), c.top);
    }
}

}
}
