#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/math/BoundingSphere.h"

namespace Tovu {

// The smallest concrete game object, for tests of whatever holds game
// objects: a type name, an optional bounding sphere, and counts of the calls
// the holders make. Header only: the engine's objects come from the test
// program itself.
class TestGameObject : public GameObject {
public:
    explicit TestGameObject(int id = 0, const char* typeName = "test") : m_typeName(typeName) { SetId(id); }

    void Draw() override { ++drawCount; }
    const BoundingSphere* GetBoundingSphere() override { return hasSphere ? &sphere : nullptr; }
    void RecalcTransform(const Matrix&) override { ++recalcCount; }
    const char* GetTypeName() override { return m_typeName; }
    bool Save(File*) override { return true; }

    bool hasSphere = false;
    BoundingSphere sphere;
    int drawCount = 0;
    int recalcCount = 0;

private:
    const char* m_typeName;
};

}
