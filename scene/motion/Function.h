#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

class File;
class Orientation;

// Changes an orientation over time: each frame its owner hands it the
// orientation to rewrite. Made by name through SingleFunctionFactory, loaded
// once from the owner's file, held through SharedPtr.
//
// Main thread only.
class Function : public Shareable {
public:
    ~Function() override = default;

    // Reads the parameters; false after a message through the file. A
    // failed load leaves the function as far as it got.
    virtual bool Load(File& file) = 0;
    // Advances by the engine's time step and writes into the orientation.
    virtual void Recalc(Orientation& orientation) = 0;
    // Time 0 restarts the function.
    virtual void SetTime(float seconds) { m_time = seconds; }
    float GetTime() const { return m_time; }

protected:
    // Seconds since the start of the motion.
    float m_time = 0.0f;
};

// Turns at constant velocities (degrees per second) about x, y and z. The
// angle accumulates in the orientation itself; the time is not used.
class FunctionRotate : public Function {
public:
    bool Load(File& file) override;
    void Recalc(Orientation& orientation) override;

private:
    float m_velocity[3] = {0.0f, 0.0f, 0.0f};
};

// Moves the position sinusoidally on each axis:
// offset + multiplier * sin(2 pi (t + period offset) / period). An axis whose
// period is 5e-5 or less is left alone.
class FunctionSimple : public Function {
public:
    bool Load(File& file) override;
    void Recalc(Orientation& orientation) override;

protected:
    struct Axis {
        float period = 0.0f;
        float periodOffset = 0.0f;
        float multiplier = 0.0f;
        float offset = 0.0f;
    };
    void Advance();
    // False for an axis that is switched off; otherwise value is the axis's
    // value at the current time.
    bool AxisValue(int axis, float& value) const;

    Axis m_axes[3];
};

// FunctionSimple applied to the angles; the position is not touched.
class FunctionSimpleRotation : public FunctionSimple {
public:
    void Recalc(Orientation& orientation) override;
};

}
