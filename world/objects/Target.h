#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"

namespace Tovu {

// A sphere in space that the game derives reachable places from. It has no
// type name in the factory of its own: derived classes register theirs.
class Target : public GameObject {
public:
    Target() = default;

    bool Load(File* file) override;
    bool Save(File* file) override;
    void Draw() override {}
    void RecalcTransform(const Matrix&) override {}
    const BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    const char* GetTypeName() override { return "target"; }
    // Keeps the orientation; its position becomes the sphere's centre.
    void SetOrientation(const Orientation& orientation) override;
    // The orientation, placed at the sphere's centre.
    Orientation* GetOrientation() override;

private:
    BoundingSphere m_sphere;
    Orientation m_orientation;
};

}
