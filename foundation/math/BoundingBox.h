#pragma once
#include <string>

namespace Tovu {

class BoundingSphere;

// An axis-aligned box: x, y and z ranges. A default-constructed box is the
// empty box that widening starts from (minimums 1000, maximums -1000): the
// first point added sets both ends of each range.
class BoundingBox {
public:
    BoundingBox() = default;
    // The six values are stored as given, not sorted.
    BoundingBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
        : m_xMin(xMin), m_xMax(xMax), m_yMin(yMin), m_yMax(yMax), m_zMin(zMin), m_zMax(zMax) {}

    float GetXMin() const { return m_xMin; }
    float GetXMax() const { return m_xMax; }
    float GetYMin() const { return m_yMin; }
    float GetYMax() const { return m_yMax; }
    float GetZMin() const { return m_zMin; }
    float GetZMax() const { return m_zMax; }

    void Extend(float x, float y, float z);
    // Overlap by more than 5e-5 on all three axes; touching boxes do not
    // intersect.
    bool Intersects(const BoundingBox& other) const;
    bool IntersectsSphere(const BoundingSphere& sphere) const;
    void SetFromSphere(const BoundingSphere& sphere);
    // Centred on the box, reaching its corners.
    BoundingSphere GetBoundingSphere() const;
    void Translate(float dx, float dy, float dz);
    // Turns the footprint about the y axis and becomes the axis-aligned box
    // around the turned footprint; the y range stays.
    void RotateY(float degrees);

    // "xmin: " xMin "xmax: " xMax ... "zmax: " zMax, numbers "%f".
    std::string ToString() const;

    // Orders by the minimums only (x, then y, then z, exactly); equality
    // likewise ignores the maximums, so it cannot tell boxes apart that
    // share their minimum corner.
    bool operator<(const BoundingBox& other) const;
    bool operator==(const BoundingBox& other) const { return !(*this < other) && !(other < *this); }
    bool operator!=(const BoundingBox& other) const { return !(*this == other); }

private:
    float m_xMin = 1000;
    float m_xMax = -1000;
    float m_yMin = 1000;
    float m_yMax = -1000;
    float m_zMin = 1000;
    float m_zMax = -1000;
};

}
