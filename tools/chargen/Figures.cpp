/*
 * Builds the demo's figures in their rest pose and gives each its animations. A builder adds the
 * bones first, then hangs boxes and ellipsoids on them, and last sets the list of swings that
 * MakeMd2 plays. Bones are known by number, so the enums and the plain numbers in the swings have
 * to match the order of the AddBone calls. Humans are worked out from the measurements in
 * HumanShape, while pets are read from a table, one part mesh at a time.
 */
#include "tools/chargen/Figures.h"

namespace Tovu {
namespace CharGen {

namespace {

using Channel = Swing::Channel;
using Shape = Swing::Shape;

// The bias is the last argument here but comes before the amplitude in Swing. An amplitude of 0
// with a bias holds a bone still, as the pets' ears are held at -15 degrees in "run".
Swing Wave(int bone, Channel channel, float amplitude, float phase = 0, float cycles = 1, float bias = 0)
{
    return Swing{bone, channel, Shape::Wave, bias, amplitude, phase, cycles};
}

// Starts and ends at rest. The peak can fall between two frames: over 8 frames the largest value
// is amplitude * sin(3 pi / 7), about 0.97 of the amplitude.
Swing Arc(int bone, Channel channel, float amplitude)
{
    return Swing{bone, channel, Shape::Arc, 0, amplitude};
}

Swing Ramp(int bone, Channel channel, float amplitude)
{
    return Swing{bone, channel, Shape::Ramp, 0, amplitude};
}

// ---- Two-legged figures

enum HumanBone { kHips, kTorso, kHead, kArmL, kArmR, kLegL, kLegR };

// A limb hangs below its pivot, so a negative pitch swings it forward. In "walk" the hips lift
// twice per cycle, once per step: at frame 0 the legs pass each other and the lift is +0.7; at
// frame 2 they are 25 degrees either way and it is -0.7. In "run" the arms' bias of -10 offsets
// the torso's lean of 10, which they inherit.
const std::vector<AnimRecipe> kKeeperMoves = {
    {"stand", 10,
     {Wave(kTorso, Channel::Pitch, 1), Wave(kHead, Channel::Yaw, 4, 0.25f),
      Wave(kArmL, Channel::Roll, 1.5f, 0, 1, 4), Wave(kArmR, Channel::Roll, 1.5f, 0, 1, -4)}},
    // Left leg forward with the right arm.
    {"walk", 8,
     {Wave(kLegL, Channel::Pitch, 25), Wave(kLegR, Channel::Pitch, 25, 0.5f), Wave(kArmL, Channel::Pitch, 20, 0.5f),
      Wave(kArmR, Channel::Pitch, 20), Wave(kHips, Channel::Lift, 0.7f, 0.25f, 2)}},
    {"run", 6,
     {Wave(kLegL, Channel::Pitch, 45), Wave(kLegR, Channel::Pitch, 45, 0.5f),
      Wave(kArmL, Channel::Pitch, 40, 0.5f, 1, -10), Wave(kArmR, Channel::Pitch, 40, 0, 1, -10),
      Wave(kTorso, Channel::Pitch, 2, 0, 2, 10), Wave(kHips, Channel::Lift, 1.8f, 0.25f, 2)}},
    // Arms up over the head, as to shake a tree.
    {"jump", 8,
     {Arc(kHips, Channel::Lift, 10), Arc(kLegL, Channel::Pitch, -30), Arc(kLegR, Channel::Pitch, -20),
      Arc(kArmL, Channel::Pitch, -150), Arc(kArmR, Channel::Pitch, -150)}},
};

// The arm rolls are half a cycle apart with opposite biases, so both arms spread and close
// together, between about 4 and 8 degrees from the body.
const std::vector<AnimRecipe> kShopKeeperMoves = {
    {"stand", 10,
     {Wave(kHead, Channel::Yaw, 15), Wave(kTorso, Channel::Pitch, 1.5f, 0.25f),
      Wave(kArmL, Channel::Roll, 2, 0, 1, 6), Wave(kArmR, Channel::Roll, 2, 0.5f, 1, -6)}},
};

// side is 1 for the left arm and -1 for the right. The y used here has to agree with the pivot
// that MakeHuman gives the arm's bone, or the arm turns about a point beside itself.
void AddArm(BodyMesh& body, int bone, const HumanShape& s, float side, float shoulderZ, Region sleeve)
{
    const float y = side * (s.torsoHalfWidth + s.armHalf);
    body.AddBox(bone, sleeve, {0, y, shoulderZ + s.armHalf - s.armLength / 2}, {s.armHalf, s.armHalf, s.armLength / 2});
    // The hand's centre lies 0.6 of its radius below the sleeve's end, so 0.4 of the radius stays
    // inside the sleeve and no gap shows.
    const float hand = s.armHalf * 1.2f;
    body.AddSphere(bone, Region::Skin, {0, y, shoulderZ + s.armHalf - s.armLength - hand * 0.6f}, {hand, hand, hand},
                   6, 4);
}

// The leg box ends where the shoe begins, 3 units above the floor, so legLength has to be more
// than 3: the mascot's 8 leaves a box 5 high.
void AddLeg(BodyMesh& body, int bone, const HumanShape& s, float side, float hipZ)
{
    const float y = side * s.legSpread;
    const float shoeHeight = 3;
    const float top = hipZ;
    const float bottom = kFloorZ + shoeHeight;
    body.AddBox(bone, Region::Trousers, {0, y, (top + bottom) / 2}, {s.legHalf, s.legHalf, (top - bottom) / 2});
    body.AddBox(bone, Region::Shoe, {1.5f, y, kFloorZ + shoeHeight / 2},
                {s.legHalf + 2, s.legHalf + 0.3f, shoeHeight / 2});
}

}

// Heights build up from the floor: with a legLength of 27 and a torsoHeight of 20 the hips lie at
// 3.67 and the neck at 23.67. The flags of the shape add or swap pieces but leave the bones alone,
// so the same moves fit every shape.
Figure MakeHuman(const HumanShape& s, HumanMoves moves)
{
    Figure figure;
    BodyMesh& body = figure.body;
    const float hipZ = kFloorZ + s.legLength;
    const float neckZ = hipZ + s.torsoHeight;
    const float shoulderZ = neckZ - s.armHalf;
    const float shoulderY = s.torsoHalfWidth + s.armHalf;
    // The order has to be that of HumanBone, since AddBone numbers bones as they come. The torso
    // shares the hips' pivot but is a bone of its own, so it can lean without taking the legs
    // along.
    body.AddBone(-1, {0, 0, hipZ});                       // kHips
    body.AddBone(kHips, {0, 0, hipZ});                    // kTorso
    body.AddBone(kTorso, {0, 0, neckZ});                  // kHead
    body.AddBone(kTorso, {0, shoulderY, shoulderZ});      // kArmL
    body.AddBone(kTorso, {0, -shoulderY, shoulderZ});     // kArmR
    body.AddBone(kHips, {0, s.legSpread, hipZ});          // kLegL
    body.AddBone(kHips, {0, -s.legSpread, hipZ});         // kLegR

    AddLeg(body, kLegL, s, 1, hipZ);
    AddLeg(body, kLegR, s, -1, hipZ);
    // Spans hipZ - 2 to hipZ + 4, so it overlaps both the legs and the torso and covers the joint
    // when they turn.
    body.AddBox(kHips, Region::Trousers, {0, 0, hipZ + 1}, {s.torsoHalfDepth * 0.9f, s.torsoHalfWidth * 0.95f, 3});
    const Region sleeve = s.isRoundBody ? Region::Main : Region::Shirt;
    if (s.isRoundBody)
        body.AddSphere(kTorso, Region::Main, {0, 0, hipZ + s.torsoHeight / 2},
                       {s.torsoHalfDepth, s.torsoHalfWidth, s.torsoHeight / 2 + 1}, 10, 6);
    else
        body.AddBox(kTorso, Region::Shirt, {0, 0, hipZ + s.torsoHeight / 2},
                    {s.torsoHalfDepth, s.torsoHalfWidth, s.torsoHeight / 2});
    if (s.hasApron)
        body.AddBox(kTorso, Region::Accent, {s.torsoHalfDepth + 0.4f, 0, hipZ + s.torsoHeight * 0.3f},
                    {0.6f, s.torsoHalfWidth * 0.8f, s.torsoHeight * 0.5f});
    AddArm(body, kArmL, s, 1, shoulderZ, sleeve);
    AddArm(body, kArmR, s, -1, shoulderZ, sleeve);

    const float r = s.headRadius;
    const float headZ = neckZ + r * 0.9f + 1;
    body.AddSphere(kHead, s.isRoundBody ? Region::Main : Region::Skin, {0, 0, headZ}, {r * 0.95f, r, r}, 10, 6);
    // Shifted back and up, the hair ends at 0.7 r in front, behind the face at 0.95 r, and rises
    // to 1.1 r, over the top of the head.
    if (!s.hasHat && !s.isRoundBody)
        body.AddSphere(kHead, Region::Hair, {-r * 0.2f, 0, headZ + r * 0.25f}, {r * 0.9f, r * 1.05f, r * 0.85f}, 10,
                       6);
    // At this y and z the head's surface lies at about 0.88 r, so the eye boxes are half sunk into
    // it and half stand out.
    for (float side : {1.0f, -1.0f})
        body.AddBox(kHead, Region::Eye, {r * 0.88f, side * r * 0.35f, headZ + r * 0.15f},
                    {0.8f, r * 0.12f, r * 0.16f});
    body.AddBox(kHead, s.isRoundBody ? Region::Dark : Region::Skin, {r * 0.97f, 0, headZ - r * 0.12f},
                {1.0f, 0.9f, 1.0f});
    if (s.hasMoustache)
        body.AddBox(kHead, Region::Hair, {r * 0.93f, 0, headZ - r * 0.35f}, {0.8f, r * 0.45f, 0.8f});
    if (s.hasHat) {
        body.AddBox(kHead, Region::Hat, {r * 0.15f, 0, headZ + r * 0.75f}, {r * 1.25f, r * 1.2f, 0.6f});
        body.AddBox(kHead, Region::Hat, {0, 0, headZ + r * 0.75f + 2.8f}, {r * 0.75f, r * 0.8f, 2.8f});
    }
    if (s.hasEars)
        for (float side : {1.0f, -1.0f}) {
            // The light ellipsoid is smaller but sits 0.8 further forward, so it shows 0.2 in
            // front of the ear and stays inside it at the back.
            body.AddSphere(kHead, Region::Main, {-1, side * r * 0.7f, headZ + r * 0.85f}, {1.6f, 2.8f, 3.8f}, 6, 4);
            body.AddSphere(kHead, Region::Light, {-0.2f, side * r * 0.7f, headZ + r * 0.85f}, {1.0f, 1.8f, 2.6f}, 6,
                           4);
        }
    figure.animations = moves == HumanMoves::Keeper ? kKeeperMoves : kShopKeeperMoves;
    return figure;
}

// ---- Pets

const char* const kPetSpecies[4] = {"rabbit", "cat", "dog", "sqirrel"};
const char* const kPetParts[6] = {"arms", "body", "ears", "head", "legs", "tail"};

namespace {

// Each right leg directly follows its left one, because MakePetPart reaches it by adding 1.
// kPetBoneCount stays last, as it sizes the pivot and parent arrays.
enum PetBone { kBody, kPetHead, kEars, kTail, kFrontL, kFrontR, kBackL, kBackR, kPetBoneCount };
// The part mesh a piece belongs to, as kPetParts numbers them.
enum PetPart { kArms, kPetBody, kPetEars, kPetHeadPart, kLegs, kPetTail };

// One box or ellipsoid of a pet. A mirrored piece is made twice: as given,
// on the pet's left (+y), and mirrored on the right, hung from the next
// bone (the right of the pair).
struct PetPiece {
    PetPart part;
    int bone;
    bool isBox;
    Region region;
    Vec3 centre;
    Vec3 size;   // half sides or radii
    // Degrees about the y axis; used for boxes, not for ellipsoids.
    float pitch;
    bool isMirrored;
};

// Pivots of the pet's bones; the leg pivots are those of the left legs.
struct PetSkeleton {
    Vec3 body, neck, ears, tail, shoulder, hip;
};

struct PetRecipe {
    const char* species;
    PetSkeleton skeleton;
    std::vector<PetPiece> pieces;
};

constexpr bool kBox = true;
constexpr bool kBall = false;
constexpr bool kPair = true;
constexpr bool kOne = false;

// Centres are file coordinates, not offsets from the pivot, so moving a pivot leaves its pieces in
// place. The lowest foot pieces reach -23.3, just above the floor at -23.33. A tilted box has to
// be placed by its centre: the cat's tail, with half length 8 and pitch -25, has its lower end at
// about (-10, -9) in x and z, which is its pivot, and its upper end at about (-16.8, 5.5), inside
// the accent tip.
const PetRecipe kPets[] = {
    {"rabbit",
     {{0, 0, -10}, {8, 0, -5}, {9, 0, 4}, {-10, 0, -8}, {6, 3.5f, -15}, {-6, 5.5f, -13}},
     {
         {kPetBody, kBody, kBall, Region::Main, {-1, 0, -10}, {10, 7.5f, 7.5f}, 0, kOne},
         {kPetBody, kBody, kBall, Region::Light, {2, 0, -12}, {7, 5.5f, 5}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Main, {10, 0, -1}, {6, 5.5f, 5.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Light, {14.5f, 0, -2.5f}, {2.5f, 3, 2.3f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Mouth, {17, 0, -1.8f}, {0.9f, 1.1f, 0.8f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Eye, {14, 3.2f, 0.5f}, {0.8f, 0.9f, 1.1f}, 0, kPair},
         {kPetEars, kEars, kBox, Region::Main, {8.5f, 2.5f, 9}, {1.2f, 1.8f, 6}, -10, kPair},
         {kPetEars, kEars, kBox, Region::Light, {9.4f, 2.5f, 8.8f}, {0.5f, 1.1f, 4.8f}, -10, kPair},
         {kArms, kFrontL, kBox, Region::Main, {6, 3.5f, -18.5f}, {1.6f, 1.6f, 3.5f}, 0, kPair},
         {kArms, kFrontL, kBall, Region::Light, {7, 3.5f, -22.2f}, {1.9f, 1.6f, 1.1f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Main, {-6, 5.5f, -17}, {5, 2.2f, 4.5f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Light, {-3, 5.5f, -22}, {5, 2, 1.3f}, 0, kPair},
         {kPetTail, kTail, kBall, Region::Light, {-11.5f, 0, -7}, {3, 3, 3}, 0, kOne},
     }},
    {"cat",
     {{0, 0, -11}, {10, 0, -7}, {12, 0, 1}, {-10, 0, -9}, {7, 3.2f, -13}, {-7, 3.2f, -13}},
     {
         {kPetBody, kBody, kBall, Region::Main, {0, 0, -11}, {11, 5.5f, 5.5f}, 0, kOne},
         {kPetBody, kBody, kBall, Region::Light, {2, 0, -13}, {8, 4.2f, 3.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Main, {12, 0, -4}, {5, 5.5f, 5}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Light, {16, 0, -5.5f}, {2, 2.8f, 2}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Mouth, {17.8f, 0, -4.8f}, {0.7f, 0.9f, 0.6f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Eye, {16, 2.2f, -2.8f}, {0.6f, 0.9f, 0.8f}, 0, kPair},
         {kPetEars, kEars, kBox, Region::Main, {11, 2.8f, 1.7f}, {1, 1.6f, 2.2f}, -15, kPair},
         {kPetEars, kEars, kBox, Region::Light, {11.6f, 2.8f, 1.6f}, {0.4f, 1, 1.5f}, -15, kPair},
         {kArms, kFrontL, kBox, Region::Main, {7, 3.2f, -18.5f}, {1.5f, 1.5f, 5}, 0, kPair},
         {kArms, kFrontL, kBox, Region::Light, {7.8f, 3.2f, -22.5f}, {2, 1.7f, 0.8f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Main, {-7, 3.2f, -18.5f}, {1.7f, 1.6f, 5}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Light, {-6.2f, 3.2f, -22.5f}, {2.2f, 1.8f, 0.8f}, 0, kPair},
         {kPetTail, kTail, kBox, Region::Main, {-13.4f, 0, -1.75f}, {1.1f, 1.1f, 8}, -25, kOne},
         {kPetTail, kTail, kBox, Region::Accent, {-16.9f, 0, 5.8f}, {1.3f, 1.3f, 1.5f}, -25, kOne},
     }},
    {"dog",
     {{0, 0, -9}, {11, 0, -5}, {12, 0, 2}, {-11, 0, -6}, {8, 3.8f, -11}, {-8, 3.8f, -11}},
     {
         {kPetBody, kBody, kBall, Region::Main, {0, 0, -9}, {12, 6.5f, 6.5f}, 0, kOne},
         {kPetBody, kBody, kBall, Region::Light, {3, 0, -11}, {8, 5, 4.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Main, {13, 0, -1}, {5, 5, 5}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Light, {18.5f, 0, -2.5f}, {3, 2.5f, 2}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Dark, {21.4f, 0, -1.5f}, {0.8f, 1.2f, 0.9f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Eye, {17.3f, 2.2f, 1}, {0.6f, 0.9f, 0.9f}, 0, kPair},
         {kPetEars, kEars, kBox, Region::Accent, {12, 5.3f, -1}, {2, 0.8f, 3.8f}, 0, kPair},
         {kArms, kFrontL, kBox, Region::Main, {8, 3.8f, -17}, {2, 2, 6}, 0, kPair},
         {kArms, kFrontL, kBox, Region::Light, {8.8f, 3.8f, -22.4f}, {2.5f, 2.2f, 0.9f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Main, {-8, 3.8f, -17}, {2.2f, 2, 6}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Light, {-7.2f, 3.8f, -22.4f}, {2.6f, 2.2f, 0.9f}, 0, kPair},
         {kPetTail, kTail, kBox, Region::Main, {-13.6f, 0, -2.9f}, {1.2f, 1.2f, 4}, -40, kOne},
     }},
    {"sqirrel",
     {{0, 0, -12}, {6, 0, -7}, {8, 0, -1}, {-6, 0, -13}, {5, 2.8f, -14}, {-3, 4, -15}},
     {
         {kPetBody, kBody, kBall, Region::Main, {0, 0, -12}, {7, 5, 6.5f}, 0, kOne},
         {kPetBody, kBody, kBall, Region::Light, {2.5f, 0, -13}, {5, 3.8f, 4.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Main, {8, 0, -4}, {4.5f, 4, 4.2f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Light, {11.4f, 0, -5}, {1.6f, 2, 1.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBall, Region::Dark, {12.9f, 0, -4.6f}, {0.6f, 0.7f, 0.5f}, 0, kOne},
         {kPetHeadPart, kPetHead, kBox, Region::Eye, {11, 2, -2.8f}, {0.6f, 0.8f, 0.9f}, 0, kPair},
         {kPetEars, kEars, kBox, Region::Main, {7.5f, 2, 0.8f}, {0.8f, 1, 1.8f}, 0, kPair},
         {kArms, kFrontL, kBox, Region::Main, {5, 2.8f, -18}, {1.2f, 1.2f, 4}, 0, kPair},
         {kArms, kFrontL, kBox, Region::Light, {5.8f, 2.8f, -22.5f}, {1.5f, 1.3f, 0.8f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Main, {-3, 4, -18}, {3.5f, 1.8f, 3.5f}, 0, kPair},
         {kLegs, kBackL, kBox, Region::Light, {-1, 4, -22.4f}, {3.5f, 1.6f, 0.9f}, 0, kPair},
         {kPetTail, kTail, kBall, Region::Main, {-9, 0, -9}, {3.5f, 3.5f, 6}, 0, kOne},
         {kPetTail, kTail, kBall, Region::Main, {-10, 0, 0}, {4.5f, 4.5f, 6.5f}, 0, kOne},
         {kPetTail, kTail, kBall, Region::Accent, {-9.5f, 0, 6.2f}, {3, 3, 2.5f}, 0, kOne},
     }},
};

// Shared by every species and part: the game plays one animation index on
// all six parts of a pet, so their lists and frame counts must agree.
const std::vector<AnimRecipe> kPetMoves = {
    {"stand", 10,
     {Wave(kBody, Channel::Lift, 0.3f), Wave(kTail, Channel::Yaw, 12), Wave(kEars, Channel::Roll, 4),
      Wave(kPetHead, Channel::Pitch, 3, 0.25f)}},
    // Diagonal pairs of legs together.
    {"walk", 8,
     {Wave(kFrontL, Channel::Pitch, 25), Wave(kBackR, Channel::Pitch, 25), Wave(kFrontR, Channel::Pitch, 25, 0.5f),
      Wave(kBackL, Channel::Pitch, 25, 0.5f), Wave(kBody, Channel::Lift, 0.5f, 0, 2),
      Wave(kPetHead, Channel::Pitch, 4, 0, 2), Wave(kTail, Channel::Yaw, 15)}},
    // A gallop: front legs together, then the back ones.
    {"run", 6,
     {Wave(kFrontL, Channel::Pitch, 40), Wave(kFrontR, Channel::Pitch, 40, 0.1f),
      Wave(kBackL, Channel::Pitch, 40, 0.5f), Wave(kBackR, Channel::Pitch, 40, 0.6f),
      Wave(kBody, Channel::Pitch, 6), Wave(kBody, Channel::Lift, 1.5f, 0.25f),
      Wave(kEars, Channel::Pitch, 0, 0, 1, -15), Wave(kTail, Channel::Pitch, 10, 0, 1, -10)}},
    // Head down to the food, chewing.
    {"eat", 10,
     {Wave(kPetHead, Channel::Pitch, 8, 0, 3, 30), Wave(kBody, Channel::Pitch, 0, 0, 1, 8),
      Wave(kEars, Channel::Roll, 5, 0, 3)}},
    // Falls over and dwindles.
    {"eaten", 8, {Ramp(kBody, Channel::Shrink, 0.9f), Ramp(kBody, Channel::Roll, 80)}},
};

}

// Each part gets the pet's whole skeleton and the full list of moves, though it holds just its own
// pieces, so the six meshes stay joined when they show the same frame. An unknown species or part
// returns false and leaves figure as it was.
bool MakePetPart(const std::string& species, const std::string& part, Figure& figure)
{
    int partIndex = -1;
    // The position in kPetParts is compared with PetPart values below, so the two have to keep the
    // same order; -1 marks an unknown name.
    for (int i = 0; i < 6; ++i)
        if (part == kPetParts[i])
            partIndex = i;
    for (const PetRecipe& pet : kPets) {
        if (species != pet.species || partIndex < 0)
            continue;
        // Bones and vertices are numbered as they are added, so anything the caller left in figure
        // has to go first.
        figure = Figure{};
        BodyMesh& body = figure.body;
        const PetSkeleton& k = pet.skeleton;
        // In the order of PetBone. A right leg's pivot mirrors the left one's: the rabbit's
        // shoulder (6, 3.5, -15) becomes (6, -3.5, -15).
        const Vec3 pivots[kPetBoneCount] = {k.body,
                                            k.neck,
                                            k.ears,
                                            k.tail,
                                            k.shoulder,
                                            {k.shoulder.x, -k.shoulder.y, k.shoulder.z},
                                            k.hip,
                                            {k.hip.x, -k.hip.y, k.hip.z}};
        // The ears follow the head, and the rest hangs from the body, so the fall and the
        // shrinking of "eaten", set on kBody, reach every part.
        const int parents[kPetBoneCount] = {-1, kBody, kPetHead, kBody, kBody, kBody, kBody, kBody};
        for (int b = 0; b < kPetBoneCount; ++b)
            body.AddBone(parents[b], pivots[b]);
        for (const PetPiece& piece : pet.pieces) {
            if (piece.part != partIndex)
                continue;
            const int sides = piece.isMirrored ? 2 : 1;
            for (int side = 0; side < sides; ++side) {
                // Negating the centre's y is enough: the pieces are symmetric in y and the pitch
                // turns about that axis, so size and pitch fit both sides unchanged.
                const Vec3 centre{piece.centre.x, side == 0 ? piece.centre.y : -piece.centre.y, piece.centre.z};
                // Ears and eyes hang from one bone; legs from one each.
                const bool isLeg = piece.bone == kFrontL || piece.bone == kBackL;
                const int bone = piece.bone + (isLeg ? side : 0);
                if (piece.isBox)
                    body.AddBox(bone, piece.region, centre, piece.size, piece.pitch);
                else
                    body.AddSphere(bone, piece.region, centre, piece.size);
            }
        }
        figure.animations = kPetMoves;
        return true;
    }
    return false;
}

// ---- Eggs, the organ, the dinosaur

Figure MakeEgg(float radius, float halfHeight)
{
    // The pivot is on the floor, where the egg's lowest point rests, so it rocks on its base. Roll
    // and pitch are a quarter cycle apart, which makes the tilt go round: frame 0 has pitch 3 and
    // frame 5 pitch -3, both with roll 0.
    Figure figure;
    figure.body.AddBone(-1, {0, 0, kFloorZ});
    figure.body.AddSphere(0, Region::Main, {0, 0, kFloorZ + halfHeight}, {radius, radius, halfHeight}, 10, 7);
    figure.animations = {{"stand", 10, {Wave(0, Channel::Roll, 4), Wave(0, Channel::Pitch, 3, 0.25f)}}};
    return figure;
}

// The swings address the bones by plain numbers: 0 to 2 as marked below, then 3 to 8 for the
// pipes. Another bone added before the pipes would shift those numbers.
Figure MakeOrgan()
{
    Figure figure;
    BodyMesh& body = figure.body;
    const float keysZ = kFloorZ + 20;
    body.AddBone(-1, {0, 0, kFloorZ});       // 0 cabinet
    body.AddBone(0, {7, 7.5f, keysZ});       // 1 keys on the left half
    body.AddBone(0, {7, -7.5f, keysZ});      // 2 keys on the right half
    body.AddBox(0, Region::Wood, {0, 0, kFloorZ + 14}, {7, 18, 14});
    body.AddBox(0, Region::Wood, {5, 0, kFloorZ + 1.5f}, {6, 12, 1.5f});
    for (int half = 0; half < 2; ++half) {
        const float side = half == 0 ? 1.0f : -1.0f;
        body.AddBox(1 + half, Region::Key, {10, side * 7.5f, keysZ}, {3, 7.3f, 1.2f});
        for (float y : {2.5f, 6.0f, 9.5f, 13.0f})
            body.AddBox(1 + half, Region::Dark, {9.5f, side * y, keysZ + 1.5f}, {1.8f, 0.6f, 0.4f});
    }
    // Pipes on top, tallest in the middle, each its own bone so that it
    // can bob to the music.
    const float heights[6] = {10, 15, 21, 21, 15, 10};
    for (int i = 0; i < 6; ++i) {
        // Runs from -15 to 15 in steps of 6, so the outer pipes, 2 to each side, stay within the
        // cabinet's half width of 18.
        const float y = -15 + 6 * float(i);
        const int bone = body.AddBone(0, {-2, y, kFloorZ + 28});
        body.AddBox(bone, Region::Metal, {-2, y, kFloorZ + 28 + heights[i] / 2}, {2, 2, heights[i] / 2});
    }
    // The keys lie in front of their pivots, so a positive pitch dips them. The halves are half a
    // cycle apart, one going down as the other comes up, between about -1 and 7 degrees.
    AnimRecipe play{"play", 10, {Wave(1, Channel::Pitch, 4, 0, 2, 3), Wave(2, Channel::Pitch, 4, 0.5f, 2, 3)}};
    // A sixth of a cycle between neighbours makes the bobbing run along the row. The swings have
    // to be in place before play is copied into the list below.
    for (int i = 0; i < 6; ++i)
        play.swings.push_back(Wave(3 + i, Channel::Lift, 1.2f, float(i) / 6, 2));
    figure.animations = {{"stand", 1, {}}, play};
    return figure;
}

namespace {

// MakeDinosaur adds its bones in this order. Each right limb follows its left one, since the loop
// there adds side, 0 or 1, to the left one's number.
enum DinoBone { kDinoBody, kDinoHead, kJaw, kDinoTail, kDinoLegL, kDinoLegR, kDinoArmL, kDinoArmR };

// The jaw lies in front of its hinge, so a positive pitch opens it. Where it swings, its bias
// equals the amplitude, which keeps it from closing past rest: in "eat" it moves between about 0
// and 30 degrees. In "run" the tail's bias of -5 takes back part of the body's lean of 8.
const std::vector<AnimRecipe> kDinoMoves = {
    {"stand", 10,
     {Wave(kDinoBody, Channel::Lift, 0.6f), Wave(kDinoTail, Channel::Yaw, 8), Wave(kDinoHead, Channel::Pitch, 3),
      Wave(kJaw, Channel::Pitch, 4, 0, 1, 4)}},
    {"walk", 8,
     {Wave(kDinoLegL, Channel::Pitch, 25), Wave(kDinoLegR, Channel::Pitch, 25, 0.5f),
      Wave(kDinoBody, Channel::Lift, 1.2f, 0.25f, 2), Wave(kDinoTail, Channel::Yaw, 10),
      Wave(kDinoHead, Channel::Pitch, 4, 0, 2), Wave(kDinoArmL, Channel::Pitch, 10),
      Wave(kDinoArmR, Channel::Pitch, 10, 0.5f)}},
    {"run", 6,
     {Wave(kDinoLegL, Channel::Pitch, 40), Wave(kDinoLegR, Channel::Pitch, 40, 0.5f),
      Wave(kDinoBody, Channel::Pitch, 3, 0, 2, 8), Wave(kDinoBody, Channel::Lift, 2.5f, 0.25f, 2),
      Wave(kDinoTail, Channel::Pitch, 4, 0, 2, -5), Wave(kDinoHead, Channel::Pitch, 0, 0, 1, 10)}},
    // Head down, jaws snapping.
    {"eat", 10,
     {Wave(kDinoHead, Channel::Pitch, 8, 0, 2, 35), Wave(kJaw, Channel::Pitch, 15, 0, 2, 15),
      Wave(kDinoBody, Channel::Pitch, 0, 0, 1, 10)}},
};

}

Figure MakeDinosaur()
{
    Figure figure;
    BodyMesh& body = figure.body;
    body.AddBone(-1, {0, 0, 8});             // kDinoBody
    body.AddBone(kDinoBody, {14, 0, 20});    // kDinoHead
    body.AddBone(kDinoHead, {19, 0, 32});    // kJaw
    body.AddBone(kDinoBody, {-14, 0, 13});   // kDinoTail
    body.AddBone(kDinoBody, {0, 8, 8});      // kDinoLegL
    body.AddBone(kDinoBody, {0, -8, 8});     // kDinoLegR
    body.AddBone(kDinoBody, {14, 9, 13});    // kDinoArmL
    body.AddBone(kDinoBody, {14, -9, 13});   // kDinoArmR

    body.AddSphere(kDinoBody, Region::Main, {2, 0, 14}, {18, 10, 11}, 10, 6);
    // Reaches down to z = 2, one unit below the main ellipsoid, so it shows as the belly.
    body.AddSphere(kDinoBody, Region::Light, {6, 0, 10}, {13, 8.5f, 8}, 10, 6);
    for (const Vec3& spine : {Vec3{-8, 0, 25}, Vec3{2, 0, 26.5f}, Vec3{12, 0, 25}})
        body.AddBox(kDinoBody, Region::Accent, spine, {2, 1, 3});
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? 8.0f : -8.0f;
        const int leg = kDinoLegL + side;
        // Both leg boxes and the foot hang from one bone, so the leg swings stiffly. They overlap
        // on the way from the pivot at 8 down to -23.3 at the floor.
        body.AddBox(leg, Region::Main, {0, y, -1}, {5, 3.5f, 9});
        body.AddBox(leg, Region::Main, {-2, y, -14}, {3, 3, 7});
        body.AddBox(leg, Region::Dark, {3, y, -21.8f}, {6, 3.5f, 1.5f});
        body.AddBox(kDinoArmL + side, Region::Main, {16.5f, side == 0 ? 9.0f : -9.0f, 8.7f}, {1.5f, 1.5f, 5}, 30);
    }
    // With a half height of 8 and a pitch of 30 this box has its lower end at about (14, 20) in x
    // and z, the head's pivot, and its upper end at about (22, 34), inside the next box.
    body.AddBox(kDinoHead, Region::Main, {18, 0, 27}, {5, 5, 8}, 30);
    body.AddBox(kDinoHead, Region::Main, {26, 0, 37}, {8, 5.5f, 5});
    for (float side : {1.0f, -1.0f})
        body.AddBox(kDinoHead, Region::Eye, {28, side * 5.6f, 40}, {1.2f, 0.5f, 1.2f});
    // The back edge at x = 19 is the hinge, and the top overlaps the head's underside by 0.3.
    body.AddBox(kJaw, Region::Mouth, {26, 0, 30.5f}, {7, 4.5f, 1.8f});
    // The second ellipsoid is centred on the far end of the first, at x = -38, so the tail narrows
    // without a gap.
    body.AddSphere(kDinoTail, Region::Main, {-22, 0, 12}, {16, 6, 6}, 8, 5);
    body.AddSphere(kDinoTail, Region::Main, {-38, 0, 9}, {8, 3, 3}, 8, 5);
    figure.animations = kDinoMoves;
    return figure;
}

}
}
