/*
 * Turns the bytes of an MD2 file into key frames, animation ranges and a draw list, then blends
 * two frames and draws them. Load gathers the bytes and LoadFromBytes parses them, building
 * triangles and draw data in local containers that replace the members only after the last check.
 * The command stream's strips and fans become corner indices into shared draw vertices. Each draw
 * writes fresh positions into that one list and sends it in a single call. Animations are numbered
 * by the first appearance of their name, and that number selects both their frame range and their
 * flags.
 */
#include "scene/models/Md2Model.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/models/Md2Normals.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace Tovu {

namespace {

// Seventeen 4-byte fields: 17 * 4 = 68.
constexpr size_t kHeaderBytes = 68;
constexpr size_t kTriangleBytes = 12;
// Three scale floats, three translate floats and the 16-byte name: 12 + 12 + 16 = 40. The packed
// vertices follow, 4 bytes each.
constexpr size_t kFrameHeaderBytes = 40;
constexpr size_t kNameBytes = 16;

// Where the game's figures stand: file units to world units, and the height
// added so that a model's origin lies at the floor. Read from the game
// configuration at the first vertex loaded and kept for the rest of the run.
struct Placement {
    bool isRead = false;
    float scale = 0.0f;
    float floor = 0.0f;
};

Placement& GetPlacement()
{
    static Placement s_placement;
    if (!s_placement.isRead) {
        SingleEngine* engine = Singleton<SingleEngine>::Instance();
        s_placement.scale = engine->GetConfigFloat("vant_char_scale");
        s_placement.floor = engine->GetConfigFloat("vant_char_floor");
        // Set last, once both values are in place. Loaded frames hold positions already scaled, so
        // these values play no part in drawing.
        s_placement.isRead = true;
    }
    return s_placement;
}

// Builds the value low byte first, so the result depends neither on the host's byte order nor on
// the address being aligned. The hex bytes 44 00 00 00 give 68.
int32_t ReadI32(const uint8_t* at)
{
    const uint32_t value = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    int32_t result;
    std::memcpy(&result, &value, 4);
    return result;
}

float ReadFloat(const uint8_t* at)
{
    const int32_t bits = ReadI32(at);
    float result;
    std::memcpy(&result, &bits, 4);
    return result;
}

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// True when count records of recordBytes from offset lie inside the file.
bool IsInside(int32_t offset, uint64_t count, uint64_t recordBytes, size_t fileSize)
{
    if (offset < 0)
        return false;
    // The subtraction runs only once offset is known to be at most fileSize, so it cannot wrap.
    // With offset 68 and 10 records of 12 bytes, a file of 188 bytes passes and one of 187 fails.
    return uint64_t(offset) <= fileSize && count * recordBytes <= fileSize - uint64_t(offset);
}

struct Header {
    int32_t vertexCount;
    int32_t triangleCount;
    int32_t commandWordCount;
    int32_t frameCount;
    int32_t triangleOffset;
    int32_t frameOffset;
    int32_t commandOffset;
};

Header ReadHeader(const uint8_t* bytes)
{
    // Identifier, version, skin width and height, frame size, then the
    // counts of skins, vertices, texture coordinates, triangles, command
    // words and frames, then the offsets of skins, texture coordinates,
    // triangles, frames, commands and the end.
    Header header;
    header.vertexCount = ReadI32(bytes + 24);
    header.triangleCount = ReadI32(bytes + 32);
    header.commandWordCount = ReadI32(bytes + 36);
    header.frameCount = ReadI32(bytes + 40);
    header.triangleOffset = ReadI32(bytes + 52);
    header.frameOffset = ReadI32(bytes + 56);
    header.commandOffset = ReadI32(bytes + 60);
    return header;
}

// The triangles of a strip or fan over the draw-list entries of its
// vertices, as the graphics library makes them: a strip's odd triangles swap
// their first two corners to keep the winding, a fan's all share its first
// vertex.
void AppendTriangles(bool isFan, const std::vector<uint32_t>& packet, std::vector<uint32_t>& corners)
{
    // A packet of n vertices gives n - 2 triangles, and one of fewer than three gives none;
    // writing the test as i + 2 keeps the unsigned size from wrapping. Entries 0 1 2 3 give 0 1 2
    // and 2 1 3 as a strip, 0 1 2 and 0 2 3 as a fan.
    for (size_t i = 0; i + 2 < packet.size(); ++i) {
        if (isFan)
            corners.insert(corners.end(), {packet[0], packet[i + 1], packet[i + 2]});
        else if (i % 2 == 0)
            corners.insert(corners.end(), {packet[i], packet[i + 1], packet[i + 2]});
        else
            corners.insert(corners.end(), {packet[i + 1], packet[i], packet[i + 2]});
    }
}

// A command-stream vertex as the draw list tells them apart: its frame
// vertex and the bits of its texture coordinate.
using DrawKey = std::tuple<int32_t, uint32_t, uint32_t>;

// The draw-list entry of a command-stream vertex: the one an earlier packet
// made for the same frame vertex and texture coordinate, else a new one.
// Strips and fans meet at shared vertices, so sending each such vertex once
// spares the driver transforming it again for every packet.
uint32_t ShareDrawVertex(int32_t index, float s, float t, std::vector<int32_t>& drawIndices,
                         std::vector<Md2Model::DrawVertex>& drawVertices, std::map<DrawKey, uint32_t>& known)
{
    uint32_t sBits;
    uint32_t tBits;
    // Keys compare the bits rather than the floats, so the map's ordering holds even for a NaN
    // read from the file.
    std::memcpy(&sBits, &s, 4);
    std::memcpy(&tBits, &t, 4);
    // The next free position is offered as the value; emplace leaves an existing entry alone, so a
    // repeated vertex gets back its first position. Only a new key appends, and it appends to both
    // lists, because InterpolateFrames walks them side by side.
    const auto entry = known.emplace(DrawKey(index, sBits, tBits), uint32_t(drawVertices.size()));
    if (entry.second) {
        drawVertices.push_back({s, t, 0.0f, 0.0f, 0.0f});
        drawIndices.push_back(index);
    }
    return entry.first->second;
}

// Digits go wherever they stand, not just at the end, so "pain101" and "pain201" both become
// "pain" and, when adjacent, form one animation.
std::string RemoveDigits(const std::string& name)
{
    std::string result;
    for (char c : name)
        if (c < '0' || c > '9')
            result += c;
    return result;
}

}

