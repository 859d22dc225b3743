#include "scene/shadows/BasicShadow.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/ConvexClip.h"
#include "foundation/math/HeightPoly.h"
#include "foundation/math/HeightWallSet.h"
#include "engine/core/LoadStep.h"
#include "engine/core/SingleEngine.h"
#include "scene/textures/SingleTextureServer.h"
#include "scene/textures/Texture.h"

#include <algorithm>
#include <string>

namespace Tovu {

namespace {

// Pieces float this far above their floor so that they win the depth test
// against it.
constexpr float kLift = 0.04f;
// A floor at most this far above the caster still counts as under it.
constexpr float kFloorReach = 1;

float s_maxHeight = 1;
Texture* s_shadowTexture = nullptr;
Texture* s_blockShadowTexture = nullptr;

// Working lists of the recalculations, shared by every shadow and kept
// with their storage, so that moving casters allocate nothing once shadows
// have been cut a few times: the pieces of earlier cuts waiting to be
// filled again (a shadow cut to fewer pieces leaves them to the others),
// the floors under the square, and the outlines being clipped.
// A square cut to a triangle has at most 4 + 3 corners, a fan of them 5
// triangles.
constexpr size_t kPieceCorners = 7;
constexpr size_t kPieceTriangles = 5;
// The spare pieces made at start-up: a hundred pets and the zoo's things
// over a few floors each.
constexpr size_t kSparePiecesAtStart = 1024;
// The pieces a shadow has room for from the start.
constexpr size_t kPiecesPerShadow = 32;

struct ShadowScratch {
    std::vector<BasicShadow::Polygon> sparePolygons;
    // The number of pieces made the next time none is spare: it doubles,
    // so that shadows spreading over more floors seldom allocate.
    size_t refill = 8;
    HeightWallSet::HeightPolyPtrs floorsNear;
    ClipContour quad;
    ClipContour triangle;
    ClipContour outline;
    ClipContour clipScratch;
};

ShadowScratch& Scratch()
{
    static ShadowScratch s_scratch;
    return s_scratch;
}

// The texture server's texture for the files the two configuration values
// name, uploaded; null when there is none.
Texture* LoadShadowTexture(const std::string& fileKey, const std::string& alphaKey)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const std::string fileName = engine->GetConfigValue(fileKey);
    const std::string alphaFileName = engine->GetConfigValue(alphaKey);
    Texture* texture = Singleton<SingleTextureServer>::Instance()->Get(fileName, alphaFileName);
    if (texture)
        texture->CreateBinding(0);
    return texture;
}

bool InitBlockShadow()
{
    return BlockShadow::Init();
}

bool InitBasicShadow()
{
    return BasicShadow::Init();
}

// The engine's fourth loading step reads the maximum height, then loads the
// shared and the block shadow textures.
const bool s_shadowsPluggedIn = (GetLoadStepHooks().loadShadowMaxHeight = &LoadShadowMaxHeight,
                                 GetLoadStepHooks().initBasicShadow = &InitBasicShadow,
                                 GetLoadStepHooks().initBlockShadow = &InitBlockShadow, true);

}

BasicShadow::BasicShadow()
{
    m_quadCorners.reserve(4);
    m_polygons.reserve(kPiecesPerShadow);
}

BasicShadow::~BasicShadow() = default;

bool BasicShadow::Init()
{
    // Pieces for a zoo's worth of shadows, made while the game loads, so
    // that a crowd coming into view does not make them in its first frames.
    ShadowScratch& scratch = Scratch();
    if (scratch.sparePolygons.size() < kSparePiecesAtStart) {
        const size_t made = scratch.sparePolygons.size();
        scratch.sparePolygons.resize(kSparePiecesAtStart);
        for (size_t i = made; i < kSparePiecesAtStart; ++i) {
            scratch.sparePolygons[i].verts.reserve(kPieceCorners);
            scratch.sparePolygons[i].tris.reserve(kPieceTriangles);
        }
        scratch.refill = std::max(scratch.refill, kSparePiecesAtStart);
    }
    s_shadowTexture = LoadShadowTexture("shadow", "shadow_alpha");
    if (!s_shadowTexture)
        return false;
    return LoadShadowMaxHeight();
}

Texture* BasicShadow::GetSharedTexture()
{
    return s_shadowTexture;
}

void BasicShadow::BindTexture()
{
    if (s_shadowTexture)
        s_shadowTexture->Bind();
    else
        TovuGL::UseTexture(0);
}

void BasicShadow::DrawPolygons(float, float, float, float, const HeightWallSet&)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->PushColour(1, 1, 1, m_heightFactor);
    BindTexture();
    TovuGL::PushAttrib(TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::SetAlphaBlend();
    // The pieces are see-through: they must not hide what is drawn later
    // behind them.
    TovuGL::SetDepthMask(false);
    TovuGL::PushMatrix();
    for (const Polygon& piece : m_polygons) {
        TovuGL::SetTextureMode(0);
        TovuGL::DrawTriList(piece.tris);
    }
    TovuGL::PopMatrix();
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
    engine->PopColour();
}

