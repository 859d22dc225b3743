#pragma once

namespace Tovu {

class BoundingBox;
class SolidComponent;

// Widens the box by the vertices of every solid leaf of the tree, in the
// tree's own coordinates as if every child stood at the origin: the
// children's placements are not applied. Non-solid leaves and other kinds
// of node add nothing; a null component nothing at all.
void ExtendBySolid(BoundingBox& box, const SolidComponent* component);

// The size of a solid's collision polygons along x (width), y (height) and
// z (depth), 0 when it has none. The component is placed at the identity to
// measure it (its bounding spheres and polygons are rebuilt there), so a
// caller that had placed it elsewhere places it again. A null component
// measures 0.
float GetSolidWidth(SolidComponent* component);
float GetSolidHeight(SolidComponent* component);
float GetSolidDepth(SolidComponent* component);
void GetSolidExtents(SolidComponent* component, float& width, float& height, float& depth);

}
