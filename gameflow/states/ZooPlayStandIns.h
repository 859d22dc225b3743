#pragma once
#include "gameflow/states/StandInKeyboardStyle.h"
#include "world/running/PlayerAction.h"

namespace Tovu {

// STAND-INs for the pieces of the running zoo that other work builds, each
// named after what replaces it. The zoo-play state reaches them through the
// aliases in EsPetMain.h, at the places the real pieces take.

// STAND-IN for the zoo's mouse control style (ControlStylePetMouse) until
// the control styles are built: a press of the second or third button runs
// the player action. The keyboard style it derives from is not reached by
// the zoo-play state's arrow keys, which do nothing there.
class StandInPetMouseStyle : public StandInKeyboardStyle {
public:
    void OnButton2(bool down) override { RunAction(down); }
    void OnButton3(bool down) override { RunAction(down); }
};

// STAND-IN for the zoo's action button (RoadAction) until the control
// styles are built: the keeper's action (PetPlayer::DoAction) on player 0;
// the down flag is not looked at.
class StandInRoadAction : public PlayerAction {
public:
    void Do(bool down) override;
};

}
