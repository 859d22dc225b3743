#pragma once
#include "tools/chargen/SkinAtlas.h"

#include <vector>

namespace Tovu {
namespace CharGen {

struct Vec3 {
    float x, y, z;
};

// A joint of the figure's skeleton: every vertex hangs from one bone and
// moves with it; a bone turns about its pivot and carries its children.
// Bone 0 is the root and has no parent (-1); a parent comes before its
// children.
struct Bone {
    int parent;
    Vec3 pivot;
};

// A low-poly figure built from boxes and ellipsoids in the MD2 file's own
// axes: x forward, y to the figure's left, z up, in file units (about 33 to
// the game's unit). Each box or ellipsoid is skinned from one region of the
// shared atlas and drawn as triangle fans and strips.
//
// The game maps a file point (x, y, z) to (-y, z, x), a mirror image, so a
// triangle turns its winding on the way in. The engine culls the faces that
// are clockwise in its own axes; every face here is therefore wound
// clockwise as seen from outside in file axes, and comes out
// counter-clockwise, facing out, in the game.
class BodyMesh {
public:
    struct GlVertex {
        int vertex;
        float s, t;   // s from the atlas' left edge, t from its top edge
    };
    struct Packet {
        bool isFan;
        std::vector<GlVertex> vertices;
    };

    // Returns the new bone's index.
    int AddBone(int parent, Vec3 pivot);
    // An axis-aligned box of the given centre and half sides, turned by
    // pitchDegrees about the y axis through its centre (a positive pitch
    // tips its top forward).
    void AddBox(int bone, Region region, Vec3 centre, Vec3 half, float pitchDegrees = 0);
    // An ellipsoid of the given centre and radii, with segments around the
    // z axis and rings from pole to pole.
    void AddSphere(int bone, Region region, Vec3 centre, Vec3 radii, int segments = 8, int rings = 5);

    const std::vector<Bone>& Bones() const { return m_bones; }
    const std::vector<Vec3>& Rest() const { return m_rest; }
    const std::vector<int>& VertexBones() const { return m_vertexBones; }
    const std::vector<Packet>& Packets() const { return m_packets; }

private:
    int AddVertex(int bone, Vec3 position);

    std::vector<Bone> m_bones;
    std::vector<Vec3> m_rest;
    std::vector<int> m_vertexBones;
    std::vector<Packet> m_packets;
};

}
}
