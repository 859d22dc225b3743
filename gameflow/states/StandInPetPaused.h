#pragma once
#include "engine/core/EngineState.h"

namespace Tovu {

// STAND-IN for the pause menu ("pet-paused") until the menus are built: it
// draws the zoo as "pet-main" last left it, without updating it, with
// "Paused" and how to go back over it; Escape's release or a click goes
// back to "pet-main" at once. The zoo server's replies are handled
// meanwhile.
class StandInPetPaused : public EngineState {
public:
    void Update() override;
    void Draw() override;
    void Draw2d() override;
    void OnKey(char key, bool down) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
};

}
