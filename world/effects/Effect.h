#pragma once
#include "foundation/core/Shareable.h"

#include <string>

namespace Tovu {

class VertexBase;

// A short visual effect drawn in the scene. Its owner loads it once, restarts
// it with Reset whenever it should play and calls Draw every frame.
class Effect : public Shareable {
public:
    ~Effect() override = default;

    virtual bool Load(const std::string& fileName) = 0;
    // Draws and advances the effect; nothing once it has finished.
    virtual void Draw() = 0;
    // Restarts the effect at the position.
    virtual void Reset(const VertexBase& position) = 0;
};

}