Md2Model::Md2Model()
{
    // Set on construction and not touched by loading, so the flags, including changes through
    // SetFrozen, carry over to whatever model is loaded.
    m_isFrozen[17] = true;
    m_isFrozen[18] = true;
    m_isFrozen[19] = true;
}

Md2Model::~Md2Model() = default;

bool Md2Model::Load(const std::string& fileName)
{
    File file(false, File::kImplGlue);
    if (!file.OpenRead(fileName, true)) {
        ReportError(fileName + ": Can't open mesh file.");
        return false;
    }
    std::vector<uint8_t> bytes;
    // The reported size only reserves room, with a negative one taken as 0. The bytes actually
    // read decide the size that is parsed.
    bytes.reserve(size_t(std::max(file.GetSize(), 0)));
    unsigned char chunk[65536];
    for (int count; (count = file.GetBinary(int(sizeof chunk), chunk)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + count);
    return LoadFromBytes(fileName, bytes.data(), bytes.size());
}

bool Md2Model::LoadFromBytes(const std::string& fileName, const uint8_t* bytes, size_t size)
{
    m_fileName = fileName;
    // Returns false so that each failed check can report and leave in one statement.
    auto refuse = [&fileName](const std::string& message) {
        ReportError(fileName + ": " + message);
        return false;
    };

    // The size test comes first so that memcmp never reads past a shorter file. A file that
    // yielded no bytes is refused here too.
    if (size < 4 || std::memcmp(bytes, "IDP2", 4) != 0)
        return refuse("File is allegedly not an .md2 file.");
    if (size < kHeaderBytes)
        return refuse("MD2 header runs past the end of the file.");
    const Header header = ReadHeader(bytes);

    const struct {
        int32_t count;
        const char* what;
    } kCounts[] = {{header.vertexCount, "vertex"},
                   {header.triangleCount, "triangle"},
                   {header.commandWordCount, "GL command word"},
                   {header.frameCount, "frame"}};
    // Negative counts must be gone before the casts to unsigned below, where -1 would turn into a
    // huge number.
    for (const auto& c : kCounts)
        if (c.count < 0)
            return refuse(std::string("MD2 ") + c.what + " count " + std::to_string(c.count) + " is negative.");
    if (header.frameCount == 0)
        return refuse("MD2 file has no frames.");
    const int32_t vertexCount = header.vertexCount;

    // Every part is checked against the file before anything is kept.
    if (!IsInside(header.triangleOffset, uint64_t(header.triangleCount), kTriangleBytes, size))
        return refuse("Error while reading triangles in mesh file.");
    // Allocated only after the bounds check, so the count in the header cannot ask for more
    // triangles than the file holds.
    std::vector<dtriangle_t> triangles(size_t(header.triangleCount));
    for (size_t i = 0; i < triangles.size(); ++i) {
        const uint8_t* at = bytes + size_t(header.triangleOffset) + i * kTriangleBytes;
        for (int k = 0; k < 3; ++k) {
            triangles[i].vertex[k] = ReadU16(at + 2 * k);
            triangles[i].texCoord[k] = ReadU16(at + 6 + 2 * k);
            // RecalcNormals uses these indices on every frame without checking them again.
            if (triangles[i].vertex[k] >= vertexCount)
                return refuse("MD2 triangle " + std::to_string(i) + " names vertex " +
                              std::to_string(triangles[i].vertex[k]) + ", outside the frame's " +
                              std::to_string(vertexCount) + " vertices.");
        }
    }

    if (!IsInside(header.commandOffset, uint64_t(header.commandWordCount), 4, size))
        return refuse("Error while reading GL Commands.");
    const size_t wordCount = size_t(header.commandWordCount);
    std::vector<int32_t> commands(wordCount);
    for (size_t i = 0; i < wordCount; ++i)
        commands[i] = ReadI32(bytes + size_t(header.commandOffset) + 4 * i);
    std::vector<uint32_t> corners;
    std::vector<int32_t> drawIndices;
    std::vector<DrawVertex> drawVertices;
    std::vector<uint32_t> packet;
    // Lives across all packets, so a vertex is shared between strips and fans and not just within
    // one.
    std::map<DrawKey, uint32_t> known;
    // Each packet is a count word followed by three words per vertex: s, t and the frame vertex. A
    // positive count is a strip, a negative one a fan, and zero ends the stream, which is the one
    // way out of the loop without a refusal.
    for (size_t at = 0;;) {
        if (at >= wordCount)
            return refuse("MD2 GL command stream ends without its zero count.");
        const int32_t count = commands[at];
        if (count == 0)
            break;
        // Widened to 64 bits before the sign change, since the lowest 32-bit value has no positive
        // counterpart. A count of -4 means a fan of 4 vertices, which needs 12 more words.
        const uint64_t vertices = count > 0 ? uint64_t(count) : uint64_t(-int64_t(count));
        if (vertices * 3 > wordCount - at - 1)
            return refuse("MD2 GL command packet at word " + std::to_string(at) +
                          " runs past the end of the command stream.");
        packet.clear();
        ++at;
        for (uint64_t v = 0; v < vertices; ++v, at += 3) {
            const int32_t index = commands[at + 2];
            // InterpolateFrames looks up frame vertices by this index unchecked, so a bad one must
            // be refused here.
            if (index < 0 || index >= vertexCount)
                return refuse("MD2 GL command vertex index " + std::to_string(index) + " lies outside the frame's " +
                              std::to_string(vertexCount) + " vertices.");
            // The stream's t runs the other way from the texture's rows.
            float s;
            float t;
            std::memcpy(&s, &commands[at], 4);
            std::memcpy(&t, &commands[at + 1], 4);
            t = -t;
            // Written back as well, so the kept command stream and the draw list hold the same
            // flipped t.
            std::memcpy(&commands[at + 1], &t, 4);
            packet.push_back(ShareDrawVertex(index, s, t, drawIndices, drawVertices, known));
        }
        AppendTriangles(count < 0, packet, corners);
    }

    // Only the frames that will be kept have to lie inside the file. Of 250 frames the first 198
    // are read, and an animation crossing that limit is cut short there.
    const int frameCount = std::min<int32_t>(header.frameCount, kMaxFrames);
    // The frame stride is worked out from the vertex count, not taken from the header's frame size
    // field: 100 vertices give 40 + 400 = 440 bytes.
    const uint64_t frameBytes = kFrameHeaderBytes + 4 * uint64_t(vertexCount);
    if (!IsInside(header.frameOffset, uint64_t(frameCount), frameBytes, size))
        return refuse("MD2 frame data runs past the end of the file.");

    // No refusal follows this point, so the frames and animations of an earlier load are dropped
    // only for a file that passed the checks.
    m_animationRanges.clear();
    m_animationNames.clear();
    m_isAnimationsValid = true;
    m_frames.assign(size_t(frameCount), std::vector<Md2Vertex>(size_t(vertexCount)));
    std::string previousName;
    int startFrame = 0;
    for (int j = 0; j < frameCount; ++j) {
        const uint8_t* frame = bytes + size_t(header.frameOffset) + size_t(j) * frameBytes;
        float scale[3];
        float translate[3];
        for (int i = 0; i < 3; ++i) {
            scale[i] = ReadFloat(frame + 4 * i);
            translate[i] = ReadFloat(frame + 12 + 4 * i);
        }
        const char* nameBytes = reinterpret_cast<const char*>(frame + 24);
        // A name may fill all 16 bytes with no terminator, hence the bounded length.
        const std::string name = RemoveDigits(std::string(nameBytes, strnlen(nameBytes, kNameBytes)));
        // One frame without a name left after the digits go makes the start and count queries
        // return -1 for the whole model.
        if (name.empty())
            m_isAnimationsValid = false;
        if (std::find(m_animationNames.begin(), m_animationNames.end(), name) == m_animationNames.end())
            m_animationNames.push_back(name);
        // A change of name closes the range before it. For "stand01", "stand02", "run1" the change
        // at frame 2 gives "stand" frames 0 up to but not including 2, and "run" starts at 2. At
        // the first named frame previousName is still empty and not in the list, so no range is
        // written.
        if (name != previousName) {
            if (std::find(m_animationNames.begin(), m_animationNames.end(), previousName) !=
                m_animationNames.end())
                SetAnimationRange(previousName, startFrame, j);
            startFrame = j;
            previousName = name;
        }

        const uint8_t* packed = frame + kFrameHeaderBytes;
        for (Md2Vertex& vertex : m_frames[size_t(j)]) {
            const Placement& placement = GetPlacement();
            // Each packed byte is a step within the frame's own box: byte 100 with scale 0.25 and
            // translate -10 gives 15.
            float p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = float(packed[i]) * scale[i] + translate[i];
            float q[3];
            GetMd2Normal(packed[3], q);
            // Moves from the file's z-up axes to y-up: x comes from -y, y from z, and z from x.
            // With scale 0.5 and floor 4, the point 1, 2, 3 becomes -1, 5.5, 0.5. Normals turn the
            // same way but take neither scale nor floor.
            vertex = {-p[1] * placement.scale, p[2] * placement.scale + placement.floor, p[0] * placement.scale,
                      -q[1], q[2], q[0]};
            packed += 4;
        }
    }
    // The last animation has no following name to close it, so it ends at the frame count.
    if (std::find(m_animationNames.begin(), m_animationNames.end(), previousName) != m_animationNames.end())
        SetAnimationRange(previousName, startFrame, frameCount);
    // Must come after the loop, when the name list is complete.
    m_standIndex = GetAnimationIndex("stand");
    m_walkIndex = GetAnimationIndex("walk");
    m_runIndex = GetAnimationIndex("run");

    m_triangles = std::move(triangles);
    m_glCommands = std::move(commands);
    m_triangleCorners = std::move(corners);
    m_drawIndices = std::move(drawIndices);
    m_drawVertices = std::move(drawVertices);
    return true;
}

void Md2Model::SetAnimationRange(const std::string& name, int first, int end)
{
    // The end is exclusive. A name that comes back later in the file keeps its index, so its later
    // range replaces the earlier one.
    m_animationRanges[GetAnimationIndex(name)] = std::make_pair(first, end);
}

int Md2Model::GetNumAnimations() const
{
    return static_cast<int>(m_animationRanges.size());
}

int Md2Model::GetAnimationIndex(const std::string& name) const
{
    const auto found = std::find(m_animationNames.begin(), m_animationNames.end(), name);
    return found == m_animationNames.end() ? 0 : static_cast<int>(found - m_animationNames.begin());
}

const std::string& Md2Model::GetAnimationName(int index) const
{
    // Static so that a reference can be returned for an index outside the names.
    static const std::string s_none;
    if (index < 0 || size_t(index) >= m_animationNames.size())
        return s_none;
    return m_animationNames[size_t(index)];
}

int Md2Model::GetAnimationStartFrame(int index) const
{
    if (!m_isAnimationsValid)
        return -1;
    const auto found = m_animationRanges.find(index);
    return found == m_animationRanges.end() ? -1 : found->second.first;
}

int Md2Model::GetAnimationFrameCount(int index) const
{
    if (!m_isAnimationsValid)
        return -1;
    const auto found = m_animationRanges.find(index);
    return found == m_animationRanges.end() ? 0 : found->second.second - found->second.first;
}

bool Md2Model::IsRepeating(int index) const
{
    return index >= 0 && index < kFlagCount && m_isRepeating[index];
}

void Md2Model::SetRepeating(int index, bool isRepeating)
{
    if (index >= 0 && index < kFlagCount)
        m_isRepeating[index] = isRepeating;
}

bool Md2Model::IsFrozen(int index) const
{
    return index >= 0 && index < kFlagCount && m_isFrozen[index];
}

void Md2Model::SetFrozen(int index, bool isFrozen)
{
    if (index >= 0 && index < kFlagCount)
        m_isFrozen[index] = isFrozen;
}

int Md2Model::GetNumVertices() const
{
    // Every frame is built with the same vertex count, so the first speaks for all.
    return m_frames.empty() ? 0 : static_cast<int>(m_frames[0].size());
}

int Md2Model::ClampFrame(int frame) const
{
    // The inner max keeps the upper bound from falling below 0 for a model without frames, which
    // std::clamp does not allow. With 40 frames, 45 becomes 39 and -1 becomes 0.
    return std::clamp(frame, 0, std::max(GetNumFrames() - 1, 0));
}

const std::vector<Md2Model::DrawVertex>& Md2Model::InterpolateFrames(int frameA, int frameB, float t) const
{
    if (m_frames.empty())
        return m_drawVertices;
    const std::vector<Md2Vertex>& a = m_frames[size_t(ClampFrame(frameA))];
    const std::vector<Md2Vertex>& b = m_frames[size_t(ClampFrame(frameB))];
    const int32_t* index = m_drawIndices.data();
    for (DrawVertex& out : m_drawVertices) {
        const Md2Vertex& from = a[size_t(*index)];
        const Md2Vertex& to = b[size_t(*index)];
        ++index;
        // t is not clamped: 0 gives frame a, and from 2 to 6 a t of 0.25 gives 3. Only positions
        // are written, as s and t were set at load.
        out.x = from.x + (to.x - from.x) * t;
        out.y = from.y + (to.y - from.y) * t;
        out.z = from.z + (to.z - from.z) * t;
    }
    return m_drawVertices;
}

void Md2Model::DrawFrames(int frameA, int frameB, float t) const
{
    // Done before the early return, so the texture mode changes even when there is nothing to
    // draw.
    TovuGL::SetTextureMode(0);
    if (m_frames.empty() || m_triangleCorners.empty())
        return;
    const std::vector<DrawVertex>& vertices = InterpolateFrames(frameA, frameB, t);

    // No normals are sent with the vertices: one fixed normal keeps the
    // lighting from depending on whatever was drawn before.
    glNormal3f(0.0f, 1.0f, 0.0f);
    // Only the texture-coordinate and vertex arrays, switched off again
    // after the call as the back end's own drawing leaves them. Saving and
    // restoring the whole client array state instead would copy every array
    // binding the driver has, twice for each part of each figure.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Both pointers lead into the same interleaved list, so the stride is the whole DrawVertex.
    // The driver reads this memory during the draw call below, so the list must not change before
    // then.
    glTexCoordPointer(2, GL_FLOAT, GLsizei(sizeof(DrawVertex)), &vertices.data()->s);
    glVertexPointer(3, GL_FLOAT, GLsizei(sizeof(DrawVertex)), &vertices.data()->x);
    glDrawElements(GL_TRIANGLES, GLsizei(m_triangleCorners.size()), GL_UNSIGNED_INT, m_triangleCorners.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Md2Model::DrawAnimFrame(int animation, int frame, float t) const
{
    const int start = GetAnimationStartFrame(animation);
    // For an animation of 6 frames starting at 40, frame 2 blends 42 toward 43 and frame 5 blends
    // 45 back toward 40. An index without range has start -1 and count 0, so frame 0 ends up,
    // after clamping, as the model's first frame.
    if (frame < GetAnimationFrameCount(animation) - 1)
        DrawFrames(start + frame, start + frame + 1, t);
    else
        DrawFrames(start + frame, start, t);
}

void Md2Model::RecalcNormals()
{
    // Works on the stored frames, so the normals from the file are overwritten. Vertices that no
    // triangle names keep theirs, and the order of the triangles decides which normal a shared
    // vertex ends with. DrawFrames sends no per-vertex normals, so the result shows only through
    // GetFrame.
    for (std::vector<Md2Vertex>& frame : m_frames) {
        for (const dtriangle_t& triangle : m_triangles) {
            VertexBase corners[3];
            for (int k = 0; k < 3; ++k) {
                const Md2Vertex& v = frame[triangle.vertex[k]];
                corners[k] = VertexBase(v.x, v.y, v.z);
            }
            VertexBase normal;
            CalcNormal(corners[0], corners[1], corners[2], normal);
            for (int k = 0; k < 3; ++k) {
                Md2Vertex& v = frame[triangle.vertex[k]];
                v.nx = normal.x;
                v.ny = normal.y;
                v.nz = normal.z;
            }
        }
    }
}

}
