#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tovu {

// One key frame: a position per vertex in the file's own axes (z up), and a
// normal index per vertex (0-161, into the reader's table of normals; 0 when
// the list is shorter). Positions are packed into bytes under the frame's
// own scale and translation, so each frame keeps 1/255 of its box.
struct Md2WriterFrame {
    std::string name;
    std::vector<float> positions;     // x, y, z per vertex
    std::vector<uint8_t> normalIndices;
};

struct Md2WriterGlVertex {
    float s, t;
    int32_t vertexIndex;
};

// One strip or fan of the OpenGL command stream.
struct Md2WriterPacket {
    bool isFan = false;
    std::vector<Md2WriterGlVertex> vertices;
};

struct Md2WriterTriangle {
    uint16_t vertex[3];
    uint16_t texCoord[3];
};

// What an MD2 file holds, as the writer takes it. Skins are not written (the
// game's character list names them); texture coordinates are written to the
// optional pixel-coordinate array and, as floats, in the command stream.
struct Md2WriterMesh {
    int skinWidth = 256;
    int skinHeight = 256;
    int vertexCount = 0;
    std::vector<int16_t> texCoords;   // s, t pixel pairs
    std::vector<Md2WriterTriangle> triangles;
    std::vector<Md2WriterPacket> packets;
    std::vector<Md2WriterFrame> frames;
};

// Byte offsets of the parts in a file made by EncodeMd2, for tests that
// damage one of them on purpose.
struct Md2Layout {
    uint32_t texCoords, triangles, frames, glCommands, end;
    uint32_t frameSize;
};

// The bytes of a little-endian MD2 file, version 8: the 68-byte header, the
// texture coordinates, the triangles, the frames (each a 40-byte header of
// scale, translation and a name cut to 15 bytes, then 4 bytes per vertex),
// then the command stream ending with a zero count. Frame names longer than
// 15 bytes are cut. The same mesh always gives the same bytes.
std::vector<uint8_t> EncodeMd2(const Md2WriterMesh& mesh, Md2Layout* layout = nullptr);

// Encodes the mesh and writes it to path; false after a message that starts
// with the tool's name.
bool WriteMd2(const char* tool, const std::string& path, const Md2WriterMesh& mesh);

}
