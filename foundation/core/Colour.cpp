/*
 * Compares, reads and blends colours channel by channel. Order is exact while equality has a
 * tolerance, so two colours that compare equal can still be separate map keys.
 */
#include "foundation/core/Colour.h"
#include "foundation/files/File.h"

#include <cmath>

namespace Tovu {

namespace {
// Nearness does not carry over: 0 equals 0.00004, which equals 0.00008, yet 0 and 0.00008 differ.
const float kColourTolerance = 5e-5f;
}

bool Colour::operator<(const Colour& other) const
{
    if (m_r != other.m_r)
        return m_r < other.m_r;
    if (m_g != other.m_g)
        return m_g < other.m_g;
    if (m_b != other.m_b)
        return m_b < other.m_b;
    return m_a < other.m_a;
}

bool Colour::operator==(const Colour& other) const
{
    return std::fabs(m_r - other.m_r) < kColourTolerance && std::fabs(m_g - other.m_g) < kColourTolerance &&
           std::fabs(m_b - other.m_b) < kColourTolerance && std::fabs(m_a - other.m_a) < kColourTolerance;
}

bool Colour::Load(File* file)
{
    return file->GetFloat(m_r) && file->GetFloat(m_g) && file->GetFloat(m_b) && file->GetFloat(m_a);
}

Colour InterpolateColour(const Colour& from, const Colour& to, float t)
{
    // At t 0.5 a channel going from 0.2 to 0.6 gives 0.4.
    return Colour(from.R() + (to.R() - from.R()) * t, from.G() + (to.G() - from.G()) * t,
                  from.B() + (to.B() - from.B()) * t, from.A() + (to.A() - from.A()) * t);
}

}
