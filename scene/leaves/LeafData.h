#pragma once
#include "foundation/core/SharedPtr.h"
#include "foundation/render/TovuGL.h"
#include "scene/leaves/TextureMethod.h"

#include <string>
#include <vector>

namespace Tovu {

class BoundingBox;
class BoundingSphere;
class File;
class HeightWallSet;
class Matrix;

// The triangles of a leaf file with their texture method and flags, loaded
// once per file name by the leaf server and shared by every leaf made from
// that file; they never change after loading.
//
// A leaf file holds, after its version: the texture method flag and the
// method's data, the normal flag (1 smooth, 2 flat), the number of
// triangles, per triangle (in files before version 12 a vertex count that
// must be 3) three vertices of x, y, z and, for methods 1 and 5, u, v; then
// the solidity flag and the visibility flag (1 means yes, any other value
// no). The text form has one value per line; the binary form (the name and
// a "b", tried first) holds the same values as 4-byte numbers.
//
// Each triangle's vertices get its face normal; smooth leaves then give
// every vertex the sum of the face normals of all triangles that share its
// position. The sums are not scaled back to length 1: where k coplanar
// triangles meet the normal has length k, which the renderer shows as
// brighter light where many triangles meet.
class LeafData {
public:
    // The version the leaf writer puts in its files: no vertex counts.
    static constexpr int kWriteVersion = 12;
    // Files before this version carry a vertex count before each triangle.
    static constexpr int kNoVertexCountVersion = 12;

    explicit LeafData(const std::string& name);
    ~LeafData();
    LeafData(const LeafData&) = delete;
    LeafData& operator=(const LeafData&) = delete;

    // Reads a leaf file opened with its version; false after a message.
    bool Load(File& file);
    // Writes everything after the version, laid out as Load reads a file of
    // that version. False when a write fails or there is no texture method.
    bool Save(File& file, int version) const;
    // Writes a whole leaf file: the text form, or the binary form when
    // binary is set (the caller names it, usually the text name and a "b").
    // The name is taken under the file root; the file is written in place
    // only when every byte reached it. False after a message.
    bool Write(const std::string& fileName, bool binary, int version = kWriteVersion) const;

    // Binds the texture, sets the texture mode and draws every triangle,
    // under the renderer's current matrix; nothing when not visible or
    // without a texture method. Depth, lighting, blending and colour are the
    // caller's.
    void Draw() const;
    // Adds every triangle, carried through m, to the set (floors and walls).
    void CreateCollisionPolys(const Matrix& m, HeightWallSet& set) const;
    // The sphere around the box of every vertex carried through m. Without
    // triangles that is the sphere of the empty box: centre (0, 0, 0),
    // radius 1000 * sqrt(3).
    BoundingSphere CalcBoundingSphere(const Matrix& m) const;
    // Widens the box by every vertex carried through m, whatever the flags.
    void ExtendBoundingBox(BoundingBox& box, const Matrix& m) const;
    // Gives each vertex the sum of the current normals at its position
    // (positions within 5e-5 count as one).
    void SmoothNormals();

    // Appends the triangle with its face normal on all three vertices.
    void AddTriangle(const TovuGL::Tri& triangle);

    const std::string& GetName() const { return m_name; }
    SharedPtr<TextureMethod> GetTextureMethod() const { return m_textureMethod; }
    void SetTextureMethod(SharedPtr<TextureMethod> method) { m_textureMethod = method; }
    bool UsesTexCoords() const { return m_textureMethod && m_textureMethod->UsesTexCoords(); }
    bool IsSmooth() const { return m_isSmooth; }
    void SetSmooth(bool smooth) { m_isSmooth = smooth; }
    bool IsSolid() const { return m_isSolid; }
    void SetSolid(bool solid) { m_isSolid = solid; }
    bool IsVisible() const { return m_isVisible; }
    void SetVisible(bool visible) { m_isVisible = visible; }
    const std::vector<TovuGL::Tri>& GetTriangles() const { return m_triangles; }

private:
    bool LoadTriangles(File& file, int count);

    std::string m_name;
    SharedPtr<TextureMethod> m_textureMethod;
    bool m_isSmooth = false;
    bool m_isSolid = false;
    bool m_isVisible = false;
    std::vector<TovuGL::Tri> m_triangles;
};

}
