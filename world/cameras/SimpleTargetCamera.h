#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/cameras/Camera.h"

namespace Tovu {

// A camera that looks at a target object from wherever its eye is put. While
// following, each update aims it at the target's position (without a target,
// one unit ahead along -z); with following off the look-at point stays put.
// A drag with Control held at the press swings the eye about the target:
// one degree per pixel sideways, a quarter unit up per pixel up the screen.
class SimpleTargetCamera : public Camera {
public:
    void Draw() override;
    void Update() override;
    // Turns the renderer about the vertical only, so the sky stays round
    // the viewer whatever the eye's position.
    void SetView() override;
    void OnMouseDrag(int dx, int dy) override;

    // Following starts again with a new target.
    void SetTarget(const SharedPtr<GameObject>& target);
    const SharedPtr<GameObject>& GetTarget() const { return m_target; }
    void SetFollowing(bool isFollowing) { m_isFollowing = isFollowing; }
    bool IsFollowing() const { return m_isFollowing; }

private:
    SharedPtr<GameObject> m_target;
    bool m_isFollowing = true;
};

}
