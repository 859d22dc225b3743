#pragma once
#include "engine/core/EngineState.h"

namespace Tovu {

// STAND-IN for the pet game's loading screen ("pet-load"), the state the
// logo passes on to. Until the loading screen and its gauge are built it
// shows an empty gauge frame on a dark screen and loads nothing.
class EsPetLoad : public EngineState {
public:
    void SetActive(bool active) override;
    void Draw() override;
};

}
