/*
 * Runs the keeper's action, or does nothing without a keeper.
 */
#include "gameflow/states/ZooPlayStandIns.h"

#include "zoo/player/PetPlayer.h"

namespace Tovu {

void StandInRoadAction::Do(bool)
{
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->DoAction();
}

}
