#pragma once
#include "foundation/core/Shareable.h"

// STAND-IN for the controller of a free-moving object, until collision
// response replaces it: only the call the object makes once a frame.

namespace Tovu {

class FreeMovingGameObject;

// Moves a free-moving object for one frame against the polygons it
// gathered; the stand-in does nothing.
class Controller : public Shareable {
public:
    Controller() = default;
    ~Controller() override = default;

    virtual void Update(FreeMovingGameObject* object) { (void)object; }
};

}
