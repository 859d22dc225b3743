/*
 * Measures solids in two ways. ExtendBySolid walks the tree and widens a box by leaf vertices,
 * leaving the tree as it was; GetSolidExtents makes the component build its collision polygons at
 * the identity and takes the size of their box. The width, height and depth functions each run
 * that whole measurement, so a caller who needs more than one size saves work by calling
 * GetSolidExtents.
 */
#include "scene/solids/SolidExtents.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "scene/leaves/SolidLeaf.h"
#include "scene/solids/SolidComposite.h"

namespace Tovu {

namespace {

// Every collision polygon is wanted, so the query sphere reaches far beyond
// any solid.
constexpr float kQueryRadius = 1000.0f;

float Extent(float minimum, float maximum)
{
    // A maximum below the minimum counts as no size: -1 to 2 gives 3, but 5 to 2 gives 0 instead
    // of -3.
    const float extent = maximum - minimum;
    return extent > 0 ? extent : 0;
}

}

void ExtendBySolid(BoundingBox& box, const SolidComponent* component)
{
    if (!component)
        return;
    if (const auto* leaf = dynamic_cast<const SolidLeaf*>(component)) {
        if (leaf->IsSolid()) {
            Matrix identity;
            identity.SetIdentity();
            leaf->ExtendBoundingBox(box, identity);
        }
        return;
    }
    if (const auto* composite = dynamic_cast<const SolidComposite*>(component)) {
        for (int i = 0; i < composite->GetNumComponents(); ++i)
            ExtendBySolid(box, composite->GetComponent(i).GetPtr());
    }
}

void GetSolidExtents(SolidComponent* component, float& width, float& height, float& depth)
{
    width = height = depth = 0;
    if (!component)
        return;
    Matrix identity;
    identity.SetIdentity();
    // The spheres have to be rebuilt along with the polygons, because a composite's
    // GetCollisionPolys returns nothing when its sphere misses the query.
    component->CreateBoundingSphere(identity);
    component->CreateCollisionPolys(identity);
    HeightWallSet set;
    component->GetCollisionPolys(set, BoundingSphere(0, 0, 0, kQueryRadius));
    const BoundingBox& box = set.GetBox();
    width = Extent(box.GetXMin(), box.GetXMax());
    height = Extent(box.GetYMin(), box.GetYMax());
    depth = Extent(box.GetZMin(), box.GetZMax());
}

float GetSolidWidth(SolidComponent* component)
{
    float width, height, depth;
    GetSolidExtents(component, width, height, depth);
    return width;
}

float GetSolidHeight(SolidComponent* component)
{
    float width, height, depth;
    GetSolidExtents(component, width, height, depth);
    return height;
}

float GetSolidDepth(SolidComponent* component)
{
    float width, height, depth;
    GetSolidExtents(component, width, height, depth);
    return depth;
}

}
