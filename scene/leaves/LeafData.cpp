/*
 * Reads, writes and draws the triangles of one leaf file, and hands them on as collision polygons
 * and bounds. Load takes the file strictly in order: texture method, normal flag, triangles, then
 * the solidity and visibility flags. Every triangle goes through AddTriangle, which works out its
 * normal, since the file holds none. Save writes the same values in the same order, so a change to
 * one must be matched in the other. The placing methods carry each vertex through the caller's
 * matrix and leave the stored triangles as they are.
 */
#include "scene/leaves/LeafData.h"

#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/VertexBase.h"
#include "foundation/math/WallPoly.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Tovu {

namespace {

// These are the values stored in leaf files, read by Load and written by Save, so changing them
// would make existing files unreadable.
constexpr int kSmoothNormals = 1;
constexpr int kFlatNormals = 2;

VertexBase Position(const TovuGL::Vert& v)
{
    return VertexBase(v.x, v.y, v.z);
}

void SetNormal(TovuGL::Vert& v, const VertexBase& normal)
{
    v.nx = normal.x;
    v.ny = normal.y;
    v.nz = normal.z;
}

// Reads count floats; a value that is not a finite number is damage, not
// data, and fails the read like a missing one.
bool ReadFinite(File& file, float* values, int count)
{
    // Stops at the first bad value, with the earlier ones already stored in the array. Callers
    // give up on false, so a half-filled array is never used.
    for (int i = 0; i < count; ++i) {
        if (!file.GetFloat(values[i]) || !std::isfinite(values[i]))
            return false;
    }
    return true;
}

bool WriteFloats(File& file, const float* values, int count)
{
    // Once one write fails, the && skips every later one, and the failure is carried to the end.
    bool isWritten = true;
    for (int i = 0; i < count; ++i)
        isWritten = isWritten && file.WriteFloat(values[i]);
    return isWritten;
}

}

LeafData::LeafData(const std::string& name) : m_name(name)
{
}

LeafData::~LeafData() = default;

bool LeafData::Load(File& file)
{
    // A null method needs no message here, because CreateTextureMethod has already reported the
    // bad or missing flag.
    SharedPtr<TextureMethod> method = CreateTextureMethod(file);
    if (!method)
        return false;
    // The method must be set before the triangles are read: LoadTriangles asks UsesTexCoords,
    // which looks at this member, to know whether each vertex has three numbers or five.
    m_textureMethod = method;
    if (!method->Load(file)) {
        file.ReportError("Couldn't load texture.");
        return false;
    }

    int normalFlag = 0;
    if (!file.GetInteger(normalFlag)) {
        file.ReportError("Expected smooth/perpendicular normal flag.");
        return false;
    }
    // Only 1 and 2 pass. The solidity and visibility flags further on are looser: any integer is
    // accepted there and all but 1 mean no.
    if (normalFlag != kSmoothNormals && normalFlag != kFlatNormals) {
        file.ReportError("Bad normal flag.");
        return false;
    }
    m_isSmooth = normalFlag == kSmoothNormals;

    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of polygons.");
        return false;
    }
    // LoadTriangles appends to what is already held, so Load expects a leaf that has no triangles
    // yet.
    if (!LoadTriangles(file, count))
        return false;

    int solid = 0;
    if (!file.GetInteger(solid)) {
        file.ReportError("Expected solidity flag.");
        return false;
    }
    m_isSolid = solid == 1;
    int visible = 0;
    if (!file.GetInteger(visible)) {
        file.ReportError("Expected visibility flag.");
        return false;
    }
    m_isVisible = visible == 1;

    // Smoothing waits until the last triangle is in, because a vertex needs the face normals of
    // all the triangles that meet at its position.
    if (m_isSmooth)
        SmoothNormals();
    return true;
}

bool LeafData::LoadTriangles(File& file, int count)
{
    // Room is made only for as many triangles as the file can hold: each
    // takes at least nine numbers of 4 bytes (binary) or 2 bytes, a digit
    // and a line end (text).
    if (count > 0) {
        const int leastBytes = file.IsBinary() ? 36 : 18;
        // The 1 keeps the room above zero for a tiny file. A binary file of 3600 bytes gives 3600
        // / 36 + 1 = 101, so a damaged count of a million reserves 101 triangles and the read then
        // fails when the data runs out.
        const int fit = std::max(file.GetSize(), 0) / leastBytes + 1;
        m_triangles.reserve(static_cast<size_t>(std::min(count, fit)));
    }
    // A version 11 file has a count before each triangle, a version 12 file does not. Save uses
    // the same limit.
    const bool hasVertexCounts = file.GetVersion() < kNoVertexCountVersion;
    const bool hasTexCoords = UsesTexCoords();
    for (int i = 0; i < count; ++i) {
        if (hasVertexCounts) {
            int vertices = 0;
            if (!file.GetInteger(vertices)) {
                file.ReportError("Expected number of vertices.");
                return false;
            }
            if (vertices != 3) {
                file.ReportError("Bad number of vertices, only 3 is ok");
                return false;
            }
        }
        TovuGL::Tri triangle;
        for (TovuGL::Vert& v : triangle.verts) {
            float position[3];
            if (!ReadFinite(file, position, 3)) {
                file.ReportError("Failed to load verts");
                return false;
            }
            v.x = position[0];
            v.y = position[1];
            v.z = position[2];
            if (hasTexCoords) {
                float uv[2];
                if (!ReadFinite(file, uv, 2)) {
                    file.ReportError("Failed to load tex coords");
                    return false;
                }
                v.u = uv[0];
                v.v = uv[1];
            }
        }
        AddTriangle(triangle);
    }
    return true;
}

