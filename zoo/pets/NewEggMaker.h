#pragma once

namespace Tovu {

class Pet;

// STAND-IN for the new-egg maker until it is built (the real one gives the
// egg parts of the parent's and its partner's meshes and saves it with the
// zoo): an egg like the parent's own, of the parent's species, in the
// parent's room, with the first free id between "lower-pet" and
// "upper-pet". Answers the egg's id; 0 when no egg was made (no parent in a
// level, no egg stage, or no free id, which is reported).
int MakeNewEgg(Pet* parent);

}
