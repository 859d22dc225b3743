#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

// The base of a room's collision lookup structure. Rooms hold one for the
// game, which builds and reads it; the engine only passes it along.
class CollisionMap : public Shareable {
public:
    ~CollisionMap() override = default;
};

}
