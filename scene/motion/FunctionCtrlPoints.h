#pragma once
#include "foundation/math/Orientation.h"
#include "scene/motion/Function.h"

#include <vector>

namespace Tovu {

// A smooth path through timed control points: the position follows a cubic
// Hermite curve, the angles a straight blend. The path runs from the second
// point to the last but one (the first and last only shape the ends) and
// then starts again from time 0. Fewer than four points leave the
// orientation alone.
class FunctionCtrlPoints : public Function {
public:
    struct ControlPoint {
        float time = 0.0f;
        Orientation orientation;
    };

    bool Load(File& file) override;
    void Recalc(Orientation& orientation) override;

    const std::vector<ControlPoint>& GetControlPoints() const { return m_points; }

private:
    std::vector<ControlPoint> m_points;
};

}
