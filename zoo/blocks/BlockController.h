#pragma once
#include "world/objects/Controller.h"

namespace Tovu {

// The controller of blocks: they only drop, and the floor under a block is
// always at height 0, whatever lies below it, so that blocks stand on the
// grid's ground level and never on one another.
class BlockController : public FallDownController {
public:
    // Only while the object falls: below 0 it is put at 0, stops falling,
    // takes state 42 (just dropped) and recomputes its collision volume and
    // heading; otherwise it lands on a floor at 0 (a landing height above 0
    // is lowered to 0) and bounces. A step that moved the object without a
    // vertical speed leaves it the speed of that move.
    void HandleFloor(FreeMovingGameObject* object, float fallTolerance) override;
};

}
