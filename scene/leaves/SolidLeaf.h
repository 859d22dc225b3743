#pragma once
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

class BoundingBox;
class LeafData;
class Matrix;

// The scene node that holds triangles: the shared leaf data of its file
// (see SingleLeafServer) and its own collision polygons, built from that
// data under the leaf's world matrix whenever the owner places the tree.
// Only solid leaves have collision polygons and answer intersection
// queries; only visible ones draw. A leaf without leaf data (one that
// failed to load, or a billboard) draws nothing, meets nothing and keeps
// its bounding sphere.
class SolidLeaf : public SolidComponent {
public:
    SolidLeaf();
    ~SolidLeaf() override;

    // Shares the leaf data; the copy's collision polygons start empty.
    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    int DrawVisible(const Frustum& frustum) override;
    // The name becomes the file name (also when the load fails); true when
    // the leaf server has data for it. The server gives the messages.
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override { return 0; }
    void CreateCollisionPolys(const Matrix& m) override;
    void GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const override;
    bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const override;
    // The sphere around every vertex under m, whatever the flags.
    void CreateBoundingSphere(const Matrix& m) override;
    bool IsLeaf() const override { return true; }
    void DrawBoundingSphere() override;
    bool IntersectsLineSeg(const LineSegment& segment, float radius) const override;
    bool IntersectsBox(const BoundingBox& box) const override;

    // The leaf data's solidity; false without leaf data.
    bool IsSolid() const;
    // Widens the box by every vertex carried through m, whatever the flags.
    void ExtendBoundingBox(BoundingBox& box, const Matrix& m) const;

    // Owned by the leaf server; null until loaded.
    LeafData* GetLeafData() const { return m_leafData; }
    void SetLeafData(LeafData* leafData) { m_leafData = leafData; }
    const HeightWallSet& GetOwnCollisionPolys() const { return m_collisionPolys; }

private:
    LeafData* m_leafData = nullptr;
    HeightWallSet m_collisionPolys;
};

}
