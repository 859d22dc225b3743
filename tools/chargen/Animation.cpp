/*
 * Poses a figure's rest mesh through its animations and lays the result out for the MD2 writer.
 * MakeMd2 turns the body's packets into triangles and command-stream packets, which the frames
 * share, then adds one set of positions per frame. For each frame PoseBones sums the swings into a
 * pose per bone and turns the poses into one affine per bone, and each rest vertex is moved by the
 * affine of its bone. Every frame starts from the rest mesh, so rounding errors don't build up.
 */
#include "tools/chargen/Animation.h"

#include "tools/common/Md2Writer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace Tovu {
namespace CharGen {

namespace {

constexpr float kPi = 3.14159265358979f;

// x' = m * x + t, an affine map of file space.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{0, 0, 0};

    Vec3 Apply(Vec3 v) const
    {
        return Vec3{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + t.x,
                    m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + t.y,
                    m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + t.z};
    }
};

// a after b.
Affine Then(const Affine& a, const Affine& b)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    r.t = a.Apply(b.t);
    return r;
}

Affine Move(Vec3 by)
{
    Affine r;
    r.t = by;
    return r;
}

// Turns about coordinate axis (0 x, 1 y, 2 z) by the right-hand rule.
Affine Turn(int axis, float degrees)
{
    const float c = std::cos(degrees * kPi / 180);
    const float s = std::sin(degrees * kPi / 180);
    // The two other axes in cyclic order, so that one formula serves all three: for axis 1, a is z
    // and b is x, and a positive angle moves +z towards +x, as Pitched does in BodyMesh.cpp.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    Affine r;
    r.m[a][a] = c;
    r.m[a][b] = -s;
    r.m[b][a] = s;
    r.m[b][b] = c;
    return r;
}

Affine Scale(float f)
{
    Affine r;
    for (int i = 0; i < 3; ++i)
        r.m[i][i] = f;
    return r;
}

Vec3 Negated(Vec3 v) { return Vec3{-v.x, -v.y, -v.z}; }

float SwingValue(const Swing& swing, int frame, int frames)
{
    // Arc and Ramp divide by the last frame's index so that they finish on that frame; a single
    // frame divides by 1 instead of 0.
    const float last = frames > 1 ? float(frames - 1) : 1.0f;
    switch (swing.shape) {
    case Swing::Shape::Wave:
        // With 8 frames, one cycle and phase 0.5, frame 2 gives sin(2 pi * 0.75) = -1, so the
        // value is bias - amplitude.
        return swing.bias +
               swing.amplitude * std::sin(2 * kPi * (swing.cycles * float(frame) / float(frames) + swing.phase));
    case Swing::Shape::Arc:
        return swing.bias + swing.amplitude * std::sin(kPi * float(frame) / last);
    case Swing::Shape::Ramp:
        return swing.bias + swing.amplitude * float(frame) / last;
    }
    return swing.bias;
}

struct BonePose {
    float roll = 0, pitch = 0, yaw = 0, lift = 0, shrink = 0;
};

std::vector<Affine> PoseBones(const BodyMesh& body, const AnimRecipe& anim, int frame)
{
    std::vector<BonePose> poses(body.Bones().size());
    for (const Swing& swing : anim.swings) {
        // Swings on the same bone and channel add up. at() throws if a recipe names a bone that
        // the body lacks.
        BonePose& pose = poses.at(size_t(swing.bone));
        const float value = SwingValue(swing, frame, anim.frames);
        switch (swing.channel) {
        case Swing::Channel::Roll: pose.roll += value; break;
        case Swing::Channel::Pitch: pose.pitch += value; break;
        case Swing::Channel::Yaw: pose.yaw += value; break;
        case Swing::Channel::Lift: pose.lift += value; break;
        case Swing::Channel::Shrink: pose.shrink += value; break;
        }
    }
    std::vector<Affine> world(body.Bones().size());
    for (size_t b = 0; b < body.Bones().size(); ++b) {
        const Bone& bone = body.Bones()[b];
        const BonePose& pose = poses[b];
        // Read from the right: roll, then pitch, then yaw, about the origin, where the next line's
        // innermost Move brings the pivot first. Without swings the two moves cancel and the bone
        // stays at rest.
        Affine local = Then(Move(bone.pivot), Then(Turn(2, pose.yaw), Then(Turn(1, pose.pitch), Turn(0, pose.roll))));
        local = Then(Move({0, 0, pose.lift}), Then(local, Move(Negated(bone.pivot))));
        // Comes after the turns and the lift, so the posed figure shrinks towards the floor: at a
        // shrink of 0.9 a point 10 units up ends 1 unit up.
        if (pose.shrink != 0) {
            const Vec3 foot{bone.pivot.x, bone.pivot.y, kFloorZ};
            local = Then(Move(foot), Then(Scale(1 - pose.shrink), Then(Move(Negated(foot)), local)));
        }
        // The parent's affine is already complete, because a parent precedes its children in
        // Bones().
        world[b] = bone.parent < 0 ? local : Then(world[size_t(bone.parent)], local);
    }
    return world;
}

}

