#pragma once

namespace Tovu {

// The actions of the sound, music and full-screen switches, shared by the
// options screen and the engine's main and pause menus. Each writes its
// choice to the settings file ("gs.cfg") at once, so that it holds across a
// restart.

// Effects volume 0 becomes 1 and any other becomes 0 (a volume of 0.5 read
// from the settings counts as on); saved as "sound".
void ToggleSound();
// The same for the music volume, saved as "music".
void ToggleMusic();
// "fullscreen" "y" becomes "n", anything else "y". The display mode changes
// only at the next start.
void ToggleFullScreen();

}
