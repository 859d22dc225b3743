#pragma once
#include "world/cameras/Camera.h"

namespace Tovu {

// A camera with a fixed eye and look-at point. The view type says which way
// it looks: 1 straight down (a hair towards -z, so that "up" stays defined),
// 2 along +z, 3 along -z, 4 along +x, 5 along -x; 0 and any other value
// look at the eye itself until SetLookAt says otherwise.
//
// The mouse moves it: a press with Shift starts zooming, with Control
// panning, each from the position the engine last recorded; any other
// press, and every release, stops both. Zooming moves the eye along the
// view axis by a tenth of the vertical mouse movement; panning moves eye
// and look-at point together, so the view keeps its direction.
class SimpleCamera : public Camera {
public:
    void Draw() override;
    void SetView() override {}
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    void SetLookAt(const VertexBase& lookAt) { m_lookAt = lookAt; }
    // Aims the look-at point one unit from the eye along the type's
    // direction, and keeps the type for zooming and panning.
    void SetViewType(int type);
    int GetViewType() const { return m_viewType; }
    bool IsPanning() const { return m_isPanning; }
    bool IsZooming() const { return m_isZooming; }

private:
    void Zoom(int dy);
    void Pan(int dx, int dy);

    int m_viewType = 1;
    bool m_isPanning = false;
    bool m_isZooming = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

}
