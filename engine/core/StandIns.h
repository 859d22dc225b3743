#pragma once
#include "foundation/core/Shareable.h"
#include "engine/objects/GameObject.h"

// STAND-INS for engine types that are not built yet. Each is the smallest
// complete type the engine's interfaces need; whoever builds the real class
// deletes its stand-in here and includes the real header instead.

namespace Tovu {

// Stand-in for the camera of a player screen.
class Camera : public Shareable {
public:
    ~Camera() override = default;
};

}
