/*
 * Keeps one point as the centre of a sphere and hands it to a sink on request. The matrix walks
 * all end in StoreTransform, so whichever ran last decides the position AddVisibilityPoints
 * reports.
 */
#include "scene/solids/VisibilityPoint.h"

#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "scene/solids/VisibilityPointSink.h"

namespace Tovu {

VisibilityPoint::VisibilityPoint() = default;

VisibilityPoint::~VisibilityPoint() = default;

SharedPtr<SolidComponent> VisibilityPoint::Clone() const
{
    SharedPtr<VisibilityPoint> copy(new VisibilityPoint);
    copy->CopyFieldsFrom(*this);
    return copy;
}

bool VisibilityPoint::Load(const std::string& fileName)
{
    SetName(fileName);
    m_boundingSphere = BoundingSphere(0, 0, 0, 0);
    return true;
}

void VisibilityPoint::CreateCollisionPolys(const Matrix& m)
{
    StoreTransform(m);
}

void VisibilityPoint::StoreTransform(const Matrix& m)
{
    // Starts from the origin, not from the stored point, so repeated walks do not add up: a shift
    // of 3 applied twice still gives 3.
    const VertexBase point = TransformVertex(VertexBase(0, 0, 0), m);
    m_boundingSphere = BoundingSphere(point.x, point.y, point.z, 0);
}

void VisibilityPoint::CreateBoundingSphere(const Matrix& m)
{
    StoreTransform(m);
}

void VisibilityPoint::AddVisibilityPoints(VisibilityPointSink& sink)
{
    sink.AddPoint(m_boundingSphere.GetCentre());
}

}
