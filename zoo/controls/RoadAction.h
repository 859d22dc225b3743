#pragma once
#include "world/running/PlayerAction.h"

namespace Tovu {

// The zoo's action key (the space bar, and the second and third buttons of
// the zoo's control styles). While the tutorial box shows, the key only
// presses the box's close button: it turns the page, or closes the box
// after the last one. Otherwise player 0's keeper acts: it drops what it
// carries, or takes the object at hand (PetPlayer::DoAction).
//
// Presses and releases act alike; the control styles pass only presses.
// Main thread only.
class RoadAction : public PlayerAction {
public:
    void Do(bool down) override;
};

}
