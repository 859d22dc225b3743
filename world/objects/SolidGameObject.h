#pragma once
#include "world/objects/VisibleGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"

namespace Tovu {

class SolidComponent;

// A level object that shows one scene-graph solid. The solid's own placement
// is the object's placement, its bounding sphere is the object's, and the
// collision polygons of its leaves are the object's collision volume.
// Doorways and occluders derive from it and give it its type name.
//
// An object is usable once it has a solid (Load or SetSolid); until then it
// draws, updates and collides with nothing and has neither sphere nor
// placement.
class SolidGameObject : public VisibleGameObject {
public:
    SolidGameObject();
    ~SolidGameObject() override;

    // The record: "// Solid name" and the solid's file name, then
    // "// Orientation" and the placement.
    bool Load(File* file) override;
    bool Save(File* file) override;
    // Nothing while hidden (state 2); otherwise DrawSolid under the
    // placement.
    void Draw() override;
    const BoundingSphere* GetBoundingSphere() override;
    void RecalcTransform(const Matrix& parent) override;
    // The solid's animation, then the gathered floors and walls.
    void Update() override;
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override;
    void RecalcCollisionVolume() override;

    // Draws the object (Draw); a hook for derived kinds.
    virtual void DrawSolid();

    // Holds the solid, places it, fills the collision volume and sizes the
    // shadow to the collision volume's ground extent.
    void SetSolid(const SharedPtr<SolidComponent>& solid);
    SharedPtr<SolidComponent> GetSolid() const { return m_solid; }

protected:
    bool HasCollisionSolid() const override { return static_cast<bool>(m_solid); }

private:
    SharedPtr<SolidComponent> m_solid;
    // A copy of the solid's sphere, for GetBoundingSphere to point at.
    BoundingSphere m_sphere;
};

}
