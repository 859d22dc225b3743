/*
 * Brings falling blocks down to height 0, leaving those that are not falling to the base
 * controller.
 */
#include "zoo/blocks/BlockController.h"

#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/FreeMovingGameObject.h"
#include "zoo/takeables/PetTakeable.h"

namespace Tovu {

namespace {

constexpr float kBlockFloor = 0;

}

void BlockController::HandleFloor(FreeMovingGameObject* object, float fallTolerance)
{
    if (!object->IsFalling()) {
        FallDownController::HandleFloor(object, fallTolerance);
        return;
    }
    const float y0 = object->GetY();
    if (y0 < kBlockFloor) {
        object->SetY(kBlockFloor);
        object->SetFalling(false);
        // Position and state are set before the volume, because PetBlock::RecalcCollisionVolume
        // writes the room's box map only in the dropped state.
        object->SetState(PetTakeable::kStateDropped);
        object->RecalcCollisionVolume();
        object->RecalcHeadingVector();
    } else {
        if (object->GetLandingHeight() > kBlockFloor)
            object->SetLandingHeight(kBlockFloor);
        if (y0 <= object->GetLandingHeight()) {
            object->SetY(object->GetLandingHeight());
            object->HitGround();
            // Still falling after HitGround means a bounce, so the heading waits.
            if (!object->IsFalling())
                object->RecalcHeadingVector();
        }
    }
    // Moving from -0.5 to 0 in 0.1 seconds gives a speed of 5; a zero dt would divide by zero.
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    if (object->GetVerticalVel() == 0 && object->GetY() != y0 && dt > 0)
        object->SetVerticalVel((object->GetY() - y0) / dt);
}

}
