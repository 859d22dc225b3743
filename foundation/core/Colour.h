#pragma once

namespace Tovu {

class File;

// A four-channel colour: red, green, blue and alpha, nominally in [0, 1].
// Nothing clamps the channels, so blends may leave that range.
class Colour {
public:
    Colour() = default;
    Colour(float r, float g, float b, float a = 1.0f) : m_r(r), m_g(g), m_b(b), m_a(a) {}

    float R() const { return m_r; }
    float G() const { return m_g; }
    float B() const { return m_b; }
    float A() const { return m_a; }
    void SetR(float r) { m_r = r; }
    void SetG(float g) { m_g = g; }
    void SetB(float b) { m_b = b; }
    void SetA(float a) { m_a = a; }

    // Exact lexicographic order over r, g, b, a (for use as a map key).
    bool operator<(const Colour& other) const;
    // Every channel strictly within 5e-5 of the other's.
    bool operator==(const Colour& other) const;
    bool operator!=(const Colour& other) const { return !(*this == other); }

    // Reads r, g, b, a as four floats. False at the first value that cannot
    // be read, without a message of its own; channels read before it keep
    // their new values.
    bool Load(File* file);

private:
    float m_r = 0.0f;
    float m_g = 0.0f;
    float m_b = 0.0f;
    float m_a = 0.0f;
};

// from + (to - from) * t per channel; t is not clamped, so t outside [0, 1]
// extrapolates.
Colour InterpolateColour(const Colour& from, const Colour& to, float t);

}
