/*
 * Passes a press of 'z' or 'Z' on to TakeScreenshot for player 0, with upload; releases and other
 * keys do nothing.
 */
#include "gameflow/screenshots/StandInCameraKey.h"
#include "foundation/core/SharedPtr.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/screenshots/TakeScreenshot.h"

namespace Tovu {

void StandInCameraKey(char key, bool down)
{
    if (!down || (key != 'z' && key != 'Z'))
        return;
    TakeScreenshot(SharedPtr<PetPlayerInfo>(dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))), true);
}

}
