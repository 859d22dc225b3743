#pragma once
#include "tools/chargen/BodyMesh.h"

#include <string>
#include <vector>

namespace Tovu {

struct Md2WriterMesh;

namespace CharGen {

// How a bone moves in one animation: one channel, its value over the
// animation's frames given by a shape:
// - Wave: bias + amplitude * sin(2 pi (cycles * p + phase)), p = frame /
//   frame count, so a looping animation joins its last frame to its first;
// - Arc: bias + amplitude * sin(pi p), p = frame / (frame count - 1), out
//   and back once (a jump);
// - Ramp: bias + amplitude * p, the same p (a fall).
// Angles are degrees; Roll turns about x (forward), Pitch about y (a
// positive pitch moves what is above the pivot forward), Yaw about z; Lift
// raises the bone by file units; Shrink (root only) scales the whole figure
// by 1 - value about the point under it on the floor.
struct Swing {
    enum class Channel { Roll, Pitch, Yaw, Lift, Shrink };
    enum class Shape { Wave, Arc, Ramp };
    int bone;
    Channel channel;
    Shape shape;
    float bias;
    float amplitude;
    float phase = 0;
    float cycles = 1;
};

// One animation: its name (frames are named name01, name02, ...), its
// frame count (the game plays ten a second) and its moves.
struct AnimRecipe {
    std::string name;
    int frames;
    std::vector<Swing> swings;
};

// The file height of the game's floor: the game places a file point at
// height z * 0.03 + 0.7, so feet at this height stand on the ground.
constexpr float kFloorZ = -0.7f / 0.03f;

// The mesh posed frame by frame through the animations, in their order, as
// the MD2 writer takes it (skin size of the shared atlas).
Md2WriterMesh MakeMd2(const BodyMesh& body, const std::vector<AnimRecipe>& animations);

}
}
