#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "world/cameras/Camera.h"
#include "world/objects/FreeMovingGameObject.h"
#include "world/running/PlayerAction.h"

namespace Tovu {

// Turns one player's input into calls on the player's object, camera and
// main-button action. The running state hands every input call to every
// style; the base ignores all of them, and each derived style overrides what
// it uses.
class ControlStyle : public Shareable {
public:
    virtual void OnButton1(bool) {}
    virtual void OnButton2(bool) {}
    virtual void OnButton3(bool) {}
    virtual void OnButton4(bool) {}
    virtual void OnButton5(bool) {}
    virtual void OnButton6(bool) {}
    virtual void OnButton7(bool) {}
    virtual void OnButton8(bool) {}
    virtual void OnUp(bool) {}
    virtual void OnDown(bool) {}
    virtual void OnLeft(bool) {}
    virtual void OnRight(bool) {}
    virtual void OnJoyX(float) {}
    virtual void OnJoyY(float) {}
    virtual void OnMousePos(int, int) {}
    virtual void OnMouseButton(bool, bool, bool) {}
    // Once a frame.
    virtual void Update() {}
    // Puts the style's input state back to neutral; derived constructors
    // call it.
    virtual void Reset() {}
    // The style's own visuals, if it has any.
    virtual void Draw() {}

    // Each setter holds its object counted and releases the previous one.
    void SetPlayer(FreeMovingGameObject* player) { m_player = player; }
    SharedPtr<FreeMovingGameObject> GetPlayer() const { return m_player; }
    void SetCamera(Camera* camera) { m_camera = camera; }
    SharedPtr<Camera> GetCamera() const { return m_camera; }
    void SetAction(PlayerAction* action) { m_action = action; }
    SharedPtr<PlayerAction> GetAction() const { return m_action; }

    // A press runs the action, when there is one; a release does nothing.
    void RunAction(bool down)
    {
        if (down && m_action)
            m_action->Do(true);
    }

protected:
    SharedPtr<FreeMovingGameObject> m_player;
    SharedPtr<Camera> m_camera;
    SharedPtr<PlayerAction> m_action;
};

}
