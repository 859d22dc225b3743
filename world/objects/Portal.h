#pragma once
#include "engine/objects/GameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"

namespace Tovu {

// A sphere in a level that moves whoever touches it to the game object
// named by its destination id (a "portaldest"), changing room when the
// destination lies in another room.
class Portal : public GameObject {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Draw() override {}
    void RecalcTransform(const Matrix&) override {}
    const BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    const char* GetTypeName() override { return "portal"; }
    // Only the position is kept: it becomes the sphere's centre.
    void SetOrientation(const Orientation& orientation) override;
    // The sphere's centre with no rotation.
    Orientation* GetOrientation() override;
    void OnPlayerCollision(CharacterGameObject* player) override;
    void OnObjectCollision(GameObject* other) override;

    int GetDestinationId() const { return m_destinationId; }

private:
    void MoveToDestination(GameObject* toucher, bool isPlayer);

    BoundingSphere m_sphere;
    int m_destinationId = 0;
};

// Where a portal puts whoever touches it.
class PortalDestination : public GameObject {
public:
    bool Load(File* file) override;
    bool Save(File* file) override;
    void Draw() override {}
    void RecalcTransform(const Matrix&) override {}
    // Radius 1 around the position.
    const BoundingSphere* GetBoundingSphere() override;
    const char* GetTypeName() override { return "portaldest"; }
    void SetOrientation(const Orientation& orientation) override { m_orientation = orientation; }
    Orientation* GetOrientation() override { return &m_orientation; }

private:
    Orientation m_orientation;
};

// Register "portal" and "portaldest" with the game-object factory; the game
// calls both once before the first level loads.
void RegisterPortal();
void RegisterPortalDestination();

}
