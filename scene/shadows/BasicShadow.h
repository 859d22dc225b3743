#pragma once
#include "scene/shadows/Shadow.h"
#include "foundation/render/TovuGL.h"

#include <utility>
#include <vector>

namespace Tovu {

class Texture;

// The shadow of most objects: a square centred under the caster, cut to
// each floor triangle beneath it and laid 0.04 above that triangle, drawn
// with the one shared shadow texture. It shrinks and fades as the caster
// rises and vanishes at the configured maximum height.
class BasicShadow : public Shadow {
public:
    // One cut piece, in world coordinates.
    struct Polygon {
        std::vector<TovuGL::Tri> tris;
        std::vector<TovuGL::Vert> verts;
    };

    BasicShadow() = default;
    ~BasicShadow() override;

    // Loads the shared shadow texture ("shadow", "shadow_alpha") and the
    // maximum height; false when the texture cannot be found.
    static bool Init();

    void BindTexture() override;
    void DrawPolygons(float x, float y, float z, float size, const HeightWallSet& ground) override;
    void Recalculate(float x, float y, float z, float size, const HeightWallSet& ground) override;
    // Fills the quad corners from the cached position, size and height factor.
    virtual void CreateQuad();
    // The texture coordinates of the ground point (x, z) for a square of
    // half side size centred on (centreX, centreZ).
    virtual void GetTexCoords(float centreX, float centreZ, float x, float z, float size, float& u, float& v);
    virtual void SetHeightFactor(float casterHeight, float groundHeight);

    // The vertical range, relative to the caster, in which floors are cut.
    void SetHeightRange(float above, float below);

    const std::vector<Polygon>& GetPolygons() const { return m_polygons; }
    float GetHeightFactor() const { return m_heightFactor; }

protected:
    std::vector<Polygon> m_polygons;
    std::vector<std::pair<float, float>> m_quadCorners;
    float m_heightFactor = 1;
    float m_gatherAbove = 2;
    float m_gatherBelow = 3;
};

// Reads "shadow_max_height" (0 or less becomes 1); always true.
bool LoadShadowMaxHeight();

}
