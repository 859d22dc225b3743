#pragma once
#include "scene/motion/Function.h"
#include "scene/solids/SolidComponent.h"

#include <string>

namespace Tovu {

// A node that animates one child: each update a motion function rewrites
// the child's placement, and the node keeps the change of that update (the
// delta, field by field, angles not reduced: 350 to 10 is -340). The node's
// own placement is applied by whoever draws it, like any node's; the child's
// placement is applied here when drawing and computing spheres, but not for
// collision polygons, which the caller places (a platform does).
//
// Loaded from a "move" file: the child's file name, its placement, the
// function's type name and the function's data. Without a child every
// operation does nothing.
class MovingSolid : public SolidComponent {
public:
    MovingSolid();
    ~MovingSolid() override;

    // Copies the child; the function is shared with the original.
    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    // The child's, under its placement.
    int DrawVisible(const Frustum& frustum) override;
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override;
    void Update() override;
    void CreateCollisionPolys(const Matrix& m) override;
    void GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const override;
    bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const override;
    void StoreTransform(const Matrix& m) override;
    void CreateBoundingSphere(const Matrix& m) override;
    // The child's sphere; the node's own is not used.
    BoundingSphere GetBoundingSphere() const override;
    bool IsLeaf() const override { return false; }
    void DrawBoundingSphere() override;
    bool IntersectsLineSeg(const LineSegment& segment, float radius) const override;
    void AddVisibilityPoints(VisibilityPointSink& sink) override;
    bool IntersectsBox(const BoundingBox& box) const override;

    // Reads the record from an open file; false after a message.
    bool LoadData(File& file);

    SharedPtr<SolidComponent> GetSolid() const { return m_solid; }
    SharedPtr<Function> GetFunction() const { return m_function; }
    void GetOrientationDelta(Orientation& out) const { out = m_delta; }

private:
    SharedPtr<SolidComponent> m_solid;
    SharedPtr<Function> m_function;
    Orientation m_delta;
};

}
