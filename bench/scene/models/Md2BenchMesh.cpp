// Writes an MD2 figure for md2_draw_bench to draw when no game model is at
// hand: a round body on the floor with 314 vertices and 624 triangles (a
// sphere of 14 bands by 24 sectors), in short strips of four triangles and a
// fan at each pole, as mesh exporters tend to cut them, with animations
// "stand" (40 frames, breathing) and "run" (6 frames, bobbing and leaning).
//
// Usage: md2_bench_mesh OUT.md2
#include "tools/common/Md2Writer.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Tovu {
namespace {

constexpr int kBands = 14;
constexpr int kSectors = 24;
constexpr int kQuadsPerStrip = 2;
constexpr float kPi = 3.14159265f;
constexpr float kRadius = 24.0f;

// Ring r (1 to kBands - 1), sector s; the poles are the first and last.
int VertexIndex(int ring, int sector)
{
    if (ring == 0)
        return 0;
    if (ring == kBands)
        return 1 + (kBands - 1) * kSectors;
    return 1 + (ring - 1) * kSectors + sector % kSectors;
}

Md2WriterGlVertex At(int ring, int sector)
{
    return {float(sector) / kSectors, float(ring) / kBands, VertexIndex(ring, sector)};
}

Md2WriterFrame Frame(const std::string& name, float breathe, float bob, float lean)
{
    Md2WriterFrame frame;
    frame.name = name;
    auto put = [&](float polar, float azimuth) {
        const float r = kRadius * (1.0f + breathe * std::sin(3.0f * polar));
        const float x = r * std::sin(polar) * std::cos(azimuth);
        const float y = r * std::sin(polar) * std::sin(azimuth);
        const float z = r * std::cos(polar);
        // File axes: z up; the body stands on z = 0 and leans along x.
        frame.positions.insert(frame.positions.end(), {x + lean * (z + kRadius), y, z + kRadius + bob});
        frame.normalIndices.push_back(0);
    };
    put(0.0f, 0.0f);
    for (int ring = 1; ring < kBands; ++ring)
        for (int sector = 0; sector < kSectors; ++sector)
            put(kPi * float(ring) / kBands, 2.0f * kPi * float(sector) / kSectors);
    put(kPi, 0.0f);
    return frame;
}

Md2WriterMesh Figure()
{
    Md2WriterMesh mesh;
    mesh.vertexCount = 2 + (kBands - 1) * kSectors;
    for (int pole : {0, kBands}) {
        Md2WriterPacket fan{true, {}};
        fan.vertices.push_back(At(pole, 0));
        const int ring = pole == 0 ? 1 : kBands - 1;
        for (int i = 0; i <= kSectors; ++i) {
            // Counter-clockwise seen from outside at both ends.
            const int sector = pole == 0 ? i : kSectors - i;
            fan.vertices.push_back(At(ring, sector));
        }
        mesh.packets.push_back(fan);
    }
    for (int ring = 1; ring + 1 < kBands; ++ring) {
        for (int start = 0; start < kSectors; start += kQuadsPerStrip) {
            Md2WriterPacket strip{false, {}};
            for (int sector = start; sector <= start + kQuadsPerStrip; ++sector) {
                strip.vertices.push_back(At(ring, sector));
                strip.vertices.push_back(At(ring + 1, sector));
            }
            mesh.packets.push_back(strip);
        }
    }
    for (const Md2WriterPacket& packet : mesh.packets) {
        for (size_t i = 0; i + 2 < packet.vertices.size(); ++i) {
            const uint16_t a = uint16_t(packet.vertices[packet.isFan ? 0 : i].vertexIndex);
            const uint16_t b = uint16_t(packet.vertices[i + 1].vertexIndex);
            const uint16_t c = uint16_t(packet.vertices[i + 2].vertexIndex);
            mesh.triangles.push_back({{a, b, c}, {0, 0, 0}});
        }
    }
    for (int i = 0; i < 40; ++i) {
        const float phase = 2.0f * kPi * float(i) / 40.0f;
        mesh.frames.push_back(Frame("stand" + std::to_string(i + 1), 0.04f * std::sin(phase), 0, 0));
    }
    for (int i = 0; i < 6; ++i) {
        const float phase = 2.0f * kPi * float(i) / 6.0f;
        mesh.frames.push_back(
            Frame("run" + std::to_string(i + 1), 0.02f, 4.0f * std::fabs(std::sin(phase)), 0.25f));
    }
    return mesh;
}

}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: md2_bench_mesh OUT.md2\n");
        return 2;
    }
    return Tovu::WriteMd2("md2_bench_mesh", argv[1], Tovu::Figure()) ? 0 : 1;
}
