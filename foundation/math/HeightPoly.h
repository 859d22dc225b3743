#pragma once
#include "foundation/math/Vec2.h"
#include "foundation/math/WallPoly.h"

#include <vector>

namespace Tovu {

// A floor triangle: a WallPoly that faces up, with its extent and outline
// on the ground plane for height queries at (x, z). Made from a WallPoly
// (extent zero, outline empty) and then prepared by Setup.
class HeightPoly : public WallPoly {
public:
    HeightPoly() = default;
    explicit HeightPoly(const WallPoly& wall) : WallPoly(wall) {}

    // Fills the outline with the (x, z) of the three vertices and sets the
    // extent around them.
    void Setup();

    // The height of the plane above (x, z).
    float GetY(float x, float z) const;
    // Inclusive test against the ground-plane extent.
    bool IsInExtents(float x, float z) const { return m_xMin <= x && x <= m_xMax && m_zMin <= z && z <= m_zMax; }
    // (x, z) lies inside the triangle's outline (even-odd rule). The extent
    // is tested here, inline, so that the many floors far from the point
    // cost no call.
    bool ContainsPoint(float x, float z) const { return IsInExtents(x, z) && IsInOutline(x, z); }
    // The extents overlap by more than 5e-5 on both axes.
    bool OverlapsXZ(float xMin, float xMax, float zMin, float zMax) const;
    bool OverlapsXZ(const HeightPoly& other) const;

    float GetXMin() const { return m_xMin; }
    float GetZMin() const { return m_zMin; }
    float GetXMax() const { return m_xMax; }
    float GetZMax() const { return m_zMax; }

private:
    // The outline test alone, for a point within the extent.
    bool IsInOutline(float x, float z) const;

    float m_xMin = 0;
    float m_zMin = 0;
    float m_xMax = 0;
    float m_zMax = 0;
    Vec2 m_outline[3];
    int m_outlineCount = 0;
};

using HeightPolys = std::vector<HeightPoly>;

void DrawHeightPolys(const HeightPolys& floors);

}
