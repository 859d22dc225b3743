#pragma once
#include "world/objects/FreeMovingGameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"

namespace Tovu {

// A free-moving object that walks as a character does, for tests and
// benchmarks of moving things in a level: its bounding sphere (radius 0.8)
// rides 0.9 above its position, its update carries it with its platform
// and runs its controller, its collision volume follows an optional solid,
// and it draws an optional solid at its placement. Header only: the world's
// objects come from the program itself.
class TestWalker : public FreeMovingGameObject {
public:
    static constexpr float kRadius = 0.8f;
    static constexpr float kSphereHeight = 0.9f;

    explicit TestWalker(int id = 0) { SetId(id); }

    void Draw() override
    {
        if (!m_look)
            return;
        m_orientation.Draw();
        m_look->Draw();
    }
    const BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void RecalcTransform(const Matrix&) override
    {
        m_sphere = BoundingSphere(m_orientation.GetX(), m_orientation.GetY() + kSphereHeight, m_orientation.GetZ(),
                                  kRadius);
    }
    const char* GetTypeName() override { return "test_walker"; }
    bool Save(File*) override { return true; }
    void Update() override
    {
        VisibleGameObject::Update();
        RunController();
    }
    // The collision solid placed as the object and its polygons gathered
    // afresh, as characters keep theirs.
    void RecalcCollisionVolume() override
    {
        if (!m_collisionSolid)
            return;
        m_collisionSolid->SetOrientation(m_orientation);
        m_collisionVolume.Clear();
        GatherPlacedCollisionPolys(*m_collisionSolid, m_orientation, m_collisionVolume);
    }

    // Drawn at the object's placement; null draws nothing.
    void SetLook(SharedPtr<SolidComponent> look) { m_look = look; }
    void PlaceAt(float x, float y, float z)
    {
        Orientation placed;
        placed.SetVertex(VertexBase(x, y, z));
        SetOrientation(placed);
    }
    // Along the heading (degrees, 0 along +z, 90 along +x) at the speed.
    void Walk(float heading, float speed)
    {
        SetHeading(heading);
        SetForwardVel(speed);
    }

private:
    BoundingSphere m_sphere;
    SharedPtr<SolidComponent> m_look;
};

}
