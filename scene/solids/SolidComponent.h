#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"

#include <string>
#include <vector>

namespace Tovu {

class BoundingBox;
class Frustum;
class HeightWallSet;
class LineSegment;
class Matrix;
class VertexBase;
class VisibilityPointSink;

// A node of the scene graph: everything static or decorative that is drawn
// in the world is a tree of these, always held through SharedPtr (the last
// holder deletes the node and, for inner nodes, its children).
//
// A node has a placement relative to its parent, which the parent applies
// (a node never applies its own), a bounding sphere in the coordinates of
// the matrix last given to CreateBoundingSphere (normally world
// coordinates), and the name of the file it was loaded from (empty for
// nodes built in code).
//
// The owner of a tree loads it with LoadSolid, places it once with
// CreateBoundingSphere and CreateCollisionPolys under the root's world
// matrix (again whenever the root moves), then each frame calls Update and
// DrawVisible (culled against the view) or Draw (already culled) with the
// root's placement applied on the renderer. Spheres are not recomputed while
// drawing, so the matrix given to CreateBoundingSphere must be the one the
// tree is drawn under.
//
// Main thread only.
class SolidComponent : public Shareable {
public:
    SolidComponent();
    ~SolidComponent() override;

    // A copy of the node and, for inner nodes, of its whole subtree; assets
    // under the leaves stay shared.
    virtual SharedPtr<SolidComponent> Clone() const = 0;
    // Draws under the renderer's current matrix, without culling.
    virtual void Draw() = 0;
    // Draws what lies in the view; returns the polygon count of what was
    // drawn (see GetNumberOfPolygons).
    virtual int DrawVisible(const Frustum& frustum) = 0;
    // Reads the node's data file; false after a message.
    virtual bool Load(const std::string& fileName) = 0;
    // A statistic for callers to pass on: plain leaves 0, billboards 2,
    // composites the sum of their children.
    virtual int GetNumberOfPolygons() const = 0;
    // Per-frame animation.
    virtual void Update() {}
    // Rebuilds the node's collision polygons in the coordinates of m.
    virtual void CreateCollisionPolys(const Matrix& m);
    // Appends the node's collision polygons that the sphere may touch.
    virtual void GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const;
    // Appends the sets whose polygons GetCollisionPolys would add, in its
    // order, so that a caller can tell when they are the same as before.
    // False when the node cannot tell: GetCollisionPolys gathers then.
    virtual bool GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const;
    // Lets nodes that need their world position record it.
    virtual void StoreTransform(const Matrix& m);
    // Recomputes the bounding sphere in the coordinates of m.
    virtual void CreateBoundingSphere(const Matrix& m);
    virtual BoundingSphere GetBoundingSphere() const { return m_boundingSphere; }
    virtual bool IsLeaf() const { return false; }
    // Debug drawing of the spheres.
    virtual void DrawBoundingSphere() {}
    // Whether a sphere of the radius moved along the segment hits a wall of
    // the node.
    virtual bool IntersectsLineSeg(const LineSegment& segment, float radius) const;
    // Hands the node's path-finding points to the sink.
    virtual void AddVisibilityPoints(VisibilityPointSink& sink);
    // Whether the box meets the node's collision polygons.
    virtual bool IntersectsBox(const BoundingBox& box) const;

    // Loads a whole tree; the kind of node is the text after the last "." of
    // the name ("comp", "leaf", ...). Null after a reported failure. Every
    // call makes new nodes; only the data under the leaves is shared. Every
    // node that loads children (composites, decorators, moving solids,
    // character meshes) loads them through here, so one tree is refused when
    // it nests more than 16 nodes deep or makes more than 10000 in all.
    static SharedPtr<SolidComponent> LoadSolid(const std::string& fileName);

    // IntersectsLineSeg with the segment from one point to the other.
    bool LineIntersects(const VertexBase& from, const VertexBase& to, float radius) const;

    // The placement relative to the parent; a parent's loader sets it.
    Orientation& GetOrientation() { return m_orientation; }
    const Orientation& GetOrientation() const { return m_orientation; }
    void SetOrientation(const Orientation& orientation) { m_orientation = orientation; }
    void SetBoundingSphere(const BoundingSphere& sphere) { m_boundingSphere = sphere; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

protected:
    // The copyable part of a node, for Clone.
    void CopyFieldsFrom(const SolidComponent& other);

    Orientation m_orientation;
    BoundingSphere m_boundingSphere;
    std::string m_name;
};

// Rebuilds the solid's collision polygons placed by the orientation (from
// the identity) and appends every one of them to the set: the whole
// collision volume of an object made of the solid.
void GatherPlacedCollisionPolys(SolidComponent& solid, const Orientation& placement, HeightWallSet& set);

}
