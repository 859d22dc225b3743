#include "scene/models/Md2Normals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {
namespace {

TEST(Md2Normals, TheFirstIsTheIcosahedronCornerUpTheGoldenAxis)
{
    // (0, 1, g) over its length sqrt(1 + g * g), g = 1.618034.
    float n[3];
    GetMd2Normal(0, n);
    EXPECT_NEAR(n[0], 0.0f, 1e-6);
    EXPECT_NEAR(n[1], 0.5257311f, 1e-6);
    EXPECT_NEAR(n[2], 0.8506508f, 1e-6);
    // The last corner: (-g, 0, -1).
    GetMd2Normal(11, n);
    EXPECT_NEAR(n[0], -0.8506508f, 1e-6);
    EXPECT_NEAR(n[1], 0.0f, 1e-6);
    EXPECT_NEAR(n[2], -0.5257311f, 1e-6);
    // The first edge's midpoint: corners 0 (0, 1, g) and 2 (0, -1, g).
    GetMd2Normal(12, n);
    EXPECT_NEAR(n[0], 0.0f, 1e-6);
    EXPECT_NEAR(n[1], 0.0f, 1e-6);
    EXPECT_NEAR(n[2], 1.0f, 1e-6);
}

TEST(Md2Normals, AllAreUnitLengthAndSpreadEvenlyOverTheSphere)
{
    // On the twice-split icosahedron every point's nearest neighbour lies
    // between 15.9 and 16.4 degrees away: no gaps, no repeats.
    for (int i = 0; i < kMd2NormalCount; ++i) {
        float a[3];
        GetMd2Normal(i, a);
        EXPECT_NEAR(std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), 1.0f, 1e-6) << i;
        float nearest = -2.0f;
        for (int j = 0; j < kMd2NormalCount; ++j) {
            if (j == i)
                continue;
            float b[3];
            GetMd2Normal(j, b);
            nearest = std::fmax(nearest, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
        }
        const float degrees = std::acos(nearest) * 180.0f / 3.14159265f;
        EXPECT_GT(degrees, 15.5f) << i;
        EXPECT_LT(degrees, 17.0f) << i;
    }
}

TEST(Md2Normals, AnIndexOutsideTheTablePointsUp)
{
    for (int index : {-1, 162, 255}) {
        float n[3] = {9, 9, 9};
        GetMd2Normal(index, n);
        EXPECT_EQ(n[0], 0.0f) << index;
        EXPECT_EQ(n[1], 0.0f) << index;
        EXPECT_EQ(n[2], 1.0f) << index;
    }
}

}
}