void BasicShadow::Recalculate(float x, float y, float z, float size, const HeightWallSet& ground)
{
    // The old pieces keep their storage for the new ones.
    ShadowScratch& scratch = Scratch();
    for (Polygon& piece : m_polygons)
        scratch.sparePolygons.push_back(std::move(piece));
    m_polygons.clear();
    const HeightPoly* below = ground.GetHeightPolyBelow(x, y + kFloorReach, z);
    if (!below)
        return;
    const float groundY = below->GetY(x, z);
    // A caster sunk into its floor casts the shadow of one standing on it.
    if (groundY > y)
        y = groundY;
    if (y - s_maxHeight >= groundY)
        return;
    SetHeightFactor(y, groundY);
    CreateQuad();

    // The floors are gathered over the full size, whatever the factor makes
    // of the square.
    scratch.floorsNear.clear();
    ground.GetHeightPolysInBox(x - size, x + size, y + m_gatherAbove, y - m_gatherBelow, z - size, z + size,
                               scratch.floorsNear);
    for (const HeightPoly* floor : scratch.floorsNear)
        AddPiece(*floor, x, z, size);
}

void BasicShadow::AddPiece(const HeightPoly& floor, float centreX, float centreZ, float size)
{
    ShadowScratch& scratch = Scratch();
    scratch.quad.clear();
    for (const auto& corner : m_quadCorners)
        scratch.quad.emplace_back(corner.first, corner.second);
    scratch.triangle.clear();
    for (int i = 0; i < 3; ++i)
        scratch.triangle.emplace_back(floor.GetVertex(i).x, floor.GetVertex(i).z);
    ClipContour& outline = scratch.outline;
    if (!ClipConvex(scratch.quad, scratch.triangle, outline, scratch.clipScratch))
        return;
    // Seen from above, the fan must run counter-clockwise to face up, which
    // is a negative area over (x, z).
    if (SignedArea(outline) > 0)
        std::reverse(outline.begin(), outline.end());

    if (scratch.sparePolygons.empty()) {
        // Each with room for any piece from the start.
        scratch.sparePolygons.resize(scratch.refill);
        for (Polygon& spare : scratch.sparePolygons) {
            spare.verts.reserve(kPieceCorners);
            spare.tris.reserve(kPieceTriangles);
        }
        scratch.refill = std::min<size_t>(scratch.refill * 2, 1024);
    }
    Polygon piece = std::move(scratch.sparePolygons.back());
    scratch.sparePolygons.pop_back();
    piece.verts.clear();
    piece.tris.clear();
    for (const ClipPoint& p : outline) {
        const float px = static_cast<float>(p.x);
        const float pz = static_cast<float>(p.z);
        float u = 0;
        float v = 0;
        GetTexCoords(centreX, centreZ, px, pz, size, u, v);
        piece.verts.emplace_back(px, floor.GetY(px, pz) + kLift, pz, u, v, 0.0f, 1.0f, 0.0f);
    }
    for (size_t i = 2; i < piece.verts.size(); ++i)
        piece.tris.emplace_back(piece.verts[0], piece.verts[i - 1], piece.verts[i]);
    m_polygons.push_back(std::move(piece));
}

void BasicShadow::CreateQuad()
{
    const float s = m_cachedSize * m_heightFactor;
    const float cx = m_cachedX;
    const float cz = m_cachedZ;
    m_quadCorners = {{cx + s, cz + s}, {cx + s, cz - s}, {cx - s, cz - s}, {cx - s, cz + s}};
}

void BasicShadow::GetTexCoords(float centreX, float centreZ, float x, float z, float size, float& u, float& v)
{
    u = -((x - centreX) + size) / (2 * size);
    v = ((z - centreZ) + size) / (2 * size);
}

void BasicShadow::SetHeightFactor(float casterHeight, float groundHeight)
{
    m_heightFactor = 1 - (casterHeight - groundHeight) / s_maxHeight;
}

void BasicShadow::SetHeightRange(float above, float below)
{
    m_gatherAbove = above;
    m_gatherBelow = below;
}

bool BlockShadow::Init()
{
    s_blockShadowTexture = LoadShadowTexture("block_shadow", "block_shadow_alpha");
    return s_blockShadowTexture != nullptr;
}

Texture* BlockShadow::GetTexture()
{
    return s_blockShadowTexture;
}

bool LoadShadowMaxHeight()
{
    s_maxHeight = Singleton<SingleEngine>::Instance()->GetConfigFloat("shadow_max_height");
    // Written so that a value that is not a number becomes 1 too.
    if (!(s_maxHeight > 0))
        s_maxHeight = 1;
    return true;
}

float GetShadowMaxHeight()
{
    return s_maxHeight;
}

void ForgetShadowTextures()
{
    s_shadowTexture = nullptr;
    s_blockShadowTexture = nullptr;
}

}
