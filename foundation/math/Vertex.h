#pragma once
#include "foundation/math/VertexBase.h"

namespace Tovu {

class File;
class Matrix;

// A mesh or water vertex: a position, that position carried through a
// matrix, and a unit normal. The three triples are kept apart: setting one
// never touches the others.
class Vertex {
public:
    Vertex() = default;
    Vertex(float x, float y, float z) : m_position(x, y, z) {}
    explicit Vertex(const VertexBase& position) : m_position(position) {}

    const VertexBase& GetPosition() const { return m_position; }
    const VertexBase& GetTransformed() const { return m_transformed; }
    const VertexBase& GetNormal() const { return m_normal; }

    void SetPosition(float x, float y, float z) { m_position = VertexBase(x, y, z); }
    // Stores the normal scaled to length 1 (a zero normal stays zero).
    void SetNormal(float x, float y, float z);
    // The transformed position becomes the position carried through m.
    void Transform(const Matrix& m);
    // The position becomes the transformed position carried back through the
    // inverse of m. False, with nothing changed, when m cannot be inverted.
    bool InverseTransform(const Matrix& m);

private:
    VertexBase m_position;
    VertexBase m_transformed;
    VertexBase m_normal;
};

// A texture coordinate.
class TexCoord {
public:
    TexCoord() = default;
    TexCoord(float s, float t) : s(s), t(t) {}

    // Reads s then t as floats; reports the first missing one.
    bool Load(File& file);

    float s = 0;
    float t = 0;
};

}
