#include "zoo/pets/PetContact.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/VertexBase.h"
#include "foundation/math/WallPoly.h"

#include <cmath>

namespace Tovu {

namespace {

// How far a pet and the other may come towards each other in the frame
// after the heights are gathered, at most (the fastest pet runs 4.5 a
// second, 0.15 a frame of 1/30 s), with room to spare: farther than this
// from the other's round (beyond its own radius, for the wall) the pet
// cannot meet the other before they are gathered again.
constexpr float kReach = 0.5f;

void AddTriangle(const VertexBase& a, const VertexBase& b, const VertexBase& c, HeightWallSet& set)
{
    WallPoly poly;
    poly.SetVertex(a, 0);
    poly.SetVertex(b, 1);
    poly.SetVertex(c, 2);
    set.AddPoly(poly);
}

}

void AddPetContact(float x, float z, float petRadius, const BoundingBox& box, HeightWallSet& set)
{
    const float radius = 0.25f * ((box.GetXMax() - box.GetXMin()) + (box.GetZMax() - box.GetZMin()));
    if (!(radius > 0))
        return;
    const float cx = 0.5f * (box.GetXMin() + box.GetXMax());
    const float cz = 0.5f * (box.GetZMin() + box.GetZMax());
    const float bottom = box.GetYMin();
    const float top = box.GetYMax();
    // From the other towards the pet; a pet standing on the other's centre
    // is met from +x.
    float nx = x - cx;
    float nz = z - cz;
    const float distance = std::sqrt(nx * nx + nz * nz);
    if (!(distance < radius + petRadius + kReach))
        return;
    if (distance > 1e-6f) {
        nx /= distance;
        nz /= distance;
    } else {
        nx = 1;
        nz = 0;
    }
    // The wall: a triangle across the line between them, its top edge at
    // the other's top and twice the other's width, its tip as far below the
    // other's foot as the other is high, so that it covers the other's
    // width at every height from foot to top. Counter-clockwise seen from
    // the pet, so that it faces the pet.
    const float px = cx + nx * radius;
    const float pz = cz + nz * radius;
    const float tx = -nz * 2 * radius;
    const float tz = nx * 2 * radius;
    AddTriangle(VertexBase(px - tx, top, pz - tz), VertexBase(px + tx, top, pz + tz),
                VertexBase(px, 2 * bottom - top, pz), set);
    // The top, only where the pet may come over it: a triangle within the
    // other's round, corners on it, facing up.
    if (distance < radius + kReach) {
        const float half = radius * 0.5f;
        const float side = radius * 0.8660254f;
        AddTriangle(VertexBase(cx + radius, top, cz), VertexBase(cx - half, top, cz - side),
                    VertexBase(cx - half, top, cz + side), set);
    }
}

}
