#pragma once
#include "world/objects/VisibleGameObject.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "scene/solids/MovingSolid.h"

#include <vector>

namespace Tovu {

class Orientation;

// A game object built on a moving solid: it stands still (state 0), runs
// its motion from the start (6), stops where it is (7) or keeps moving (any
// other state), and every room entry resets it. While it moves it rebuilds
// its collision volume, in world space, every update; free-moving objects
// that touch it stand on it and are carried by its placement change
// (VisibleGameObject::Update).
//
// The platform's own placement is kept in the moving solid but not applied:
// it stands where the child's placement and the motion function put it.
// The object it carries is only pointed to; a rider that is deleted, or
// replaced by a new one, is released.
class Platform : public VisibleGameObject {
public:
    Platform();
    ~Platform() override;

    // The path-stripped solid name and 0 (stays still after a reset) or 1.
    bool Load(File* file) override;
    bool Save(File* file) override;
    void SetState(int state) override;
    void Draw() override;
    // The moving child's sphere; null without a moving solid.
    const BoundingSphere* GetBoundingSphere() override;
    void RecalcTransform(const Matrix& parent) override;
    const char* GetTypeName() override { return "platform"; }
    void Update() override;
    // Null: the rider steps off. A free-moving object stands on the platform
    // when it is above its collision volume.
    void OnObjectCollision(GameObject* other) override;
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override;
    // The centre about which carried objects turn: the moving child's
    // position.
    VertexBase GetPosition() override;
    void OnRoomEntry() override { SetState(0); }
    void CullAndDraw(Frustum* frustum) override;
    void RecalcCollisionVolume() override;

    // The change of the child's placement during the last update; out is
    // left untouched without a moving solid.
    virtual void GetOrientationDelta(Orientation& out);

    void SetMovingSolid(SharedPtr<MovingSolid> solid) { m_movingSolid = solid; }
    SharedPtr<MovingSolid> GetMovingSolid() const { return m_movingSolid; }
    bool IsStillAfterReset() const { return m_isStillAfterReset; }
    GameObject* GetCarried() const { return m_carried; }

    // Every platform that carries the object forgets it; called when the
    // object goes away.
    static void ForgetRider(const GameObject* rider);
    // Keeps the record of which objects stand on which platform, so that a
    // platform going away can take itself off every object standing on it,
    // however it came to stand there; called whenever an object's platform
    // changes, old and replacement may be null.
    static void NoteStanding(VisibleGameObject* object, GameObject* oldPlatform, GameObject* newPlatform);

protected:
    bool HasCollisionSolid() const override { return static_cast<bool>(m_movingSolid); }

private:
    SharedPtr<MovingSolid> m_movingSolid;
    bool m_isStillAfterReset = true;
    GameObject* m_carried = nullptr;
    std::vector<VisibleGameObject*> m_standing;
    BoundingSphere m_sphere;
};

}
