#pragma once

namespace Tovu {

class EngineState;

// A screen opened over another, to which it returns (its next state), hands
// the application's quit on to that screen, so that quitting from it does
// what quitting from the screen below would: the pause menu over a running
// zoo saves the zoo. The quit goes to the state registered under the
// screen's next state when there is one and it is not the screen itself.
// Screens that name one another in a ring pass a quit round it only once:
// it is never handed to a screen that has already had it.
void PassQuitToNextState(EngineState& screen);

}
