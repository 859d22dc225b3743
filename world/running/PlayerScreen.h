#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "world/cameras/Camera.h"

namespace Tovu {

class EsSplitScreen;

// One player's part of the picture, with the camera it is seen through. The
// rectangle is kept as fractions of the 3:2 picture within the window (y
// measured upwards from its bottom edge, as the renderer's viewport counts,
// x from its left edge) and as the pixel rectangle of the window those
// fractions give for the current window size.
// Drawing sets the renderer's viewport to the pixel rectangle and asks the
// owning state to draw the scene or the overlay into it.
class PlayerScreen : public Shareable {
public:
    PlayerScreen();
    ~PlayerScreen() override;

    // SetViewport, then the owner's DrawPlayerScene.
    virtual void Draw();
    // SetViewport, then the owner's DrawPlayerOverlay.
    virtual void Draw2d();
    // Updates the camera; the running state draws through the camera and
    // updates it there, so only a derived state calls this.
    virtual void Update();

    // Stores the fractions and works the pixel rectangle out for the
    // engine's current window size.
    void SetRect(float y0, float x0, float y1, float x1);
    void GetRect(float* y0, float* x0, float* y1, float* x1) const;
    // The pixel rectangle for a window of that size, within the picture
    // that window shows; the fractions stay.
    void Resize(int width, int height);
    void SetViewport();

    int GetPixelX() const { return m_x; }
    int GetPixelY() const { return m_y; }
    int GetPixelWidth() const { return m_width; }
    int GetPixelHeight() const { return m_height; }

    // Held counted.
    void SetCamera(Camera* camera) { m_camera = camera; }
    SharedPtr<Camera> GetCamera() const { return m_camera; }
    // Not counted: the owner holds the screen.
    void SetOwner(EsSplitScreen* owner) { m_owner = owner; }
    EsSplitScreen* GetOwner() const { return m_owner; }

private:
    SharedPtr<Camera> m_camera;
    float m_y0 = 0;
    float m_x0 = 0;
    float m_y1 = 1;
    float m_x1 = 1;
    int m_y = 0;
    int m_x = 0;
    int m_height = 0;
    int m_width = 0;
    EsSplitScreen* m_owner = nullptr;
};

}
