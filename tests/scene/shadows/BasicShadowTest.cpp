#include "scene/shadows/BasicShadow.h"

#include "engine/core/LoadStep.h"
#include "scene/textures/Texture.h"
#include "tests/support/ShadowTestSupport.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {
namespace {

using Corners = std::vector<std::pair<float, float>>;

// Twice the area over (x, z), positive where the corners turn from +x
// towards +z.
float TwiceArea(const std::vector<TovuGL::Vert>& verts)
{
    float twice = 0;
    for (size_t i = 0; i < verts.size(); ++i) {
        const TovuGL::Vert& p = verts[i];
        const TovuGL::Vert& q = verts[(i + 1) % verts.size()];
        twice += p.x * q.z - q.x * p.z;
    }
    return twice;
}

float TotalArea(const BasicShadow& shadow)
{
    float area = 0;
    for (const BasicShadow::Polygon& piece : shadow.GetPolygons())
        area += std::fabs(TwiceArea(piece.verts)) / 2;
    return area;
}

// The y of the normal of the triangle (a, b, c) by the right-hand rule:
// positive when it faces up, and so survives back-face culling seen from
// above.
float FacingY(const TovuGL::Tri& t)
{
    const TovuGL::Vert& a = t.verts[0];
    const TovuGL::Vert& b = t.verts[1];
    const TovuGL::Vert& c = t.verts[2];
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

// Every triangle of every piece faces up; every vertex lies lift above the
// floor height at its (x, z) and points straight up.
void ExpectLaidOnFloor(const BasicShadow& shadow, float (*floorY)(float x, float z))
{
    for (const BasicShadow::Polygon& piece : shadow.GetPolygons()) {
        EXPECT_EQ(piece.tris.size() + 2, piece.verts.size());
        for (const TovuGL::Tri& t : piece.tris)
            EXPECT_GT(FacingY(t), 0);
        for (const TovuGL::Vert& v : piece.verts) {
            EXPECT_NEAR(v.y, floorY(v.x, v.z) + 0.04f, 1e-5f) << v.x << ", " << v.z;
            EXPECT_EQ(v.nx, 0);
            EXPECT_EQ(v.ny, 1);
            EXPECT_EQ(v.nz, 0);
        }
    }
}

float FlatZero(float, float)
{
    return 0;
}

// (x, z) pairs of the piece's corners, sorted, rounded to 1e-4.
Corners SortedCorners(const BasicShadow::Polygon& piece)
{
    Corners corners;
    for (const TovuGL::Vert& v : piece.verts)
        corners.emplace_back(std::round(v.x * 1e4f) / 1e4f, std::round(v.z * 1e4f) / 1e4f);
    std::sort(corners.begin(), corners.end());
    return corners;
}

// A shadow with a maximum height of 4 over the floor of two triangles from
// (-5, 0, -5) to (5, 0, 5), split along the diagonal x = z.
class BasicShadowTest : public testing::Test {
protected:
    void SetUp() override { m_files.SetMaxHeight("4"); }

    void WriteShadowTexture() const { m_files.WriteShadowTexture(4); }
    // The renderer calls that uploaded a texture: id, generated
    // coordinates, alpha, width, height.
    std::vector<std::string> Uploads() const
    {
        std::vector<std::string> uploads;
        for (const std::string& call : m_files.Recorder().Calls()) {
            if (call.rfind("CreateTexture", 0) == 0)
                uploads.push_back(call);
        }
        return uploads;
    }

    ShadowFiles m_files;
    HeightWallSet m_floor = FlatFloor(-5, 5, -5, 5);
};

TEST_F(BasicShadowTest, ShrinksAndFadesWithHeight)
{
    const struct {
        float y;
        bool hasShadow;
        float factor;
        Corners corners;
    } kCases[] = {
        // About the centre (1, 1), on the floor's diagonal; size 2.
        {0, true, 1, {{3, 3}, {3, -1}, {-1, -1}, {-1, 3}}},
        {-1, true, 1, {{3, 3}, {3, -1}, {-1, -1}, {-1, 3}}},
        {2, true, 0.5f, {{2, 2}, {2, 0}, {0, 0}, {0, 2}}},
        {3, true, 0.25f, {{1.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}}},
        {3.99f, true, 0.0025f, {{1.005f, 1.005f}, {1.005f, 0.995f}, {0.995f, 0.995f}, {0.995f, 1.005f}}},
        // At the maximum height and above: none.
        {4, false, 0, {}},
        {6, false, 0, {}},
        // More than 1 under the floor: the floor is not its floor.
        {-1.5f, false, 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.y);
        BasicShadow shadow;
        // Floors are cut down to 4 under the caster, as far as its shadow
        // reaches.
        shadow.SetHeightRange(2, 4);
        shadow.Draw(1, c.y, 1, 2, m_floor);
        if (!c.hasShadow) {
            EXPECT_TRUE(shadow.GetPolygons().empty());
            continue;
        }
        EXPECT_NEAR(shadow.GetHeightFactor(), c.factor, 1e-5f);
        ASSERT_EQ(shadow.GetQuadCorners().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(shadow.GetQuadCorners()[i].first, c.corners[i].first, 1e-5f) << i;
            EXPECT_NEAR(shadow.GetQuadCorners()[i].second, c.corners[i].second, 1e-5f) << i;
        }
        // The diagonal x = z runs through the square's centre: one piece on
        // either side, the whole square between them.
        EXPECT_EQ(shadow.GetPolygons().size(), 2u);
        const float side = 4 * c.factor;
        EXPECT_NEAR(TotalArea(shadow), side * side, 1e-4f);
        ExpectLaidOnFloor(shadow, FlatZero);
    }
}

TEST_F(BasicShadowTest, ByDefaultFloorsMoreThan3UnderTheCasterAreNotCut)
{
    // The floor is found under the caster 3.5 up and the height factor
    // worked out, but the floor lies outside the default range of 3 down
    // in which floors are cut, so no piece is made.
    BasicShadow shadow;
    shadow.Draw(1, 3.5f, 1, 2, m_floor);
    EXPECT_NEAR(shadow.GetHeightFactor(), 0.125f, 1e-6f);
    EXPECT_TRUE(shadow.GetPolygons().empty());
    shadow.Draw(1, 3, 1, 2, m_floor);
    EXPECT_EQ(shadow.GetPolygons().size(), 2u);
}

TEST_F(BasicShadowTest, AFloorOfTwoTrianglesGivesTwoPieces)
{
    BasicShadow shadow;
    shadow.Draw(0, 0, 0, 1, m_floor);
    ASSERT_EQ(shadow.GetPolygons().size(), 2u);
    // The first floor triangle lies where z >= x, the second where z <= x.
    EXPECT_EQ(SortedCorners(shadow.GetPolygons()[0]), (Corners{{-1, -1}, {-1, 1}, {1, 1}}));
    EXPECT_EQ(SortedCorners(shadow.GetPolygons()[1]), (Corners{{-1, -1}, {1, -1}, {1, 1}}));
    ExpectLaidOnFloor(shadow, FlatZero);
}

TEST_F(BasicShadowTest, PiecesLie004AboveASlopingFloor)
{
    // A ramp y = 1 + x / 2 over (0, 0), (0, 4), (4, 0); the caster stands on
    // it at x = 1 and the square of half side 0.5 lies wholly on it.
    const HeightWallSet ramp =
        FloorOf({Triangle(VertexBase(0, 1, 0), VertexBase(0, 1, 4), VertexBase(4, 3, 0))});
    BasicShadow shadow;
    shadow.Draw(1, 1.5f, 1, 0.5f, ramp);
    ASSERT_EQ(shadow.GetPolygons().size(), 1u);
    const BasicShadow::Polygon& piece = shadow.GetPolygons()[0];
    ASSERT_EQ(piece.verts.size(), 4u);
    EXPECT_EQ(piece.tris.size(), 2u);
    for (const TovuGL::Vert& v : piece.verts)
        EXPECT_NEAR(v.y, v.x > 1 ? 1.79f : 1.29f, 1e-5f) << v.x;
    ExpectLaidOnFloor(shadow, [](float x, float) { return 1 + x / 2; });
}

TEST_F(BasicShadowTest, PiecesStopAtTheFloorsEdge)
{
    // The floor begins at x = 0; the square runs from x = -0.75 to 1.25.
    const HeightWallSet floor = FlatFloor(0, 10, -5, 5);
    BasicShadow shadow;
    shadow.Draw(0.25f, 0, 0, 1, floor);
    ASSERT_FALSE(shadow.GetPolygons().empty());
    float minX = 100;
    float maxX = -100;
    for (const BasicShadow::Polygon& piece : shadow.GetPolygons()) {
        for (const TovuGL::Vert& v : piece.verts) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
    }
    EXPECT_NEAR(minX, 0, 1e-6f);
    EXPECT_NEAR(maxX, 1.25f, 1e-6f);
    EXPECT_NEAR(TotalArea(shadow), 2.5f, 1e-5f);
    ExpectLaidOnFloor(shadow, FlatZero);
}

TEST_F(BasicShadowTest, NoFloorUnderTheCasterNoPieces)
{
    const struct {
        const char* what;
        HeightWallSet ground;
        float x;
    } kCases[] = {
        {"no floors at all", HeightWallSet(), 0},
        // The square would reach the floor, but the caster is beside it.
        {"beside the floor", FlatFloor(-5, 5, -5, 5), 5.5f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        BasicShadow shadow;
        shadow.Draw(c.x, 0, 0, 1, c.ground);
        EXPECT_TRUE(shadow.GetPolygons().empty());
    }
}

TEST_F(BasicShadowTest, CutsOnlyFloorsInTheHeightRange)
{
    // A lower storey 10 under the caster's floor, just as wide.
    HeightWallSet ground = m_floor;
    ground.Add(FlatFloor(-5, 5, -5, 5, -10));
    BasicShadow shadow;
    shadow.Draw(0, 0, 0, 1, ground);
    EXPECT_EQ(shadow.GetPolygons().size(), 2u);
    ExpectLaidOnFloor(shadow, FlatZero);

    // Reaching 20 down takes in the lower storey too.
    shadow.SetHeightRange(2, 20);
    shadow.Invalidate();
    shadow.Draw(0, 0, 0, 1, ground);
    ASSERT_EQ(shadow.GetPolygons().size(), 4u);
    EXPECT_NEAR(shadow.GetPolygons()[2].verts[0].y, -9.96f, 1e-5f);
}

TEST_F(BasicShadowTest, TexCoordsSpanOneRepeatOfTheSquare)
{
    BasicShadow shadow;
    const struct {
        float x, z, u, v;
    } kCases[] = {
        // Centre (2, 3), half side 0.5.
        {1.5f, 2.5f, 0, 0}, {2.5f, 2.5f, -1, 0}, {2.5f, 3.5f, -1, 1},
        {1.5f, 3.5f, 0, 1}, {2, 3, -0.5f, 0.5f}, {2.25f, 2.625f, -0.75f, 0.125f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        float u = 7;
        float v = 7;
        shadow.GetTexCoords(2, 3, c.x, c.z, 0.5f, u, v);
        EXPECT_NEAR(u, c.u, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

TEST_F(BasicShadowTest, PieceTexCoordsUseTheFullSize)
{
    // Caster 2 up: the square has half side 1, the texture still spans the
    // full size 2, so the corner (2, 0) of the square about (1, -1) gets
    // u = -((2 - 1) + 2) / 4 and v = ((0 + 1) + 2) / 4.
    BasicShadow shadow;
    shadow.Draw(1, 2, -1, 2, m_floor);
    bool found = false;
    for (const BasicShadow::Polygon& piece : shadow.GetPolygons()) {
        for (const TovuGL::Vert& v : piece.verts) {
            if (std::fabs(v.x - 2) < 1e-5f && std::fabs(v.z) < 1e-5f) {
                EXPECT_NEAR(v.u, -0.75f, 1e-6f);
                EXPECT_NEAR(v.v, 0.75f, 1e-6f);
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);
}

// Corners laid out the other way round, from the minimum corner up z
// first, as a ground marking over a box might give them.
class BoxShadow : public BasicShadow {
public:
    void CreateQuad() override { m_quadCorners = {{-1, -1}, {-1, 2}, {2, 2}, {2, -1}}; }
};

class ReversedShadow : public BasicShadow {
public:
    void CreateQuad() override { m_quadCorners = {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}; }
};

TEST_F(BasicShadowTest, PiecesFaceUpWhicheverWayTheCornersRun)
{
    BoxShadow box;
    box.Draw(0, 0, 0, 1, m_floor);
    ReversedShadow reversed;
    reversed.Draw(0, 0, 0, 1, m_floor);
    for (const BasicShadow* shadow :
         {static_cast<const BasicShadow*>(&box), static_cast<const BasicShadow*>(&reversed)}) {
        EXPECT_EQ(shadow->GetPolygons().size(), 2u);
        EXPECT_NEAR(TotalArea(*shadow), 9, 1e-5f);
        ExpectLaidOnFloor(*shadow, FlatZero);
    }
}

TEST_F(BasicShadowTest, DrawsThePiecesAtTheHeightFactorsStrength)
{
    WriteShadowTexture();
    ASSERT_TRUE(BasicShadow::Init());
    BasicShadow shadow;
    m_files.Recorder().ClearCalls();
    shadow.Draw(0, 2, 0, 1, m_floor);
    ASSERT_EQ(shadow.GetPolygons().size(), 2u);
    const std::vector<std::string> kExpected = {
        "SetColour(1,1,1,0.5)", "UseTexture(1)",     "PushAttrib(4)",  "Enable(4)",
        "SetAlphaBlend()",      "SetDepthMask(0)",   "PushMatrix()",   "SetTextureMode(0)",
        "DrawTriList(1)",       "SetTextureMode(0)", "DrawTriList(1)", "PopMatrix()",
        "SetDepthMask(1)",      "Disable(4)",        "PopAttrib()",    "SetColour(1,1,1,1)",
    };
    EXPECT_EQ(m_files.Recorder().Calls(), kExpected);
}

TEST_F(BasicShadowTest, DrawsEvenWithoutPiecesLeavingTheStatesAsTheyWere)
{
    WriteShadowTexture();
    ASSERT_TRUE(BasicShadow::Init());
    BasicShadow shadow;
    m_files.Engine()->PushColour(0.5f, 0.5f, 0.5f, 0.5f);
    m_files.Recorder().ClearCalls();
    shadow.Draw(0, 10, 0, 1, m_floor); // too high: no pieces
    EXPECT_TRUE(shadow.GetPolygons().empty());
    const std::vector<std::string> kExpected = {
        "SetColour(0.5,0.5,0.5,0.5)",
        "UseTexture(1)",
        "PushAttrib(4)",
        "Enable(4)",
        "SetAlphaBlend()",
        "SetDepthMask(0)",
        "PushMatrix()",
        "PopMatrix()",
        "SetDepthMask(1)",
        "Disable(4)",
        "PopAttrib()",
        "SetColour(0.5,0.5,0.5,0.5)",
    };
    EXPECT_EQ(m_files.Recorder().Calls(), kExpected);
    m_files.Engine()->PopColour();
}

TEST_F(BasicShadowTest, InitUploadsTheSharedTextureAndReadsTheMaximumHeight)
{
    WriteShadowTexture();
    m_files.Engine()->SetConfigValue("shadow_max_height", "7");
    EXPECT_EQ(Printed([] { EXPECT_TRUE(BasicShadow::Init()); }), "");
    Texture* texture = BasicShadow::GetSharedTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetFileName(), "shadow.bmp");
    EXPECT_EQ(texture->GetAlphaFileName(), "shadow_a.bmp");
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"CreateTexture(1,0,1,4,4)"}));
    EXPECT_FLOAT_EQ(GetShadowMaxHeight(), 7);
}

TEST_F(BasicShadowTest, InitFailsWithoutTheTexture)
{
    m_files.Write("black.bmp", SolidBmp(4, 4, {0, 0, 0}));
    m_files.Write("white.bmp", SolidBmp(4, 4, {255, 255, 255}));
    const struct {
        const char* image;
        const char* alpha;
    } kCases[] = {{"none.bmp", "none_a.bmp"}, {"black.bmp", "none_a.bmp"}, {"none.bmp", "white.bmp"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.image) + " " + c.alpha);
        m_files.Engine()->SetConfigValue("shadow", c.image);
        m_files.Engine()->SetConfigValue("shadow_alpha", c.alpha);
        m_files.Engine()->SetConfigValue("shadow_max_height", "7");
        EXPECT_NE(Printed([] { EXPECT_FALSE(BasicShadow::Init()); }), "");
        EXPECT_EQ(BasicShadow::GetSharedTexture(), nullptr);
        // The maximum height is not read after a failure.
        EXPECT_FLOAT_EQ(GetShadowMaxHeight(), 4);
        // Drawing without the texture binds none.
        BasicShadow shadow;
        m_files.Recorder().ClearCalls();
        shadow.Draw(0, 0, 0, 1, m_floor);
        ASSERT_GE(m_files.Recorder().Calls().size(), 2u);
        EXPECT_EQ(m_files.Recorder().Calls()[1], "UseTexture(0)");
    }
}

TEST_F(BasicShadowTest, BlockShadowLoadsItsOwnTextureAlone)
{
    // One image as its own alpha, as the sky texture is.
    m_files.Write("sky5top.bmp", SolidBmp(8, 8, {200, 100, 50}));
    m_files.Engine()->SetConfigValue("block_shadow", "sky5top.bmp");
    m_files.Engine()->SetConfigValue("block_shadow_alpha", "sky5top.bmp");
    m_files.Engine()->SetConfigValue("shadow_max_height", "7");
    EXPECT_EQ(Printed([] { EXPECT_TRUE(BlockShadow::Init()); }), "");
    Texture* texture = BlockShadow::GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetFileName(), "sky5top.bmp");
    EXPECT_EQ(texture->GetAlphaFileName(), "sky5top.bmp");
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"CreateTexture(1,0,1,8,8)"}));
    EXPECT_EQ(BasicShadow::GetSharedTexture(), nullptr);
    EXPECT_FLOAT_EQ(GetShadowMaxHeight(), 4);

