#pragma once
#include "engine/objects/VisibleGameObject.h"

// STAND-IN for the moving platform, until the platform built on a moving
// solid replaces it: only what the objects standing on a platform ask of it.

namespace Tovu {

class Orientation;

// A game object that carries the objects standing on it. Each update it
// moves its collision volume; the objects on it follow by its placement
// change and turn about its centre (VisibleGameObject::Update).
class Platform : public VisibleGameObject {
public:
    Platform() = default;
    ~Platform() override = default;

    const char* GetTypeName() override { return "platform"; }
    // The change of the platform's placement during its last update, field
    // by field; out is left untouched when the platform has none.
    virtual void GetOrientationDelta(Orientation& out) { (void)out; }
    // GetPosition is the centre about which carried objects turn.
};

}
