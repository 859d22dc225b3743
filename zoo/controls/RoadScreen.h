#pragma once
#include "world/running/PlayerScreen.h"

namespace Tovu {

// A player's screen of the running zoo: the engine's player screen, which
// sets its viewport and asks the zoo-play state to draw the scene or the
// overlay into it. The zoo adds nothing of its own; the type names the
// screens the zoo-play state and the demo make.
class RoadScreen : public PlayerScreen {
};

}
