/*
 * Places shared triangle data in the scene and answers culling and collision queries for it. Load
 * only fetches a pointer to the data; CreateCollisionPolys and CreateBoundingSphere then build
 * this leaf's own placed polygons and sphere from it. The queries read those stored results, so
 * both must be called again whenever the matrix changes.
 */
#include "scene/leaves/SolidLeaf.h"

#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/Frustum.h"
#include "scene/leaves/LeafData.h"
#include "scene/leaves/SingleLeafServer.h"

namespace Tovu {

SolidLeaf::SolidLeaf() = default;

SolidLeaf::~SolidLeaf() = default;

SharedPtr<SolidComponent> SolidLeaf::Clone() const
{
    SharedPtr<SolidLeaf> copy(new SolidLeaf);
    copy->CopyFieldsFrom(*this);
    copy->m_leafData = m_leafData;
    return copy;
}

void SolidLeaf::Draw()
{
    if (m_leafData)
        m_leafData->Draw();
}

int SolidLeaf::DrawVisible(const Frustum& frustum)
{
    // Tests the stored sphere, so CreateBoundingSphere must have run for the current placement.
    if (!frustum.Contains(m_boundingSphere))
        return 0;
    Draw();
    return GetNumberOfPolygons();
}

bool SolidLeaf::Load(const std::string& fileName)
{
    SetName(fileName);
    m_leafData = Singleton<SingleLeafServer>::Instance()->GetLeafData(fileName);
    return m_leafData != nullptr;
}

void SolidLeaf::CreateCollisionPolys(const Matrix& m)
{
    if (!IsSolid())
        return;
    // Emptied first, so that placing the leaf again replaces its polygons instead of adding a
    // second set. IsSolid has already ruled out null leaf data.
    m_collisionPolys.Clear();
    m_leafData->CreateCollisionPolys(m, m_collisionPolys);
}

void SolidLeaf::GetCollisionPolys(HeightWallSet& set, const BoundingSphere& sphere) const
{
    if (IsSolid() && m_boundingSphere.Intersects(sphere))
        set.Add(m_collisionPolys);
}

bool SolidLeaf::GetCollisionParts(std::vector<const HeightWallSet*>& parts, const BoundingSphere& sphere) const
{
    // The caller gets a pointer into this leaf, not a copy: it must not outlive the leaf.
    if (IsSolid() && m_boundingSphere.Intersects(sphere))
        parts.push_back(&m_collisionPolys);
    // True even when no part was added, so the result does not tell whether the sphere met
    // anything.
    return true;
}

void SolidLeaf::CreateBoundingSphere(const Matrix& m)
{
    if (m_leafData)
        m_boundingSphere = m_leafData->CalcBoundingSphere(m);
}

void SolidLeaf::DrawBoundingSphere()
{
    m_boundingSphere.Draw();
}

bool SolidLeaf::IntersectsLineSeg(const LineSegment& segment, float radius) const
{
    // The cheap sphere test comes first and spares the polygon search for segments that pass far
    // away.
    return IsSolid() && m_boundingSphere.IntersectsSegment(segment) &&
           m_collisionPolys.IsWallOnSegment(segment, radius);
}

bool SolidLeaf::IntersectsBox(const BoundingBox& box) const
{
    // Compares with the box around all the polygons, so a box lying in a gap between them still
    // counts as a hit.
    return IsSolid() && m_collisionPolys.GetBox().Intersects(box);
}

bool SolidLeaf::IsSolid() const
{
    return m_leafData && m_leafData->IsSolid();
}

void SolidLeaf::ExtendBoundingBox(BoundingBox& box, const Matrix& m) const
{
    if (m_leafData)
        m_leafData->ExtendBoundingBox(box, m);
}

}
