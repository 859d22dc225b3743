/*
 * Checks how a DecalShadow differs from a BasicShadow: below the maximum height it keeps its full
 * size and strength, and from that height up it has no pieces. The first test reads the geometry
 * that Draw leaves behind, the second the recorded renderer calls, which show the alpha and
 * texture used.
 */
#include "scene/shadows/DecalShadow.h"

#include "scene/textures/Texture.h"
#include "tests/support/ShadowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class DecalShadowTest : public testing::Test {
protected:
    void SetUp() override { m_files.SetMaxHeight("4"); }

    ShadowFiles m_files;
    HeightWallSet m_floor = FlatFloor(-5, 5, -5, 5);
};

TEST_F(DecalShadowTest, FullSizeAndStrengthBelowTheMaximumHeight)
{
    const struct {
        float y;
        bool hasShadow;
    } kCases[] = {{0, true}, {2, true}, {2.9f, true}, {3.9f, true}, {4, false}, {5, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.y);
        DecalShadow decal;
        // Casters up to 3.9 above the floor must still have it cut, which the default reach of 3
        // down would not allow.
        decal.SetHeightRange(2, 4);
        decal.Draw(1, c.y, -1, 0.5f, m_floor);
        if (!c.hasShadow) {
            EXPECT_TRUE(decal.GetPolygons().empty());
            continue;
        }
        EXPECT_EQ(decal.GetHeightFactor(), 1);
        // Centre (1, -1) plus or minus 0.5, whatever c.y is; these values are exact in binary, so
        // plain equality works.
        const std::vector<std::pair<float, float>> kCorners = {
            {1.5f, -0.5f}, {1.5f, -1.5f}, {0.5f, -1.5f}, {0.5f, -0.5f}};
        EXPECT_EQ(decal.GetQuadCorners(), kCorners);
        // Wholly on the floor's second triangle (z <= x).
        EXPECT_EQ(decal.GetPolygons().size(), 1u);
    }
}

TEST_F(DecalShadowTest, DrawsItsOwnTextureAtFullStrength)
{
    m_files.Write("diag.bmp", SolidBmp(4, 4, {0, 0, 0}));
    m_files.WriteShadowTexture(4);
    ASSERT_TRUE(BasicShadow::Init()); // texture 1
    Texture* texture = Singleton<SingleTextureServer>::Instance()->Get("diag.bmp", "");
    ASSERT_NE(texture, nullptr);
    texture->CreateBinding(0); // texture 2

    DecalShadow decal;
    EXPECT_EQ(decal.GetTexture(), nullptr);
    decal.SetTexture(texture);
    EXPECT_EQ(decal.GetTexture(), texture);
    m_files.Recorder().ClearCalls();
    // At 3 up of 4 a BasicShadow would fade to 0.25; here the alpha stays 1.
    decal.Draw(0, 3, 0, 1, m_floor);
    const std::vector<std::string>& calls = m_files.Recorder().Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SetColour(1,1,1,1)");
    EXPECT_EQ(calls[1], "UseTexture(2)");

    // Without a texture of its own it binds none, not the shared one.
    DecalShadow bare;
    // calls refers to the recorder's own list, so from here on it shows the draw of bare.
    m_files.Recorder().ClearCalls();
    bare.Draw(0, 3, 0, 1, m_floor);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1], "UseTexture(0)");
}

}
}
