#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "world/objects/FreeMovingGameObject.h"

namespace Tovu {

// A game object that owns the view of one player screen. Cameras share the
// object registry with everything else but do not move by physics: the
// running state updates each camera inside its screen's drawing, applies
// SetView (the part under which the sky is drawn) and then Draw (the full
// view transform). The base keeps the eye, the point looked at, the object
// the camera follows and the mouse-drag state.
//
// The followed object is held counted, so it cannot go while the camera
// still follows it (a player object taken out of the game, say).
class Camera : public FreeMovingGameObject {
public:
    Camera();

    // A small sphere centred on the eye.
    const BoundingSphere* GetBoundingSphere() override;
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "cam"; }
    void Update() override {}
    // The eye, copied as it stands; nothing is recomputed.
    void SetOrientation(const Orientation& orientation) override;
    Orientation* GetOrientation() override { return &m_eye; }
    // Cameras are made by the running state, never read from a level.
    bool Save(File*) override { return true; }

    virtual void SetView() = 0;
    // Clears the modifier and button-held flags.
    virtual void ResetControls();
    virtual void Hook37() {}
    // Counted, as a SharedPtr made from it would be: never an object on the
    // stack or inside another. Null lets the object go.
    virtual void SetAttachedObject(GameObject* object) { m_attached = object; }
    virtual GameObject* GetAttachedObject() { return m_attached.GetPtr(); }
    virtual void Hook40() {}
    virtual void Hook41() {}
    virtual void Hook42() {}
    virtual void Hook43() {}
    virtual void Hook44() {}
    virtual void Hook45() {}
    virtual void Hook46() {}
    virtual void Hook47() {}
    virtual void Hook48() {}
    virtual void OnPitchMinus(bool) {}
    virtual void OnPitchPlus(bool) {}
    virtual void OnYawMinus(bool) {}
    virtual void OnYawPlus(bool) {}
    virtual void Hook53() {}
    virtual void Hook54() {}
    // Window pixels. While the button is held a move of more than one pixel
    // on either axis is a drag: OnMouseDrag(dx, dy) with dy positive up the
    // screen.
    virtual void OnMousePos(int x, int y);
    // A press holds the button and remembers Control as the modifier; a
    // release lets the button go and keeps the modifier. Shift is passed on
    // for cameras that zoom with it.
    virtual void OnMouseButton(bool down, bool ctrl, bool shift);
    virtual void OnMouseDrag(int, int) {}

    // Turns the eye about the vertical axis through the centre: its position
    // goes round the centre by the angle and it turns by the same angle.
    void RotateAbout(float degrees, const VertexBase& centre);

    const VertexBase& GetLookAt() const { return m_lookAt; }
    bool IsDragging() const { return m_isDragging; }
    bool IsButtonHeld() const { return m_isButtonHeld; }
    bool IsModifierHeld() const { return m_isModifierHeld; }

protected:
    Orientation m_eye;
    VertexBase m_lookAt;
    SharedPtr<GameObject> m_attached;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    bool m_isDragging = false;
    bool m_isButtonHeld = false;
    bool m_isModifierHeld = false;
    BoundingSphere m_sphere;
};

}
