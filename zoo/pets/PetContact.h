#pragma once

namespace Tovu {

class BoundingBox;
class HeightWallSet;

// What a pet meets of another pet, without the other's polygons: a wall
// facing the pet where the other's volume begins on the line between them,
// as wide as the other from its foot to its top, and, where the pet may
// come over the other, a floor on its top. The other is taken as round, as
// wide as the mean of its box's widths; this contact shape is built again
// each time the heights are gathered, so that it always faces the pet and
// the pet slides round the other as round a post.
//
// x and z are the pet's position and petRadius the radius of the sphere it
// moves with; box is the other's collision volume's. Nothing is added for
// an other too far to be met before the next gathering (more than the
// pet's radius and half a unit from its round), nor for a box without width.
void AddPetContact(float x, float z, float petRadius, const BoundingBox& box, HeightWallSet& set);

}
