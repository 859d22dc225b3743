#include "tools/chargen/BodyMesh.h"

#include <cmath>

namespace Tovu {
namespace CharGen {

namespace {

constexpr float kPi = 3.14159265358979f;
// Texture coordinates stay this many pixels inside a region, so that
// filtering never picks up the neighbouring cell.
constexpr float kInsetPixels = 2;

struct RegionUv {
    float left, top, width, height;
};

RegionUv UvOf(Region region)
{
    const AtlasRect r = RegionRect(region);
    const float size = static_cast<float>(kAtlasSize);
    return RegionUv{(r.left + kInsetPixels) / size, (r.top + kInsetPixels) / size,
                    (r.right - r.left - 2 * kInsetPixels) / size, (r.bottom - r.top - 2 * kInsetPixels) / size};
}

Vec3 Scaled(Vec3 v, Vec3 s) { return Vec3{v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 Plus(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Turns v about the y axis: a positive angle moves +z towards +x.
Vec3 Pitched(Vec3 v, float degrees)
{
    const float a = degrees * kPi / 180;
    return Vec3{v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}

}

int BodyMesh::AddBone(int parent, Vec3 pivot)
{
    m_bones.push_back(Bone{parent, pivot});
    return static_cast<int>(m_bones.size()) - 1;
}

int BodyMesh::AddVertex(int bone, Vec3 position)
{
    m_rest.push_back(position);
    m_vertexBones.push_back(bone);
    return static_cast<int>(m_rest.size()) - 1;
}

void BodyMesh::AddBox(int bone, Region region, Vec3 centre, Vec3 half, float pitchDegrees)
{
    int corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 unit{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        corners[i] = AddVertex(bone, Plus(centre, Pitched(Scaled(unit, half), pitchDegrees)));
    }
    // Per face its outward normal n and two axes u, v with u x v = n, as
    // unit vectors of signs.
    const struct {
        Vec3 n, u, v;
    } kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const RegionUv uv = UvOf(region);
    for (const auto& face : kFaces) {
        // Clockwise seen from outside: -u-v, -u+v, +u+v, +u-v.
        const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        Packet packet{true, {}};
        for (const auto& sign : signs) {
            const Vec3 corner = Plus(face.n, Plus(Scaled(face.u, {sign[0], sign[0], sign[0]}),
                                                  Scaled(face.v, {sign[1], sign[1], sign[1]})));
            const int index = (corner.x > 0 ? 1 : 0) | (corner.y > 0 ? 2 : 0) | (corner.z > 0 ? 4 : 0);
            packet.vertices.push_back(GlVertex{corners[index], uv.left + uv.width * (sign[0] + 1) / 2,
                                               uv.top + uv.height * (1 - sign[1]) / 2});
        }
        m_packets.push_back(packet);
    }
}

void BodyMesh::AddSphere(int bone, Region region, Vec3 centre, Vec3 radii, int segments, int rings)
{
    const int top = AddVertex(bone, Plus(centre, Vec3{0, 0, radii.z}));
    const int bottom = AddVertex(bone, Plus(centre, Vec3{0, 0, -radii.z}));
    // ring[k][j]: ring k (1 to rings - 1 from the top), segment j.
    std::vector<std::vector<int>> ring(static_cast<size_t>(rings));
    for (int k = 1; k < rings; ++k) {
        const float theta = kPi * float(k) / float(rings);
        for (int j = 0; j < segments; ++j) {
            const float phi = 2 * kPi * float(j) / float(segments);
            const Vec3 unit{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            ring[size_t(k)].push_back(AddVertex(bone, Plus(centre, Scaled(unit, radii))));
        }
    }
    const RegionUv uv = UvOf(region);
    auto at = [&](int k, int j) {
        const int vertex = k == 0 ? top : k == rings ? bottom : ring[size_t(k)][size_t(j % segments)];
        return GlVertex{vertex, uv.left + uv.width * float(j) / float(segments),
                        uv.top + uv.height * float(k) / float(rings)};
    };
    // The caps as fans, turning against the angle at the top and with it at
    // the bottom; the bands as strips starting on their lower ring, which
    // winds all of them clockwise from outside.
    Packet cap{true, {GlVertex{top, uv.left + uv.width / 2, uv.top}}};
    for (int j = segments; j >= 0; --j)
        cap.vertices.push_back(at(1, j));
    m_packets.push_back(cap);
    for (int k = 1; k + 1 < rings; ++k) {
        Packet band{false, {}};
        for (int j = 0; j <= segments; ++j) {
            band.vertices.push_back(at(k + 1, j));
            band.vertices.push_back(at(k, j));
        }
        m_packets.push_back(band);
    }
    Packet base{true, {GlVertex{bottom, uv.left + uv.width / 2, uv.top + uv.height}}};
    for (int j = 0; j <= segments; ++j)
        base.vertices.push_back(at(rings - 1, j));
    m_packets.push_back(base);
}

}
}
