#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/solids/SolidChildGrid.h"
#include "scene/solids/SolidComponent.h"

#include <string>
#include <vector>

namespace Tovu {

class File;

// An inner node of the scene graph: an ordered list of children, drawn,
// updated and asked in the order they were added, each under its own
// placement. The same class is the "comp" file kind and the node that code
// builds by hand (3-D text, sorted scenes).
//
// The composite's own bounding sphere (the merge of its children's) guards
// every walk below it: a sphere outside the view culls the whole subtree,
// and a query that misses it asks no child. A composite without children
// keeps a sphere of radius 0, which passes every frustum test but meets
// nothing. A composite of many children also keeps a grid of their
// spheres (SolidChildGrid), made by CreateBoundingSphere and dropped when a
// child is added or removed, so that a collision query asks only the
// children near it: the spheres are taken to stay as CreateBoundingSphere
// left them, as the composite's own sphere already takes them.
//
// A "comp" file holds, after its version, the number of children and, for
// each, the child's file name (any kind) and its placement as six floats:
// x, y, z and the rotations about x, y and z in degrees.
class SolidComposite : public SolidComponent {
public:
    SolidComposite();
    ~SolidComposite() override;

    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    int DrawVisible(const Frustum& frustum) override;
    // Reads the "comp" file. The name is set once the file is open, so it
    // stays set when a later step fails; children loaded before a failure
    // stay in the node.
    bool Load(const std::string& fileName) override;
    int GetNumberOfPolygons() const override;
    void Update() override;
    void CreateCollisionPolys(const Matrix& m) override;
    void GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const override;
    bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const override;
    void StoreTransform(const Matrix& m) override;
    void CreateBoundingSphere(const Matrix& m) override;
    void DrawBoundingSphere() override;
    bool IntersectsLineSeg(const LineSegment& segment, float radius) const override;
    void AddVisibilityPoints(VisibilityPointSink& sink) override;
    bool IntersectsBox(const BoundingBox& box) const override;

    // The body of a "comp" file that is open after its version: the count
    // and the children. False after a message.
    bool ReadComponents(File& file);
    // Writes the body of a "comp" file (the count, then each child's name
    // and placement) into a file opened for writing. A child without a name
    // cannot be written: false, and nothing is written.
    bool WriteComponents(File& file) const;

    // Appends a child as it is: its placement, sphere and polygons are
    // neither applied nor recomputed.
    void AddComponent(SharedPtr<SolidComponent> component);
    // The caller keeps the index below GetNumComponents.
    SharedPtr<SolidComponent> GetComponent(int index) const { return m_children[index]; }
    int GetNumComponents() const { return static_cast<int>(m_children.size()); }
    // Removes the first child that is that very object; false when none is.
    bool RemoveComponent(const SolidComponent* component);
    bool RemoveComponent(const SharedPtr<SolidComponent>& component) { return RemoveComponent(component.GetPtr()); }

protected:
    // Gives the copy this node's placement, sphere and name and a clone of
    // each child, in order: the Clone of every kind of composite.
    void CopyTreeInto(SolidComposite& copy) const;

private:
    // Children are stored as given; a null child is skipped by every walk.
    std::vector<SharedPtr<SolidComponent>> m_children;
    SolidChildGrid m_childGrid;
    // The children a query found in the grid; kept for its room.
    mutable std::vector<int> m_nearChildren;
};

}
