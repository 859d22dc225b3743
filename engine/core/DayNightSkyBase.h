#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

// The sky that the engine holds and the running-game states call. The base
// does nothing; the zoo world's sky derives from it.
class DayNightSkyBase : public Shareable {
public:
    ~DayNightSkyBase() override = default;
    // Sets the scene lighting of an outdoor room for the sky's time of day;
    // called before the scene is drawn.
    virtual void SetLighting() {}
    // Draws the sky under the camera's view (applied, matrix pushed).
    virtual void Draw() {}
    // Advances the sky once a frame.
    virtual void Update() {}
};

}
