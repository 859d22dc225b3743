#pragma once
#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "world/objects/SolidGameObject.h"

#include <vector>

namespace Tovu {

// Tall scenery that must not hide the keeper: while the keeper's bounding
// box meets the occlusion box the occluder fades towards its minimum
// opacity, and it fades back once he has left, each by the frame time (so
// about a second either way). Drawn in the last object pass, after what it
// may hide. Trees and house storeys are occluders.
//
// Every occluder that exists is in one list, in the order they were made,
// so that the zoo-play state can turn them all back towards opaque at the
// start of each frame (SetAllOpaque); the keeper's collisions then make
// those in the way translucent again. An occluder leaves the list when it
// is destroyed: the list holds none of a level that is gone (the demo loads
// its level afresh each time it runs).
//
// A derived kind (a tree) sets its solid and its occlusion box (SetBox) and
// keeps the operations below as they are. Main thread only.
class Occluder : public SolidGameObject {
public:
    static constexpr float kDefaultMinAlpha = 0.1f;

    Occluder();
    ~Occluder() override;

    // True fades back towards opaque, false towards the minimum opacity.
    virtual void SetOpaque(bool opaque);
    // SetOpaque(true) on every occluder, in the order they were made.
    static void SetAllOpaque();
    // Every occluder that exists, oldest first.
    static const std::vector<Occluder*>& GetAll();

    void SetBox(const BoundingBox& box);
    const BoundingBox& GetBox() const { return m_box; }
    bool IsTranslucent() const { return m_isTranslucent; }
    float GetAlpha() const { return m_alpha; }
    float GetMinAlpha() const { return m_minAlpha; }

    // Blended: the opacity moves by the frame time towards its goal, and the
    // solid is drawn at it (not at all at 0).
    void Draw() override;
    // The solid's sphere, or the sphere around the occlusion box when the
    // solid's radius is 0.
    const BoundingSphere* GetBoundingSphere() override;
    void RecalcTransform(const Matrix& parent) override;
    // The keeper's box meets the occlusion box: fade out.
    void OnPlayerCollision(CharacterGameObject* player) override;

protected:
    bool m_isTranslucent = false;
    BoundingBox m_box;
    BoundingSphere m_sphere;
    float m_alpha = 1.0f;
    float m_minAlpha = kDefaultMinAlpha;
};

}
