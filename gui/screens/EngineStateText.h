#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/Orientation.h"
#include "engine/core/EngineState.h"
#include "scene/lighting/Lighting.h"
#include "scene/sprites/TexturedQuad.h"

#include <functional>
#include <map>
#include <string>

namespace Tovu {

class Camera;
class SolidComponent;

// The base of every menu-like screen: a background picture, a line of 3-D
// letters seen through a camera and light of the screen's own, and a
// time-out measured against the state's elapsed time.
//
// Draw counts the elapsed time as well as the base Update: a screen that
// keeps both reaches its time-out in half its time limit, and after that
// calls OnTimeout on every frame.
//
// The camera looks from (0, 0, 8) towards -z until SetText moves it back so
// that a longer line still fits.
class EngineStateText : public EngineState {
public:
    EngineStateText();
    ~EngineStateText() override;

    // Restarts the elapsed time; the base's left-press state is kept.
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnTimeout() override;

    // The whole text as one centred line of 3-D letters in the text
    // factory's current colours; the camera then stands at z = L + 2 for a
    // line of L characters. Null is taken as an empty text.
    virtual void SetText(const char* text);

    // The background quad over the whole overlay, without depth writes.
    void DrawBackground();
    // The 3-D text of the string, made on first use and kept (by content).
    void DrawCachedText(const char* text);

    Camera& GetTextCamera() const { return *m_camera; }
    // Null until SetText has run.
    SolidComponent* GetTextComposite() const { return m_textComposite.GetPtr(); }

protected:
    // Lets the camera update itself and then set the view.
    void DrawCamera();

    SharedPtr<SolidComponent> m_textComposite;
    TexturedQuad m_background;
    SharedPtr<Camera> m_camera;
    // Applied after the camera.
    Orientation m_sceneOrientation;
    // The text composite is drawn raised by this much along y.
    float m_textHeight = 1.2f;
    Lighting m_light;

private:
    // Keyed by the characters, so that a text held in a buffer that is
    // reused for another string never draws the old letters. The
    // transparent comparison finds a C string without a copy.
    std::map<std::string, SharedPtr<SolidComponent>, std::less<>> m_textCache;
};

}