Md2WriterMesh MakeMd2(const BodyMesh& body, const std::vector<AnimRecipe>& animations)
{
    Md2WriterMesh mesh;
    mesh.skinWidth = kAtlasSize;
    mesh.skinHeight = kAtlasSize;
    mesh.vertexCount = static_cast<int>(body.Rest().size());

    // The pixel texture coordinates and triangles, for readers that use
    // them instead of the command stream.
    std::map<std::pair<int, int>, uint16_t> texCoordIndex;
    auto texCoordOf = [&](const BodyMesh::GlVertex& v) {
        const std::pair<int, int> pixel{int(std::lround(v.s * kAtlasSize)), int(std::lround(v.t * kAtlasSize))};
        auto found = texCoordIndex.find(pixel);
        if (found != texCoordIndex.end())
            return found->second;
        // The index is also half of mesh.texCoords.size(), so the map and the list have to grow
        // together.
        const uint16_t index = static_cast<uint16_t>(texCoordIndex.size());
        texCoordIndex.emplace(pixel, index);
        mesh.texCoords.push_back(static_cast<int16_t>(pixel.first));
        mesh.texCoords.push_back(static_cast<int16_t>(pixel.second));
        return index;
    };
    auto addTriangle = [&](const BodyMesh::GlVertex& a, const BodyMesh::GlVertex& b, const BodyMesh::GlVertex& c) {
        Md2WriterTriangle triangle;
        const BodyMesh::GlVertex* corners[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            triangle.vertex[i] = static_cast<uint16_t>(corners[i]->vertex);
            triangle.texCoord[i] = texCoordOf(*corners[i]);
        }
        mesh.triangles.push_back(triangle);
    };

    for (const BodyMesh::Packet& packet : body.Packets()) {
        Md2WriterPacket out;
        out.isFan = packet.isFan;
        const std::vector<BodyMesh::GlVertex>& v = packet.vertices;
        // A packet of n vertices gives n - 2 triangles. Writing i + 2 < size keeps packets of
        // fewer than three out, where an unsigned size - 2 would wrap round. Every second strip
        // triangle swaps its first two corners to keep the winding.
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            if (packet.isFan)
                addTriangle(v[0], v[i + 1], v[i + 2]);
            else if (i % 2 == 0)
                addTriangle(v[i], v[i + 1], v[i + 2]);
            else
                addTriangle(v[i + 1], v[i], v[i + 2]);
        }
        // The game negates every t it reads from the command stream and
        // uploads skins bottom row first, with the texture repeating: it
        // samples at -t, the same texel as 1 - t, which is t measured
        // from the picture's top. So t is written from the top, as the
        // pixel coordinates above are.
        for (const BodyMesh::GlVertex& vertex : v)
            out.vertices.push_back(Md2WriterGlVertex{vertex.s, vertex.t, vertex.vertex});
        mesh.packets.push_back(out);
    }

    for (const AnimRecipe& anim : animations) {
        for (int frame = 0; frame < anim.frames; ++frame) {
            const std::vector<Affine> world = PoseBones(body, anim, frame);
            Md2WriterFrame out;
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", frame + 1);
            out.name = anim.name + digits;
            // Positions follow the order of Rest(), which the vertex indices of triangles and
            // packets refer to.
            for (size_t i = 0; i < body.Rest().size(); ++i) {
                const Vec3 p = world[size_t(body.VertexBones()[i])].Apply(body.Rest()[i]);
                out.positions.insert(out.positions.end(), {p.x, p.y, p.z});
            }
            mesh.frames.push_back(out);
        }
    }
    return mesh;
}

}
}
