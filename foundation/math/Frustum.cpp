/*
 * Derives the six planes of a view from its modelview and projection matrices and tests spheres
 * and points against them. Contains and PointDistance read only the stored planes, so Update must
 * run after the view changes and before either is called.
 */
#include "foundation/math/Frustum.h"

#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"

#include <cmath>

namespace Tovu {

namespace {

float SignedDistance(const Frustum::Plane& plane, const VertexBase& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

}

void Frustum::Update()
{
    Matrix projection;
    projection.Projection();
    Matrix modelView;
    modelView.ModelView();
    Update(modelView, projection);
}

void Frustum::Update(const Matrix& modelView, const Matrix& projection)
{
    // Clip coordinates of a row vector (x, y, z, 1) are (x, y, z, 1) x C;
    // each plane is the fourth column plus or minus one of the others.
    Matrix clip = MultiplyMatrices(modelView, projection);
    // A visible point has -w <= x <= w in clip coordinates. For k = 0, sign 1 stores w + x >= 0
    // (Left) and sign -1 stores w - x >= 0 (Right).
    auto column = [&clip](int k, float sign, Plane& plane) {
        plane.a = clip[3] + sign * clip[k];
        plane.b = clip[7] + sign * clip[4 + k];
        plane.c = clip[11] + sign * clip[8 + k];
        plane.d = clip[15] + sign * clip[12 + k];
    };
    column(0, -1, m_planes[Right]);
    column(0, 1, m_planes[Left]);
    column(1, 1, m_planes[Bottom]);
    column(1, -1, m_planes[Top]);
    column(2, -1, m_planes[Far]);
    column(2, 1, m_planes[Near]);
    for (Plane& plane : m_planes) {
        // With a unit normal, SignedDistance gives a true distance that can be compared with a
        // radius; d must be scaled along with the normal.
        float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
        // A plane without a normal stays unscaled, which avoids dividing by zero.
        if (length == 0)
            continue;
        plane.a /= length;
        plane.b /= length;
        plane.c /= length;
        plane.d /= length;
    }
}

bool Frustum::Contains(const BoundingSphere& sphere) const
{
    float radius = sphere.GetRadius();
    if (radius == 0)
        return true;
    // Each plane is tested alone, so a sphere beyond a corner of the view can pass although no
    // part of it is visible.
    for (const Plane& plane : m_planes) {
        if (SignedDistance(plane, sphere.GetCentre()) <= -radius)
            return false;
    }
    return true;
}

float Frustum::PointDistance(const VertexBase& p) const
{
    // The order of the planes decides the result, not the size: a point at -1 from Right and -5
    // from Near returns -1.
    for (const Plane& plane : m_planes) {
        float distance = SignedDistance(plane, p);
        if (distance < 0)
            return distance;
    }
    return 0;
}

}
