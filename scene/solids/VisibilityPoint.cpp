#include "scene/solids/VisibilityPoint.h"

#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "engine/levels/VisibilityGraph.h"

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
    const VertexBase point = TransformVertex(VertexBase(0, 0, 0), m);
    m_boundingSphere = BoundingSphere(point.x, point.y, point.z, 0);
}

void VisibilityPoint::CreateBoundingSphere(const Matrix& m)
{
    StoreTransform(m);
}

// The graph belongs to the level world, the library above the scene graph.
// AddPoint is virtual, so the call goes through the graph's own table and
// needs nothing of that library at link time; the sanitizer's check of the
// dynamic type would (it names the graph's type information), so it is
// left out of this one call.
__attribute__((no_sanitize("vptr"))) void VisibilityPoint::AddVisibilityPoints(VisibilityGraph& graph)
{
    graph.AddPoint(m_boundingSphere.GetCentre());
}

}
