#pragma once
#include "foundation/core/SharedPtr.h"
#include "world/controls/ControlStyleMovePlayerBase.h"

namespace Tovu {

class SolidComponent;

// The control style of normal zoo play. The keeper does not walk through
// the style: the zoo-play state finds the point under a click and hands it
// to the keeper (PetPlayer::ClickAt), so mouse movement, the mouse button
// and the per-frame update do nothing here. The second and third buttons
// (the space bar, and the keys the player's key map binds to them) run the
// player action on a press.
//
// The solid given at construction is kept with the style; nothing draws
// it.
class ControlStylePetMouse : public ControlStyleMovePlayerBase {
public:
    explicit ControlStylePetMouse(SharedPtr<SolidComponent> solid = SharedPtr<SolidComponent>());
    ~ControlStylePetMouse() override;

    void OnButton2(bool down) override;
    void OnButton3(bool down) override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void Update() override;

    SharedPtr<SolidComponent> GetSolid() const;

private:
    SharedPtr<SolidComponent> m_solid;
};

}
