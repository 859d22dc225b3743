#pragma once
#include "foundation/core/Shareable.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

// One animated mesh read from a Quake II MD2 file: its key frames, its
// OpenGL command stream and the named animations found by gathering frames
// under their names with the digits taken out ("stand01".."stand40" are
// animation "stand"). The character manager loads each model once and owns
// it; every character of that mesh draws the one model.
//
// An MD2 file is outside input: Load checks every count, offset, command
// packet and vertex index against the file before it keeps anything, and
// refuses the file with a message naming it.
//
// Main thread only.
class Md2Model : public Shareable {
public:
    // Position and normal in the game's axes (y up).
    struct Md2Vertex {
        float x, y, z;
        float nx, ny, nz;
    };

    // As stored in the file: three vertex indices, then three texture
    // coordinate indices.
    struct dtriangle_t {
        uint16_t vertex[3];
        uint16_t texCoord[3];
    };

    // One vertex as drawing sends it: texture coordinate, then position.
    struct DrawVertex {
        float s, t;
        float x, y, z;
    };

    // Animations 0 to 19 have repeat and freeze flags; the others are never
    // repeating or frozen.
    static constexpr int kFlagCount = 20;
    // Frames beyond this many are not read.
    static constexpr int kMaxFrames = 198;

    Md2Model();
    ~Md2Model() override;

    // From the glue archive when one is open, under the root folder.
    bool Load(const std::string& fileName);
    // Load from bytes already in memory; fileName only names the model in
    // messages.
    bool LoadFromBytes(const std::string& fileName, const uint8_t* bytes, size_t size);

    int GetNumAnimations() const;
    // Position of the first equal name (exact, case-sensitive); 0 when the
    // model lacks it, which is also the first animation's index.
    int GetAnimationIndex(const std::string& name) const;
    // GetAnimationIndex of the animations a character asks for every frame,
    // found once when the names are read.
    int GetStandIndex() const { return m_standIndex; }
    int GetWalkIndex() const { return m_walkIndex; }
    int GetRunIndex() const { return m_runIndex; }
    // The index must be below the number of names.
    const std::string& GetAnimationName(int index) const;
    // -1 while the animations are not valid or the index has no range.
    int GetAnimationStartFrame(int index) const;
    // -1 while the animations are not valid, 0 for an index without range.
    int GetAnimationFrameCount(int index) const;

    bool IsRepeating(int index) const;
    void SetRepeating(int index, bool isRepeating);
    bool IsFrozen(int index) const;
    void SetFrozen(int index, bool isFrozen);

    // Draws the model between frames a and b (t from 0 to 1) with the
    // texture the caller bound. Frames outside the model are clamped into
    // it.
    void DrawFrames(int frameA, int frameB, float t) const;
    // Frame within the animation; the last frame blends toward the first.
    void DrawAnimFrame(int animation, int frame, float t) const;
    // Each vertex takes the normal of the last triangle that uses it.
    void RecalcNormals();
    // The vertices DrawFrames sends, between frames a and b (clamped as
    // DrawFrames does): one per distinct vertex of the command stream (frame
    // vertex and texture coordinate), in the order of first appearance. The
    // list belongs to the model and is rewritten by the next call or draw.
    const std::vector<DrawVertex>& InterpolateFrames(int frameA, int frameB, float t) const;

    const std::string& GetFileName() const { return m_fileName; }
    int GetNumFrames() const { return static_cast<int>(m_frames.size()); }
    int GetNumVertices() const;
    const std::vector<Md2Vertex>& GetFrame(int frame) const { return m_frames[size_t(frame)]; }
    const std::vector<dtriangle_t>& GetTriangles() const { return m_triangles; }
    const std::vector<int32_t>& GetGlCommands() const { return m_glCommands; }

private:
    void SetAnimationRange(const std::string& name, int first, int end);
    int ClampFrame(int frame) const;

    std::map<int32_t, std::pair<int, int>> m_animationRanges;
    bool m_isAnimationsValid = true;
    std::vector<std::vector<Md2Vertex>> m_frames;
    std::vector<dtriangle_t> m_triangles;
    std::vector<int32_t> m_glCommands;
    std::string m_fileName;
    std::vector<std::string> m_animationNames;
    int m_standIndex = 0;
    int m_walkIndex = 0;
    int m_runIndex = 0;
    bool m_isRepeating[kFlagCount] = {};
    bool m_isFrozen[kFlagCount] = {};

    // Frame vertex of each entry of the draw list: each distinct frame vertex
    // and texture coordinate of the command stream once.
    std::vector<int32_t> m_drawIndices;
    // The command stream's strips and fans as independent triangles over
    // the draw list, in the stream's order and winding, so that a whole
    // model goes to the driver in one call.
    std::vector<uint32_t> m_triangleCorners;
    // Texture coordinates set at load; positions rewritten on every draw,
    // so drawing allocates nothing.
    mutable std::vector<DrawVertex> m_drawVertices;
};

}
