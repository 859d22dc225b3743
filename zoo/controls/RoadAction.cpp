/*
 * Offers the key to the tutorial box first; the keeper acts only when PressClose answers false.
 */
#include "zoo/controls/RoadAction.h"

#include "foundation/core/Singleton.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"

namespace Tovu {

void RoadAction::Do(bool down)
{
    (void)down;
    if (Singleton<Tutorial>::Instance()->PressClose())
        return;
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->DoAction();
}

}
