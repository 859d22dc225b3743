#pragma once
#include "scene/shadows/Shadow.h"
#include "foundation/math/ConvexClip.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/render/TovuGL.h"

#include <utility>
#include <vector>

namespace Tovu {

class HeightPoly;
class Texture;

// The shadow of most objects: a square centred under the caster, cut to
// each floor triangle beneath it and laid 0.04 above that triangle, drawn
// with the one shared shadow texture. It shrinks and fades as the caster
// rises and vanishes at the configured maximum height.
//
// The pieces always face up (+y), whichever way the quad corners run, so
// that back-face culling keeps them.
class BasicShadow : public Shadow {
public:
    // One cut piece, in world coordinates.
    struct Polygon {
        std::vector<TovuGL::Tri> tris;
        std::vector<TovuGL::Vert> verts;
    };

    // With room for the corners and for the pieces of a shadow over a few
    // floors, so that the first recalculation, when the caster first comes
    // into view, allocates seldom.
    BasicShadow();
    ~BasicShadow() override;

    // Makes the spare pieces the shadows share, loads and uploads the
    // shared shadow texture (the files named by the configuration values
    // "shadow" and "shadow_alpha"), then the maximum height; false when the
    // texture cannot be had (the texture server has said why).
    static bool Init();
    // The shared shadow texture; null before Init succeeds.
    static Texture* GetSharedTexture();

    // Binds the shared texture; without one, no texture (id 0).
    void BindTexture() override;
    // Draws the cached pieces at the height factor's strength; the
    // arguments are not used, the pieces lying in world coordinates already.
    void DrawPolygons(float x, float y, float z, float size, const HeightWallSet& ground) override;
    // Cuts the square to the floors found near the caster. No pieces when
    // no floor lies under (x, z) at most 1 above y, or when the caster is
    // the maximum height or more above that floor.
    void Recalculate(float x, float y, float z, float size, const HeightWallSet& ground) override;
    // Fills the quad corners from the cached position and size and the
    // height factor: the square of half side size * factor about (x, z).
    virtual void CreateQuad();
    // The texture coordinates of the ground point (x, z) for a square of
    // half side size centred on (centreX, centreZ): u runs from 0 at
    // centreX - size to -1 at centreX + size, v from 0 at centreZ - size to
    // 1 at centreZ + size.
    virtual void GetTexCoords(float centreX, float centreZ, float x, float z, float size, float& u, float& v);
    // 1 on the floor, falling to 0 at the maximum height above it.
    virtual void SetHeightFactor(float casterHeight, float groundHeight);

    // The vertical range, relative to the caster, in which floors are cut:
    // 2 above and 3 below unless set, so that a caster more than 3 above its
    // floor casts no piece even under the maximum height.
    void SetHeightRange(float above, float below);

    const std::vector<Polygon>& GetPolygons() const { return m_polygons; }
    const std::vector<std::pair<float, float>>& GetQuadCorners() const { return m_quadCorners; }
    float GetHeightFactor() const { return m_heightFactor; }

protected:
    std::vector<Polygon> m_polygons;
    std::vector<std::pair<float, float>> m_quadCorners;
    float m_heightFactor = 1;
    float m_gatherAbove = 2;
    float m_gatherBelow = 3;

private:
    // Appends the part of the quad over the floor triangle, if any; centre
    // and size give the texture coordinates.
    void AddPiece(const HeightPoly& floor, float centreX, float centreZ, float size);

};

// The texture that carried blocks show on the ground, loaded at start-up
// beside the shared shadow texture.
class BlockShadow {
public:
    // Loads and uploads the texture named by the configuration values
    // "block_shadow" and "block_shadow_alpha"; false when it cannot be had.
    static bool Init();
    // Null before Init succeeds.
    static Texture* GetTexture();
};

// Reads "shadow_max_height"; a value of 0 or less (a missing one reads as
// 0) becomes 1. Always true.
bool LoadShadowMaxHeight();
// How high above its floor a caster still has a shadow; 1 until
// LoadShadowMaxHeight runs.
float GetShadowMaxHeight();
// Lets go of the shared and the block shadow textures, so that nothing
// points at them once the texture server deletes its textures; shadows bind
// no texture until the textures are loaded again.
void ForgetShadowTextures();

}
