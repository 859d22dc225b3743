/*
 * Keeps a position with three angles in degrees and turns it into renderer calls or a matrix. Draw
 * and TransformMatrix describe the same placement, one through the renderer's current matrix, the
 * other through Matrix steps in radians, so a change of order or sign in one has to be repeated in
 * the other. Angles are reduced only where they pass through the setters, which Interpolate uses
 * too; the remaining operations write the fields directly. Load and Save share one field order.
 */
#include "foundation/math/Orientation.h"

#include "foundation/files/File.h"
#include "foundation/math/Matrix.h"
#include "foundation/core/StringUtils.h"
#include "foundation/render/TovuGL.h"

#include <cmath>
#include <cstdint>

namespace Tovu {

namespace {

constexpr float kPiFloat = 3.1415927f;

// Removes whole turns, keeping the sign: the result lies strictly between
// -360 and 360. Below 2^24 in magnitude the turns are taken off as a whole
// number times 360; beyond that (where that product no longer fits a float
// or an int) fmod takes them off exactly, so huge values stay in range too.
float ReduceAngle(float degrees)
{
    // 725 gives 2 turns and leaves 5; -725 gives -2 and leaves -5, as the cast cuts towards zero.
    // NaN fails this comparison and so goes to fmod, never reaching the integer cast, which is
    // undefined for it.
    if (std::fabs(degrees) < 16777216.0f) {
        std::int32_t turns = static_cast<std::int32_t>(degrees / 360.0f);
        return degrees - static_cast<float>(turns * 360);
    }
    return std::fmod(degrees, 360.0f);
}

float ToRadians(float degrees)
{
    return degrees / 180.0f * kPiFloat;
}

}

void Orientation::SetVertex(const VertexBase& v)
{
    m_x = v.x;
    m_y = v.y;
    m_z = v.z;
}

void Orientation::SetXRot(float degrees)
{
    m_xRot = ReduceAngle(degrees);
}

void Orientation::SetYRot(float degrees)
{
    m_yRot = ReduceAngle(degrees);
}

void Orientation::SetZRot(float degrees)
{
    m_zRot = ReduceAngle(degrees);
}

void Orientation::Draw() const
{
    TovuGL::Translate(m_x, m_y, m_z);
    TovuGL::RotateX(m_xRot);
    TovuGL::RotateY(m_yRot);
    TovuGL::RotateZ(m_zRot);
}

// Seen from a point, the move comes first, then the turns about z, negated y and x.
void Orientation::DrawReversed() const
{
    TovuGL::RotateX(m_xRot);
    TovuGL::RotateY(-m_yRot);
    TovuGL::RotateZ(m_zRot);
    TovuGL::Translate(m_x, m_y, m_z);
}

// Each step is multiplied on the left, so the one added last acts on a point first. With m the
// identity, position (10, 0, 0) and a z angle of 90, the point (1, 0, 0) turns to (0, 1, 0) and
// then moves to (10, 1, 0). One step matrix serves throughout because its builders replace it
// completely.
void Orientation::TransformMatrix(Matrix& m) const
{
    Matrix step;
    step.Translate(m_x, m_y, m_z);
    m = MultiplyMatrices(step, m);
    step.RotateX(ToRadians(m_xRot));
    m = MultiplyMatrices(step, m);
    step.RotateY(ToRadians(m_yRot));
    m = MultiplyMatrices(step, m);
    step.RotateZ(ToRadians(m_zRot));
    m = MultiplyMatrices(step, m);
}

// The angles bypass the setters: 350 plus 20 is stored as 370.
Orientation& Orientation::operator+=(const Orientation& other)
{
    m_x += other.m_x;
    m_y += other.m_y;
    m_z += other.m_z;
    m_xRot += other.m_xRot;
    m_yRot += other.m_yRot;
    m_zRot += other.m_zRot;
    return *this;
}

Orientation& Orientation::operator-=(const Orientation& other)
{
    m_x -= other.m_x;
    m_y -= other.m_y;
    m_z -= other.m_z;
    m_xRot -= other.m_xRot;
    m_yRot -= other.m_yRot;
    m_zRot -= other.m_zRot;
    return *this;
}

// Angles are compared as numbers, not as directions: 350 and -10 differ here although they turn a
// thing the same way.
bool Orientation::operator==(const Orientation& other) const
{
    return std::fabs(m_x - other.m_x) < kTolerance && std::fabs(m_y - other.m_y) < kTolerance &&
           std::fabs(m_z - other.m_z) < kTolerance && std::fabs(m_xRot - other.m_xRot) < kTolerance &&
           std::fabs(m_yRot - other.m_yRot) < kTolerance && std::fabs(m_zRot - other.m_zRot) < kTolerance;
}

// Without a tolerance, two orientations that operator== calls equal, such as x of 0 and 0.00001,
// can still be ordered.
bool Orientation::operator<(const Orientation& other) const
{
    const float mine[6] = {m_x, m_y, m_z, m_xRot, m_yRot, m_zRot};
    const float theirs[6] = {other.m_x, other.m_y, other.m_z, other.m_xRot, other.m_yRot, other.m_zRot};
    for (int i = 0; i < 6; ++i) {
        if (mine[i] < theirs[i])
            return true;
        if (theirs[i] < mine[i])
            return false;
    }
    return false;
}

Orientation Orientation::Interpolate(const Orientation& other, float t) const
{
    Orientation result;
    result.m_x = m_x + (other.m_x - m_x) * t;
    result.m_y = m_y + (other.m_y - m_y) * t;
    result.m_z = m_z + (other.m_z - m_z) * t;
    // The setters bring extrapolated angles back into range: from 0 to 300 with t = 1.5 gives 450,
    // stored as 90.
    result.SetXRot(m_xRot + (other.m_xRot - m_xRot) * t);
    result.SetYRot(m_yRot + (other.m_yRot - m_yRot) * t);
    result.SetZRot(m_zRot + (other.m_zRot - m_zRot) * t);
    return result;
}


void Orientation::Snap(float positionStep, float angleStep)
{
    m_x = RoundToMultiple(m_x, positionStep);
    m_y = RoundToMultiple(m_y, positionStep);
    m_z = RoundToMultiple(m_z, positionStep);
    // With a step of 15, an angle of 358 becomes 360 and stays 360, not 0.
    m_xRot = RoundToMultiple(m_xRot, angleStep);
    m_yRot = RoundToMultiple(m_yRot, angleStep);
    m_zRot = RoundToMultiple(m_zRot, angleStep);
}

std::string Orientation::ToString() const
{
    return ToStringFloat(m_x) + "|" + ToStringFloat(m_y) + "|" + ToStringFloat(m_z) + "|" +
           ToStringFloat(m_xRot) + "|" + ToStringFloat(m_yRot) + "|" + ToStringFloat(m_zRot);
}

bool Orientation::Load(File& file)
{
    // The order of this table is the order of the values in the file and must match the writes in
    // Save.
    const struct {
        float* field;
        const char* message;
    } kFields[] = {
        {&m_x, "Expected orientation X."},
        {&m_y, "Expected orientation Y."},
        {&m_z, "Expected orientation Z."},
        {&m_xRot, "Expected orientation X rotation."},
        {&m_yRot, "Expected orientation Y rotation."},
        {&m_zRot, "Expected orientation Z rotation."},
    };
    for (const auto& f : kFields) {
        if (!file.GetFloat(*f.field)) {
            file.ReportError(f.message);
            return false;
        }
    }
    return true;
}

bool Orientation::Save(File& file) const
{
    // If this first comment cannot be written, the save ends before any number goes out.
    if (!file.WriteComment("// Translation x, y, z"))
        return false;
    file.WriteFloat(m_x);
    file.WriteFloat(m_y);
    file.WriteFloat(m_z);
    file.WriteComment("// Rotation x, y, z");
    file.WriteFloat(m_xRot);
    file.WriteFloat(m_yRot);
    file.WriteFloat(m_zRot);
    return true;
}
}