    ForgetShadowTextures();
    EXPECT_EQ(BlockShadow::GetTexture(), nullptr);
    m_files.Engine()->SetConfigValue("block_shadow", "none.bmp");
    EXPECT_NE(Printed([] { EXPECT_FALSE(BlockShadow::Init()); }), "");
    EXPECT_EQ(BlockShadow::GetTexture(), nullptr);
}

TEST_F(BasicShadowTest, MaximumHeightFromTheConfiguration)
{
    const struct {
        const char* value;
        float height;
        const char* printed;
    } kCases[] = {
        {"4", 4, ""},
        {"0.5", 0.5f, ""},
        {"0", 1, ""},
        {"-2", 1, ""},
        {"eggs", 1, ""},
        {"nan", 1, ""},
        {"", 1, "Missing value for shadow_max_height in game config.\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        m_files.Engine()->SetConfigValue("shadow_max_height", c.value);
        EXPECT_EQ(Printed([] { EXPECT_TRUE(LoadShadowMaxHeight()); }), c.printed);
        EXPECT_FLOAT_EQ(GetShadowMaxHeight(), c.height);
    }
}

TEST_F(BasicShadowTest, PluggedIntoTheShadowLoadingStep)
{
    const LoadStepHooks& hooks = GetLoadStepHooks();
    ASSERT_NE(hooks.loadShadowMaxHeight, nullptr);
    ASSERT_NE(hooks.initBasicShadow, nullptr);
    ASSERT_NE(hooks.initBlockShadow, nullptr);

    m_files.Engine()->SetConfigValue("shadow_max_height", "6");
    EXPECT_TRUE(hooks.loadShadowMaxHeight());
    EXPECT_FLOAT_EQ(GetShadowMaxHeight(), 6);
    // Without the textures in the data, both texture steps fail.
    m_files.Engine()->SetConfigValue("shadow", "shadow.bmp");
    m_files.Engine()->SetConfigValue("shadow_alpha", "shadow_a.bmp");
    m_files.Engine()->SetConfigValue("block_shadow", "sky5top.bmp");
    m_files.Engine()->SetConfigValue("block_shadow_alpha", "sky5top.bmp");
    EXPECT_NE(Printed([&] { EXPECT_FALSE(hooks.initBasicShadow()); }), "");
    EXPECT_NE(Printed([&] { EXPECT_FALSE(hooks.initBlockShadow()); }), "");

    WriteShadowTexture();
    m_files.Write("sky5top.bmp", SolidBmp(8, 8, {200, 100, 50}));
    EXPECT_TRUE(hooks.initBasicShadow());
    EXPECT_TRUE(hooks.initBlockShadow());
    EXPECT_NE(BasicShadow::GetSharedTexture(), nullptr);
    EXPECT_NE(BlockShadow::GetTexture(), nullptr);
}

}
}