bool LeafData::Save(File& file, int version) const
{
    // Without a method there is neither a flag to write nor a way to tell whether vertices carry u
    // and v, so nothing at all is written.
    if (!m_textureMethod)
        return false;
    bool isWritten =
        file.WriteComment("// Texture method: 1 regular, 2 generated, 3 environment map, 4 none, 5 regular clamped") &&
        file.WriteInteger(m_textureMethod->GetFlag()) && m_textureMethod->Save(file, version) &&
        file.WriteComment("// Normals: 1 smooth, 2 perpendicular") &&
        file.WriteInteger(m_isSmooth ? kSmoothNormals : kFlatNormals) &&
        file.WriteComment("// Number of polygons") && file.WriteInteger(static_cast<int>(m_triangles.size()));
    const bool hasTexCoords = UsesTexCoords();
    for (const TovuGL::Tri& triangle : m_triangles) {
        isWritten = isWritten &&
                    file.WriteComment(hasTexCoords ? "// Polygon: x, y, z, u, v per vertex" : "// Polygon: x, y, z per vertex");
        if (version < kNoVertexCountVersion)
            isWritten = isWritten && file.WriteInteger(3);
        for (const TovuGL::Vert& v : triangle.verts) {
            const float position[3] = {v.x, v.y, v.z};
            const float uv[2] = {v.u, v.v};
            isWritten = isWritten && WriteFloats(file, position, 3) && (!hasTexCoords || WriteFloats(file, uv, 2));
        }
    }
    return isWritten && file.WriteComment("// Solid (1) or not (0)") && file.WriteInteger(m_isSolid ? 1 : 0) &&
           file.WriteComment("// Visible (1) or not (0)") && file.WriteInteger(m_isVisible ? 1 : 0);
}

bool LeafData::Write(const std::string& fileName, bool binary, int version) const
{
    // Checked before the file is opened, so that a leaf that cannot be saved does not start a
    // write.
    if (!m_textureMethod) {
        ReportError("Leaf has no texture method: " + fileName);
        return false;
    }
    File file(true, File::kImplPlain);
    // The file layer names the file and the system's reason when it cannot
    // open or put it in place; a line number means nothing for a write.
    if (!file.OpenWrite(fileName, version, binary))
        return false;
    // The result is kept rather than returned at once, so that Close is called after a failed Save
    // too.
    const bool isWritten = Save(file, version);
    // Closing puts the file in place only when every write succeeded.
    if (!file.Close() || !isWritten) {
        ReportError("Couldn't write leaf file: " + fileName);
        return false;
    }
    return true;
}

void LeafData::Draw() const
{
    // Visibility stops only the drawing; collision polygons and bounds are still made from an
    // invisible leaf.
    if (!m_isVisible || !m_textureMethod)
        return;
    m_textureMethod->Bind();
    m_textureMethod->ApplyMode();
    TovuGL::DrawTriList(m_triangles);
}

void LeafData::CreateCollisionPolys(const Matrix& m, HeightWallSet& set) const
{
    // One polygon is reused for the whole loop; each pass sets all three corners before adding it.
    // Solidity is not looked at here but by the calling leaf.
    WallPoly poly;
    for (const TovuGL::Tri& triangle : m_triangles) {
        for (int i = 0; i < 3; ++i)
            poly.SetVertex(TransformVertex(Position(triangle.verts[i]), m), i);
        set.AddPoly(poly);
    }
}

BoundingSphere LeafData::CalcBoundingSphere(const Matrix& m) const
{
    // The box is grown from the vertices after they are carried through m, so it fits the leaf as
    // placed, not a turned copy of an unplaced box.
    BoundingBox box;
    ExtendBoundingBox(box, m);
    return box.GetBoundingSphere();
}

void LeafData::ExtendBoundingBox(BoundingBox& box, const Matrix& m) const
{
    for (const TovuGL::Tri& triangle : m_triangles) {
        for (const TovuGL::Vert& v : triangle.verts) {
            const VertexBase p = TransformVertex(Position(v), m);
            box.Extend(p.x, p.y, p.z);
        }
    }
}

void LeafData::SmoothNormals()
{
    // Each sum starts from a default VertexBase the first time its position is met, so that
    // default has to be zero.
    std::map<VertexBase, VertexBase> sums;
    for (const TovuGL::Tri& triangle : m_triangles) {
        for (const TovuGL::Vert& v : triangle.verts)
            sums[Position(v)] += VertexBase(v.nx, v.ny, v.nz);
    }
    // A second pass is needed because the first must see only the old normals. If faces with
    // normals (1, 0, 0) and (0, 1, 0) share a vertex, both copies get (1, 1, 0). Calling the
    // method again would add those sums and give (2, 2, 0).
    for (TovuGL::Tri& triangle : m_triangles) {
        for (TovuGL::Vert& v : triangle.verts)
            SetNormal(v, sums[Position(v)]);
    }
}

void LeafData::AddTriangle(const TovuGL::Tri& triangle)
{
    // Works on a copy, whose incoming normals are overwritten whatever they were; positions and
    // texture coordinates are kept.
    TovuGL::Tri added = triangle;
    VertexBase normal;
    TriangleNormal(Position(added.verts[0]), Position(added.verts[1]), Position(added.verts[2]), normal);
    for (TovuGL::Vert& v : added.verts)
        SetNormal(v, normal);
    m_triangles.push_back(added);
}

}
