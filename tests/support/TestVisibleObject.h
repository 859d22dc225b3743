#pragma once
#include "world/objects/VisibleGameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/WallPoly.h"

namespace Tovu {

// A level floor for collision volumes: the square [x0, x1] by [z0, z1] at
// height y as two triangles facing up.
inline void AddFloorSquare(HeightWallSet& set, float x0, float x1, float z0, float z1, float y)
{
    const VertexBase corners[2][3] = {
        {VertexBase(x0, y, z0), VertexBase(x0, y, z1), VertexBase(x1, y, z0)},
        {VertexBase(x1, y, z0), VertexBase(x0, y, z1), VertexBase(x1, y, z1)}};
    for (const auto& triangle : corners) {
        WallPoly poly;
        for (int i = 0; i < 3; ++i)
            poly.SetVertex(triangle[i], i);
        set.AddPoly(poly);
    }
}

// The smallest concrete visible object, for tests of what draws, gathers
// and carries visible objects: an optional bounding sphere, an optional
// placement, a collision volume the test fills (by default the object
// stands for one built from a solid, so it has one even while empty), and
// a count of draws.
// Header only: the world's objects come from the test program itself.
class TestVisibleObject : public VisibleGameObject {
public:
    explicit TestVisibleObject(int id = 0) { SetId(id); }

    void Draw() override { ++drawCount; }
    const BoundingSphere* GetBoundingSphere() override { return hasSphere ? &sphere : nullptr; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "test_visible"; }
    bool Save(File*) override { return true; }
    Orientation* GetOrientation() override { return hasOrientation ? &orientation : nullptr; }
    HeightWallSet* GetCollisionVolume() override
    {
        return hasCollisionVolume ? VisibleGameObject::GetCollisionVolume() : nullptr;
    }

    // The sphere (radius r) and the placement both at (x, y, z).
    void PlaceAt(float x, float y, float z, float r = 1.0f)
    {
        hasSphere = true;
        sphere = BoundingSphere(x, y, z, r);
        hasOrientation = true;
        orientation.SetVertex(VertexBase(x, y, z));
    }

    bool hasSphere = false;
    BoundingSphere sphere;
    bool hasOrientation = false;
    Orientation orientation;
    bool hasCollisionVolume = true;
    bool hasCollisionSolid = true;
    int drawCount = 0;

protected:
    bool HasCollisionSolid() const override { return hasCollisionSolid; }
};

}
