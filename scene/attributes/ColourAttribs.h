#pragma once
#include "foundation/core/Colour.h"
#include "scene/attributes/Attrib.h"

namespace Tovu {

// Tints the subtree: pushes its colour on the engine's colour stack, where
// it multiplies the colour below, and pops it again afterwards.
class ColourAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override;
    // Four floats: red, green, blue, alpha.
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "colour"; }

    void SetColour(float r, float g, float b, float a);
    Colour GetColour() const { return Colour(m_r, m_g, m_b, m_a); }

private:
    float m_r = 1.0f;
    float m_g = 1.0f;
    float m_b = 1.0f;
    float m_a = 1.0f;
};

// A tint that goes from one colour to another in one period (seconds) and
// back in the next, then starts again.
class ColourInterpAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override;
    // The from colour, the to colour (four floats each) and the period,
    // which must be above 0.
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "colour-interp"; }

    // Advances the elapsed time by the step and answers the colour for it.
    Colour Advance(float deltaTime);
    float GetElapsedTime() const { return m_elapsedTime; }

private:
    Colour m_from{0.0f, 0.0f, 0.0f, 1.0f};
    Colour m_to{1.0f, 1.0f, 1.0f, 1.0f};
    float m_period = 1.0f;
    float m_elapsedTime = 0.0f;
};

}
