#pragma once
#include "scene/sprites/TexturedQuad.h"

namespace Tovu {

// The hearts display in the top right corner of the zoo screen: the
// player's heart score on a heart icon, and below it the number of hatched
// herbivores on a pet icon. Hearts the player earns or spends wait in the
// progress record until the display counts them into the score, one at a
// time at most ten times a second, each with the bonus sound, so that the
// counter visibly runs.
//
// The icons load on first use; an icon that cannot be had is reported once
// and then left out. Main thread only.

// Once a frame in the 2-D pass of the zoo and the shop, for a player's
// progress record; without a zoo progress record nothing is counted and
// only the pets are shown.
void DrawHeartsAndPetCount(int player);
// A heart icon 2 columns by 1.4 rows with its top left corner at (top,
// left) and the count on it.
void DrawHeartCount(int count, float top, float left);

// The display's program-wide state: the counting timer and the icons.
// Singleton<HeartsDisplay>.
struct HeartsDisplay {
    float transferTimer = 0.0f;
    TexturedQuad heartIcon;
    TexturedQuad petIcon;
    bool isHeartIconTried = false;
    bool isPetIconTried = false;
};

}
