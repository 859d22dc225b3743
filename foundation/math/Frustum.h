#pragma once

namespace Tovu {

class BoundingSphere;
class Matrix;
class VertexBase;

// The six planes of the current view, against which bounding spheres are
// culled; one per process (Singleton<Frustum>). The running-game states
// recompute it once a frame before anything is culled. A plane (a, b, c, d)
// has unit normal (a, b, c) pointing inwards: a point p is on the inner side
// where a*p.x + b*p.y + c*p.z + d >= 0.
class Frustum {
public:
    struct Plane {
        float a = 0;
        float b = 0;
        float c = 0;
        float d = 0;
    };
    enum PlaneIndex { Right, Left, Bottom, Top, Far, Near, PlaneCount };

    // Recomputes the planes from the renderer's current modelview and
    // projection matrices.
    void Update();
    // Recomputes the planes from the view given by a modelview and a
    // projection matrix; the planes are in the space the modelview maps from.
    void Update(const Matrix& modelView, const Matrix& projection);

    // A sphere of radius exactly 0 always passes; otherwise a sphere wholly
    // outside one plane (signed distance <= -radius) is rejected. A sphere
    // cutting a plane counts as inside.
    bool Contains(const BoundingSphere& sphere) const;
    // The signed distance to the first plane, in order, that p lies outside
    // of (a negative value), or 0 when p is inside every plane.
    float PointDistance(const VertexBase& p) const;

    const Plane& GetPlane(int index) const { return m_planes[index]; }

private:
    Plane m_planes[PlaneCount];
};

}
