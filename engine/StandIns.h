#pragma once
#include "foundation/Shareable.h"

// STAND-INS for engine types that are not built yet. Each is the smallest
// complete type the engine's interfaces need; whoever builds the real class
// deletes its stand-in here and includes the real header instead.

namespace Tovu {

// Stand-in for the camera of a player screen.
class Camera : public Shareable {
public:
    ~Camera() override = default;
};

// Stand-in for the root game-object class.
class GameObject : public Shareable {
public:
    ~GameObject() override = default;
};

}
