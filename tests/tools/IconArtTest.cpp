// The game's icon as tools/icongen draws it: a clear outside, the plate in
// the mascot's pinks, the egg in the middle and the red heart before it, at
// every size the install ships.
#include "tools/icongen/IconArt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tovu {
namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel At(const std::vector<uint8_t>& icon, int size, double u, double v)
{
    // u and v from -1 to 1 across the icon, v up.
    const int x = static_cast<int>((u + 1) / 2 * size);
    const int y = static_cast<int>((1 - v) / 2 * size);
    const size_t at = (static_cast<size_t>(y) * size + x) * 4;
    return Pixel{icon[at], icon[at + 1], icon[at + 2], icon[at + 3]};
}

bool IsClear(const Pixel& p)
{
    return p.a == 0;
}
// The mascot's pink (200, 110, 190) to its light pink (250, 215, 240):
// red and blue over green.
bool IsPink(const Pixel& p)
{
    return p.a == 255 && p.r > p.g + 20 && p.b > p.g + 20;
}
// The shell (240, 230, 200) and its spots (160, 120, 80): warm, red over
// green over blue.
bool IsShell(const Pixel& p)
{
    return p.a == 255 && p.r >= p.g && p.g > p.b;
}
bool IsRed(const Pixel& p)
{
    return p.a == 255 && p.r > 120 && p.g < 80 && p.b < 100;
}

TEST(IconArt, ShowsThePlateTheEggAndTheHeartAtEachSize)
{
    const struct {
        const char* where;
        double u, v;
        bool (*test)(const Pixel&);
    } kPoints[] = {
        {"top left corner", -0.99, 0.99, IsClear},
        {"bottom right corner", 0.99, -0.99, IsClear},
        {"plate, top left", -0.75, 0.75, IsPink},
        {"plate, bottom left", -0.75, -0.75, IsPink},
        {"egg, upper part", -0.1, 0.45, IsShell},
        {"egg, left side", -0.4, 0.0, IsShell},
        {"heart", 0.42, -0.45, IsRed},
    };
    for (int size : {48, 128, 256}) {
        const std::vector<uint8_t> icon = IconGen::DrawIcon(size);
        ASSERT_EQ(static_cast<size_t>(size) * size * 4, icon.size());
        for (const auto& point : kPoints) {
            const Pixel p = At(icon, size, point.u, point.v);
            EXPECT_TRUE(point.test(p))
                << size << " px, " << point.where << ": " << p.r << " " << p.g << " " << p.b << " " << p.a;
        }
    }
}

TEST(IconArt, SameBytesForTheSameSizeAndNoneForNoSize)
{
    EXPECT_EQ(IconGen::DrawIcon(48), IconGen::DrawIcon(48));
    EXPECT_TRUE(IconGen::DrawIcon(0).empty());
    EXPECT_TRUE(IconGen::DrawIcon(-5).empty());
}

}
}
