/*
 * Fits the largest centred 3:2 picture into a window by comparing 2 × width with 3 × height, which
 * needs no fractions.
 */
#include "engine/core/PictureFit.h"

namespace Tovu {

PictureRect FitPicture(int windowWidth, int windowHeight)
{
    PictureRect picture;
    if (windowWidth <= 0 || windowHeight <= 0)
        return picture;
    // In 64 bits: three times a window's height cannot overflow.
    const long long width = windowWidth;
    const long long height = windowHeight;
    if (width * 2 >= height * 3) {
        picture.height = windowHeight;
        // Adding 1 before halving rounds up: a 1920 by 1080 window gives width 1620, so x is 150.
        picture.width = static_cast<int>((height * 3 + 1) / 2);
        if (picture.width > windowWidth)
            picture.width = windowWidth;
        picture.x = (windowWidth - picture.width) / 2;
    } else {
        picture.width = windowWidth;
        picture.height = static_cast<int>((width * 2 + 1) / 3);
        picture.y = (windowHeight - picture.height) / 2;
    }
    return picture;
}

}
