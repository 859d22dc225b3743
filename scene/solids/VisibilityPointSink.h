#pragma once

namespace Tovu {

class VertexBase;

// Whatever gathers the path-finding points of a scene: the scene hands each
// point over without knowing what the points are used for.
class VisibilityPointSink {
public:
    virtual ~VisibilityPointSink() = default;
    virtual void AddPoint(const VertexBase& point) = 0;
};

}
