#include "foundation/math/Angle.h"

#include "foundation/math/VertexBase.h"

#include <cmath>

namespace Tovu {

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kPiFloat = 3.1415927f;

// Brings an angle into [0, 360). fmod is exact, so this gives what adding or
// subtracting whole turns one at a time would, but it also ends for huge and
// infinite angles (an infinite angle comes out as NaN).
float ReduceToTurn(float angle)
{
    angle = std::fmod(angle, 360.0f);
    if (angle < 0)
        angle += 360.0f;
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

}

float DegToRad(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees / 180.0f) * kPi);
}

float RadToDeg(float radians)
{
    return static_cast<float>(static_cast<double>(180.0f * radians) / kPi);
}

float AngleDifference(float a, float b)
{
    float d = ReduceToTurn(b) - ReduceToTurn(a);
    if (d > 180.0f)
        return d - 360.0f;
    if (d < -180.0f)
        return d + 360.0f;
    return d;
}

float AngleDifferenceRadians(float a, float b)
{
    return DegToRad(AngleDifference(RadToDeg(a), RadToDeg(b)));
}

float GetXZAngle(float x1, float z1, float x2, float z2)
{
    return static_cast<float>(std::atan2(static_cast<double>(x1) - x2, static_cast<double>(z1) - z2));
}

float GetXZAngleDegrees(const VertexBase& p, const VertexBase& q)
{
    float radians = static_cast<float>(
        std::atan2(static_cast<double>(q.x) - p.x, static_cast<double>(q.z) - p.z));
    return radians / kPiFloat * 180.0f + 180.0f;
}

bool GetRotationOffsetXZ(float x0, float z0, float x1, float z1, float angle, float& dx, float& dz)
{
    float ox = x1 - x0;
    float oz = z1 - z0;
    float r = std::sqrt(ox * ox + oz * oz);
    if (r < kTolerance) {
        dx = 0;
        dz = 0;
        return true;
    }
    // The point's current heading from the centre is g - 180 once g is
    // folded to the right side for points east of the centre.
    float g = std::asin(oz / r) * 180.0f / kPiFloat + 90.0f;
    if (x1 > x0)
        g = 360.0f - g;
    float heading = g - 90.0f + angle - 90.0f;
    double radians = heading / 180.0f * kPiFloat;
    dx = static_cast<float>(x0 + r * std::sin(radians)) - x1;
    dz = static_cast<float>(z0 + r * std::cos(radians)) - z1;
    return true;
}

}
