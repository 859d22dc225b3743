/*
 * Moves or turns an orientation a little each frame, by the engine's time step. One kind adds a
 * velocity to the angles already in the orientation, so it builds on whatever is there. The sine
 * kinds instead work out an absolute value from their own running time and overwrite what was
 * there; the position and angle versions share loading, timing and the formula, and differ only in
 * where the value is written.
 */
#include "scene/motion/Function.h"

#include "foundation/files/File.h"
#include "foundation/math/Orientation.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"

#include <cmath>

namespace Tovu {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Periods at or below this switch an axis off.
constexpr float kMinPeriod = 5e-5f;

float DeltaTime()
{
    return Singleton<SingleEngine>::Instance()->GetDeltaTime();
}

// Takes off or adds a single turn, so 370 becomes 10 but 800 only becomes 440. That is enough to
// keep an angle in range while each step is under a full turn. Exactly 360 stays as it is.
float WithinATurn(float degrees)
{
    if (degrees > 360.0f)
        return degrees - 360.0f;
    if (degrees < -360.0f)
        return degrees + 360.0f;
    return degrees;
}

}

bool FunctionRotate::Load(File& file)
{
    const char* const kMissing[3] = {"Function rotate expected x vel", "Function rotate expected y vel",
        "Function rotate expected z vel"};
    for (int axis = 0; axis < 3; ++axis) {
        if (!file.GetFloat(m_velocity[axis])) {
            file.ReportError(kMissing[axis]);
            return false;
        }
    }
    return true;
}

void FunctionRotate::Recalc(Orientation& orientation)
{
    const float dt = DeltaTime();
    orientation.SetXRot(WithinATurn(orientation.GetXRot() + dt * m_velocity[0]));
    orientation.SetYRot(WithinATurn(orientation.GetYRot() + dt * m_velocity[1]));
    orientation.SetZRot(WithinATurn(orientation.GetZRot() + dt * m_velocity[2]));
}

bool FunctionSimple::Load(File& file)
{
    const char* const kAxisNames[3] = {"X.", "Y.", "Z."};
    for (int axis = 0; axis < 3; ++axis) {
        Axis& a = m_axes[axis];
        // The order of this table is the order of the values in the file, read in full for x, then
        // y, then z.
        const struct { float* value; const char* what; } kValues[] = {
            {&a.period, "Expected function period "},
            {&a.periodOffset, "Expected function period offset "},
            {&a.multiplier, "Expected function multiplier "},
            {&a.offset, "Expected function offset "},
        };
        for (const auto& v : kValues) {
            if (!file.GetFloat(*v.value)) {
                file.ReportError(std::string(v.what) + kAxisNames[axis]);
                return false;
            }
        }
    }
    return true;
}

void FunctionSimple::Advance()
{
    m_time += DeltaTime();
}

bool FunctionSimple::AxisValue(int axis, float& value) const
{
    const Axis& a = m_axes[axis];
    // Negated so that a NaN period switches the axis off as well, and the division below never
    // meets a zero period.
    if (!(a.period > kMinPeriod))
        return false;
    // With period 4, no period offset, multiplier 2 and offset 5, time 1 is a quarter of the way
    // round and gives 5 + 2 * 1 = 7.
    value = a.offset + a.multiplier * std::sin(kTwoPi * (m_time + a.periodOffset) / a.period);
    return true;
}

void FunctionSimple::Recalc(Orientation& orientation)
{
    // Time moves on once per update, before any axis is read, so all three axes use the same
    // moment.
    Advance();
    // Starting from the current position lets a switched-off axis keep its coordinate when the
    // whole vertex is written back.
    VertexBase position = orientation.GetVertex();
    float value = 0.0f;
    if (AxisValue(0, value))
        position.x = value;
    if (AxisValue(1, value))
        position.y = value;
    if (AxisValue(2, value))
        position.z = value;
    orientation.SetVertex(position);
}

void FunctionSimpleRotation::Recalc(Orientation& orientation)
{
    Advance();
    float value = 0.0f;
    if (AxisValue(0, value))
        orientation.SetXRot(value);
    if (AxisValue(1, value))
        orientation.SetYRot(value);
    if (AxisValue(2, value))
        orientation.SetZRot(value);
}

}
