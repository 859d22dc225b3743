#pragma once
#include "engine/core/EngineState.h"

namespace Tovu {

// STAND-IN for the running zoo ("pet-main"). The running-game base, the zoo
// world and its sky are not built yet, so it derives from EngineState,
// loads nothing and draws nothing; nothing changes to it yet.
class EsPetMain : public EngineState {
public:
    void Draw() override;
};

}
