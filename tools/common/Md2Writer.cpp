/*
 * Serialises a mesh into MD2 bytes. EncodeMd2 first works out the section offsets from the element
 * counts, writes them into the header, then appends the sections in that same order. Nothing is
 * patched afterwards, so each size formula must match what its loop appends. PutFrame squeezes
 * positions into bytes, and the small Put helpers fix the byte order whatever the host uses.
 */
#include "tools/common/Md2Writer.h"

#include "tools/common/ToolFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovu {

namespace {

constexpr uint32_t kHeaderSize = 68;
constexpr uint32_t kFrameHeaderSize = 40;
constexpr int kNameBytes = 16;

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutI32(std::vector<uint8_t>& out, int32_t value) { PutU32(out, static_cast<uint32_t>(value)); }

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    // Copies the bit pattern, since a cast would turn 1.0 into the integer 1 instead of
    // 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

uint32_t CommandWords(const Md2WriterMesh& mesh)
{
    uint32_t words = 1;   // the closing zero count
    // A packet takes one word for its count and three per vertex (s, t, index): a single packet of
    // 4 vertices gives 1 + 1 + 12 = 14 words in all.
    for (const Md2WriterPacket& packet : mesh.packets)
        words += 1 + 3 * static_cast<uint32_t>(packet.vertices.size());
    return words;
}

void PutFrame(std::vector<uint8_t>& out, const Md2WriterFrame& frame, int vertexCount)
{
    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};
    // The first vertex seeds the box, so the zeros above don't stretch it to the origin. Positions
    // missing from the list count as 0 here and in the packing loop, which must agree.
    for (int v = 0; v < vertexCount; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            const size_t at = size_t(v) * 3 + size_t(axis);
            const float p = at < frame.positions.size() ? frame.positions[at] : 0.0f;
            if (v == 0 || p < low[axis])
                low[axis] = p;
            if (v == 0 || p > high[axis])
                high[axis] = p;
        }
    }
    float scale[3];
    // A flat axis gets scale 1 to avoid dividing by zero below; its bytes are then 0 and decode to
    // low.
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = high[axis] > low[axis] ? (high[axis] - low[axis]) / 255.0f : 1.0f;
    for (float s : scale)
        PutFloat(out, s);
    for (float t : low)
        PutFloat(out, t);
    char name[kNameBytes] = {};
    // Copying at most 15 bytes into the zeroed array keeps a closing zero.
    std::memcpy(name, frame.name.data(), std::min<size_t>(frame.name.size(), kNameBytes - 1));
    out.insert(out.end(), name, name + kNameBytes);
    for (int v = 0; v < vertexCount; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            const size_t at = size_t(v) * 3 + size_t(axis);
            const float p = at < frame.positions.size() ? frame.positions[at] : 0.0f;
            // Readers restore byte * scale + low: for a range of -10 to 41 the scale is 0.2, so
            // position 0 packs as 50. The clamp keeps float rounding from leaving the byte range
            // before the cast.
            const float packed = std::round((p - low[axis]) / scale[axis]);
            out.push_back(static_cast<uint8_t>(std::clamp(packed, 0.0f, 255.0f)));
        }
        out.push_back(size_t(v) < frame.normalIndices.size() ? frame.normalIndices[size_t(v)] : 0);
    }
}

}

std::vector<uint8_t> EncodeMd2(const Md2WriterMesh& mesh, Md2Layout* layout)
{
    const uint32_t vertexCount = static_cast<uint32_t>(std::max(mesh.vertexCount, 0));
    const uint32_t texCoordCount = static_cast<uint32_t>(mesh.texCoords.size() / 2);
    const uint32_t frameSize = kFrameHeaderSize + 4 * vertexCount;
    const uint32_t commandWords = CommandWords(mesh);

    Md2Layout at;
    at.frameSize = frameSize;
    // A coordinate pair takes 4 bytes and a triangle 12, so with 4 pairs and 2 triangles the
    // triangles start at 84 and the frames at 108.
    at.texCoords = kHeaderSize;
    at.triangles = at.texCoords + 4 * texCoordCount;
    at.frames = at.triangles + 12 * static_cast<uint32_t>(mesh.triangles.size());
    at.glCommands = at.frames + frameSize * static_cast<uint32_t>(mesh.frames.size());
    at.end = at.glCommands + 4 * commandWords;
    if (layout)
        *layout = at;

    std::vector<uint8_t> out;
    out.reserve(at.end);
    out.insert(out.end(), {'I', 'D', 'P', '2'});
    PutI32(out, 8);
    PutI32(out, mesh.skinWidth);
    PutI32(out, mesh.skinHeight);
    PutU32(out, frameSize);
    PutU32(out, 0);   // skins
    PutU32(out, vertexCount);
    PutU32(out, texCoordCount);
    PutU32(out, static_cast<uint32_t>(mesh.triangles.size()));
    PutU32(out, commandWords);
    PutU32(out, static_cast<uint32_t>(mesh.frames.size()));
    PutU32(out, kHeaderSize);   // skins: none, so they end where they start
    PutU32(out, at.texCoords);
    PutU32(out, at.triangles);
    PutU32(out, at.frames);
    PutU32(out, at.glCommands);
    PutU32(out, at.end);

    // A lone trailing value is skipped, matching the halved count in the header.
    for (size_t i = 0; i + 1 < mesh.texCoords.size(); i += 2) {
        PutU16(out, static_cast<uint16_t>(mesh.texCoords[i]));
        PutU16(out, static_cast<uint16_t>(mesh.texCoords[i + 1]));
    }
    for (const Md2WriterTriangle& triangle : mesh.triangles) {
        for (uint16_t index : triangle.vertex)
            PutU16(out, index);
        for (uint16_t index : triangle.texCoord)
            PutU16(out, index);
    }
    for (const Md2WriterFrame& frame : mesh.frames)
        PutFrame(out, frame, static_cast<int>(vertexCount));
    for (const Md2WriterPacket& packet : mesh.packets) {
        const int32_t count = static_cast<int32_t>(packet.vertices.size());
        // The sign picks the primitive: a fan of 5 vertices is stored as -5, a strip as 5.
        PutI32(out, packet.isFan ? -count : count);
        for (const Md2WriterGlVertex& vertex : packet.vertices) {
            PutFloat(out, vertex.s);
            PutFloat(out, vertex.t);
            PutI32(out, vertex.vertexIndex);
        }
    }
    PutI32(out, 0);
    return out;
}

bool WriteMd2(const char* tool, const std::string& path, const Md2WriterMesh& mesh)
{
    return WriteToolFile(tool, path, EncodeMd2(mesh));
}

}
