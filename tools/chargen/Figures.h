#pragma once
#include "tools/chargen/Animation.h"
#include "tools/chargen/BodyMesh.h"

#include <string>
#include <vector>

namespace Tovu {
namespace CharGen {

// One MD2 file to make: its body and the animations it is posed through,
// "stand" first.
struct Figure {
    BodyMesh body;
    std::vector<AnimRecipe> animations;
};

// A two-legged figure of boxes and ellipsoids: hips, torso, head, two arms
// and two legs, feet on the floor. Sizes in file units.
struct HumanShape {
    float legLength;
    float legHalf;        // half the thickness of a leg
    float legSpread;      // sideways distance of a leg from the middle
    float torsoHeight;
    float torsoHalfDepth;
    float torsoHalfWidth;
    float armLength;
    float armHalf;
    float headRadius;
    bool isRoundBody;     // an ellipsoid of the Main region instead of a shirt box
    bool hasHat;
    bool hasApron;
    bool hasEars;
    bool hasMoustache;
};

enum class HumanMoves { Keeper, ShopKeeper };

Figure MakeHuman(const HumanShape& shape, HumanMoves moves);

// The pets: four species, each drawn as six part meshes that share one
// skeleton and one animation list, so that the game can play one animation
// index on all six.
extern const char* const kPetSpecies[4];
extern const char* const kPetParts[6];

// The part's mesh; false for a species or part not in the lists above.
bool MakePetPart(const std::string& species, const std::string& part, Figure& figure);

// An egg standing on the floor, rocking gently; sizes in file units.
Figure MakeEgg(float radius, float halfHeight);

// The organ: a cabinet with keys and pipes; it stands still, and plays.
Figure MakeOrgan();

// A two-legged dinosaur about two game units tall.
Figure MakeDinosaur();

}
}
