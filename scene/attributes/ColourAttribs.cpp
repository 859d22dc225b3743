/*
 * Tints a subtree by pushing a colour on the engine's colour stack in Set and popping it in Reset.
 * The fixed tint pushes its four channels as they are; the interpolating one first moves its own
 * clock on by the frame time and works its colour out from that.
 */
#include "scene/attributes/ColourAttribs.h"

#include "foundation/files/File.h"
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

void ColourAttrib::Set()
{
    Singleton<SingleEngine>::Instance()->PushColour(m_r, m_g, m_b, m_a);
}

void ColourAttrib::Reset()
{
    Singleton<SingleEngine>::Instance()->PopColour();
}

bool ColourAttrib::Load(File& file)
{
    // The rows are in file order. Channels read before a missing one keep their new values.
    const struct { float* channel; const char* missing; } kChannels[] = {
        {&m_r, "Expected red colour attrib decorator."},
        {&m_g, "Expected green colour attrib decorator."},
        {&m_b, "Expected blue colour attrib decorator."},
        {&m_a, "Expected alpha colour attrib decorator."},
    };
    for (const auto& c : kChannels) {
        if (!file.GetFloat(*c.channel)) {
            file.ReportError(c.missing);
            return false;
        }
    }
    return true;
}

SharedPtr<Attrib> ColourAttrib::Clone() const
{
    return SharedPtr<Attrib>(new ColourAttrib(*this));
}

void ColourAttrib::SetColour(float r, float g, float b, float a)
{
    m_r = r;
    m_g = g;
    m_b = b;
    m_a = a;
}

void ColourInterpAttrib::Set()
{
    // The clock moves here, so a subtree drawn twice in a frame advances twice.
    const Colour colour = Advance(Singleton<SingleEngine>::Instance()->GetDeltaTime());
    Singleton<SingleEngine>::Instance()->PushColour(colour.R(), colour.G(), colour.B(), colour.A());
}

void ColourInterpAttrib::Reset()
{
    Singleton<SingleEngine>::Instance()->PopColour();
}

// One cycle lasts two periods. With a period of 2, an elapsed time of 1 gives the fraction 0.5 on
// the way out, 2 gives the to colour, and 3 gives 1 - (3 - 2) / 2 = 0.5 on the way back.
Colour ColourInterpAttrib::Advance(float deltaTime)
{
    m_elapsedTime += deltaTime;
    if (m_elapsedTime > 2.0f * m_period) {
        // The time beyond the cycle's end is dropped, not carried over: with a period of 2, 4.1
        // restarts at 0.
        m_elapsedTime = 0.0f;
        return m_from;
    }
    if (m_elapsedTime > m_period)
        return InterpolateColour(m_from, m_to, 1.0f - (m_elapsedTime - m_period) / m_period);
    return InterpolateColour(m_from, m_to, m_elapsedTime / m_period);
}

bool ColourInterpAttrib::Load(File& file)
{
    if (!m_from.Load(&file) || !m_to.Load(&file) || !file.GetFloat(m_period))
        return false;
    // The colour is a fraction of the period: a period of 0 would divide by
    // 0 and give no colour at all.
    if (!(m_period > 0.0f)) {
        // The negated comparison also brings a period that is not a number here.
        file.ReportError("Bad colour interpolation period.");
        return false;
    }
    return true;
}

SharedPtr<Attrib> ColourInterpAttrib::Clone() const
{
    return SharedPtr<Attrib>(new ColourInterpAttrib(*this));
}

}
